# The serial reading cycle against a fake port.
tarvel_gtest(tarvel_run_serial_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/serial_cycle_test.cpp
  LIBS tarvel_run_serial)
