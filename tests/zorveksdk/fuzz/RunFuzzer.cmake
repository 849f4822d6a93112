# Runs one libFuzzer target for a bounded time over its seeds; any crash, sanitizer report or leak
# ends libFuzzer with a non-zero status, which fails the test and leaves the input as crash-* here.
#   cmake -DFUZZER=<program> -DSEEDS=<seed folder> -DDICT=<dictionary or empty> -DSECONDS=<n>
#         -DWORK=<scratch folder> -P RunFuzzer.cmake
file(REMOVE_RECURSE ${WORK}/found)
file(MAKE_DIRECTORY ${WORK}/found)
set(options -max_total_time=${SECONDS} -max_len=4096 -timeout=10 -print_final_stats=1 -artifact_prefix=${WORK}/)
if(DICT)
  list(APPEND options -dict=${DICT})
endif()
# New inputs go to the first folder, so the seeds in the source tree stay untouched.
execute_process(COMMAND ${FUZZER} ${options} ${WORK}/found ${SEEDS} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${status}); the failing input is in ${WORK}")
endif()
