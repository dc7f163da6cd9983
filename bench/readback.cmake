# bench_readback: reading back an existing data file before a run continues it.
add_executable(bench_readback ${CMAKE_CURRENT_LIST_DIR}/readback_bench.cpp)
target_link_libraries(bench_readback PRIVATE tarvel_run tarvel_test_support benchmark::benchmark tarvel_warnings)
