# The settings panel on the offscreen platform (the window tests' entry point makes the
# QApplication).
# Needs the window (Qt Widgets).
if(NOT TARVEL_WINDOW)
  return()
endif()
tarvel_gtest(settings_panel_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/panel_test.cpp
          ${PROJECT_SOURCE_DIR}/tests/app/qt_test_main.cpp
  LIBS tarvel_app Qt6::Test)
target_compile_definitions(settings_panel_tests PRIVATE
  TARVEL_BIN_DIR="${CMAKE_BINARY_DIR}/bin" TARVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
