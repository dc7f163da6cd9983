# Runs one fuzz target for SECONDS on a fresh copy of its seed corpus, so the seeds in
# the repository are never written. Fails when the fuzzer finds a fault.
#   cmake -DFUZZER=<exe> -DSEEDS=<dir> -DSCRATCH=<dir> -DSECONDS=<n> -P run_fuzzer.cmake
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/corpus" "${SCRATCH}/artifacts")
if(EXISTS "${SEEDS}")
  file(GLOB seeds "${SEEDS}/*")
  if(seeds)
    file(COPY ${seeds} DESTINATION "${SCRATCH}/corpus")
  endif()
endif()
execute_process(
  COMMAND "${FUZZER}" -max_total_time=${SECONDS} -print_final_stats=1
          -artifact_prefix=${SCRATCH}/artifacts/ "${SCRATCH}/corpus"
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${rc}); the input is in ${SCRATCH}/artifacts")
endif()
