# The serial bytes a run keeps as its capture and a replay gives back.
tarvel_gtest(tarvel_run_serial_capture_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/serial_capture_test.cpp
  LIBS tarvel_run_links)
