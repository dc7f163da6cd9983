tarvel_gtest(layout_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/layout_loader_test.cpp
  LIBS tarvel_run_layout tarvel_common)
