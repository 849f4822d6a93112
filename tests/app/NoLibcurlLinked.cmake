# The game's programs load libcurl at their first request (src/engine/net/CurlOnDemand.cpp), so none of them
# may list it among the libraries it needs at start.
#   cmake -DREADELF=<readelf> "-DPROGRAMS=<program>;<program>" -P NoLibcurlLinked.cmake
foreach(program ${PROGRAMS})
  execute_process(COMMAND ${READELF} --dynamic ${program} OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Cannot read the dynamic section of ${program}")
  endif()
  string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*" needed "${dynamic}")
  if(NOT needed)
    message(FATAL_ERROR "${program} lists no needed libraries: not a dynamically linked program?")
  endif()
  if(needed MATCHES "libcurl")
    message(FATAL_ERROR "${program} links libcurl at start:\n${needed}")
  endif()
endforeach()
