# tarvel_run_usb: the USB reading cycle. tarvel_run does not link it (the concrete
# reader link does), so it may use the run core's fixed-value rules.
add_library(tarvel_run_usb STATIC ${CMAKE_CURRENT_LIST_DIR}/usb_cycle.cpp)
target_include_directories(tarvel_run_usb PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tarvel_run_usb PUBLIC tarvel_run tarvel_decode tarvel_link_usb tarvel_settings tarvel_common
  PRIVATE tarvel_warnings)
