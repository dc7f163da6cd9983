# bench_usb_cycle: whole USB reading runs on the simulated library, from the feed to
# the record written, with no questions; sheets per second.
if(TARGET tarvel_readers AND TARGET OMRAPI)
  add_executable(bench_usb_cycle ${CMAKE_CURRENT_LIST_DIR}/usb_cycle_bench.cpp)
  target_link_libraries(bench_usb_cycle PRIVATE tarvel_run tarvel_readers tarvel_settings
    tarvel_test_support benchmark::benchmark tarvel_warnings ${CMAKE_DL_LIBS})
  target_compile_definitions(bench_usb_cycle PRIVATE TARVEL_SOURCE_FOLDER="${PROJECT_SOURCE_DIR}")
  add_dependencies(bench_usb_cycle OMRAPI)
endif()
