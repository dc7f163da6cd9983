# The layout loader and the layout preview; no Qt.
tarvel_edition_library(tarvel_run_layout
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/layout_loader.cpp ${CMAKE_CURRENT_LIST_DIR}/layout_files.cpp
  PUBLIC tarvel_common)
