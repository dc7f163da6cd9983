# Decoding of a realistic sheet: 100 fields of mixed kinds, from the USB mark buffer
# and from serial field lines. Goal: 100,000 sheets a second on one core.
add_executable(bench_decode ${CMAKE_CURRENT_LIST_DIR}/decode_bench.cpp)
target_link_libraries(bench_decode PRIVATE tarvel_decode benchmark::benchmark tarvel_warnings)
