# tarvel_run_serial: the serial reading cycle.
tarvel_edition_library(tarvel_run_serial
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/serial_cycle.cpp
  PUBLIC tarvel_run tarvel_decode tarvel_link_serial)
