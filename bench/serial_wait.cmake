# bench_serial_wait: processor time the serial cycle uses while it waits for a silent
# reader (the ten-second status wait) and while a reply settles (the quiet wait).
# Goal: under 5% of one core. Needs tarvel-reader-sim beside it.
add_executable(bench_serial_wait ${CMAKE_CURRENT_LIST_DIR}/serial_wait_bench.cpp)
target_link_libraries(bench_serial_wait PRIVATE tarvel_cycles tarvel_test_support benchmark::benchmark tarvel_warnings)
add_dependencies(bench_serial_wait tarvel-reader-sim)
