# tarvel_run_usb: the USB reading cycle. tarvel_run does not link it (the concrete
# reader link does), so it may use the run core's fixed-value rules.
tarvel_edition_library(tarvel_run_usb
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/usb_cycle.cpp
  PUBLIC tarvel_run tarvel_decode tarvel_link_usb tarvel_settings tarvel_common)
