# bench_window_status: the window model's status line, made and shown once per sheet.
add_executable(bench_window_status ${CMAKE_CURRENT_LIST_DIR}/window_status_bench.cpp)
target_link_libraries(bench_window_status PRIVATE tarvel_window tarvel_test_support benchmark::benchmark tarvel_warnings)
