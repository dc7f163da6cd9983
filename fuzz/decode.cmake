# Arbitrary field lines, SR-410 replies, mark buffers, windows and alphabets through
# every decoder and the label expansion.
tarvel_fuzz(decode SOURCES ${CMAKE_CURRENT_LIST_DIR}/decode_fuzz.cpp LIBS tarvel_decode)
