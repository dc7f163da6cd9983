# Arbitrary bytes as a layout file through the loader and the preview.
tarvel_fuzz(layout SOURCES ${CMAKE_CURRENT_LIST_DIR}/layout_fuzz.cpp LIBS tarvel_layout tarvel_test_support)
