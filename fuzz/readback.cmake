# Arbitrary bytes as an existing data file, read back before a run appends to it.
tarvel_fuzz(readback SOURCES ${CMAKE_CURRENT_LIST_DIR}/readback_fuzz.cpp LIBS tarvel_run tarvel_test_support)
