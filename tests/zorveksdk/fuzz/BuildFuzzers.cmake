# Configures and builds the fuzz project with clang; run as a test so a fuzz build problem never
# stops the main build. Incremental: a second run compiles only what changed.
#   cmake -DCLANGXX=<clang++> -DSOURCE=<this folder> -DBINARY=<build folder>
#         -DBRISKO_SOURCE_DIR=<repository> -DWORDLIST=<generated word list> -P BuildFuzzers.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
          -DCMAKE_CXX_COMPILER=${CLANGXX} -DBRISKO_SOURCE_DIR=${BRISKO_SOURCE_DIR}
          -DZORVEKSDK_WORDLIST_SOURCE=${WORDLIST}
  RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "The fuzz project did not configure with ${CLANGXX}")
endif()
# Other helpers and tests share the machine: a few compile jobs at most.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} -j4 RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "The fuzz targets did not build with ${CLANGXX}")
endif()
