tarvel_gtest(capture_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/capture_file_test.cpp
  LIBS tarvel_capture_file tarvel_run)
