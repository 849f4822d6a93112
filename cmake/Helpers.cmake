# Common warning set; the dev preset turns warnings into errors.
function(brisko_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wno-missing-field-initializers)
  # In a unity batch every source is an included file, for which GCC reports anonymous-namespace types in
  # coroutine frames as if they were in a header.
  if(BRISKO_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(BRISKO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# brisko_test_suite(<name> FOLDERS <dir>... LIBS <lib>...)
# A GoogleTest executable from every *.cpp below the given tests/ folders.
function(brisko_test_suite name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;LIBS;LABELS" ${ARGN})
  set(sources)
  foreach(folder ${ARG_FOLDERS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  brisko_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    BRISKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    BRISKO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  include(GoogleTest)
  # Suites named *SlowTest are labelled "slow": the asan run skips them. An empty session bus address keeps
  # every test away from the developer's own keyring; the keyring tests start a private one.
  # An emulated processor (the arm64 preset under qemu) runs some ten times slower: the limits grow alike.
  set(slowdown 1)
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    set(slowdown 10)
  endif()
  math(EXPR discovery_timeout "60 * ${slowdown}")
  math(EXPR test_timeout "300 * ${slowdown}")
  math(EXPR slow_test_timeout "600 * ${slowdown}")
  gtest_discover_tests(${name} TEST_FILTER "-*SlowTest.*" DISCOVERY_TIMEOUT ${discovery_timeout}
                       PROPERTIES TIMEOUT ${test_timeout} LABELS "${name};${ARG_LABELS}"
                       ENVIRONMENT "DBUS_SESSION_BUS_ADDRESS=")
  gtest_discover_tests(${name} TEST_FILTER "*SlowTest.*" TEST_LIST ${name}_SLOW_TESTS
                       DISCOVERY_TIMEOUT ${discovery_timeout}
                       PROPERTIES TIMEOUT ${slow_test_timeout} ENVIRONMENT "DBUS_SESSION_BUS_ADDRESS=")
  # Discovery splits a list of labels into separate arguments, so these are labelled after it, by ctest.
  set(slow_labels ${CMAKE_CURRENT_BINARY_DIR}/${name}_slow_labels.cmake)
  file(WRITE ${slow_labels} "if(${name}_SLOW_TESTS)\n"
             "  set_tests_properties(\${${name}_SLOW_TESTS} PROPERTIES LABELS \"${name};slow\")\n"
             "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${slow_labels})
endfunction()
