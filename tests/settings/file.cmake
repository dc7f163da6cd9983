tarvel_gtest(settings_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/settings_file_test.cpp
  LIBS tarvel_settings tarvel_common)
