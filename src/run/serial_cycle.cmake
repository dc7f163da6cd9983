# tarvel_run_serial: the serial reading cycle.
add_library(tarvel_run_serial STATIC ${CMAKE_CURRENT_LIST_DIR}/serial_cycle.cpp)
target_include_directories(tarvel_run_serial PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tarvel_run_serial
  PUBLIC tarvel_run tarvel_decode tarvel_link_serial
  PRIVATE tarvel_warnings)
