# The serial command link and status messages against a fake port.
tarvel_gtest(tarvel_link_serial_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/serial_link_test.cpp ${CMAKE_CURRENT_LIST_DIR}/serial_status_test.cpp
  LIBS tarvel_link_serial)
