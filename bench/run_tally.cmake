# bench_run_tally: the run's tally and status line, updated once per sheet.
add_executable(bench_run_tally ${CMAKE_CURRENT_LIST_DIR}/run_tally_bench.cpp)
target_link_libraries(bench_run_tally PRIVATE tarvel_run benchmark::benchmark tarvel_warnings)
