# Arbitrary bytes as a capture file read for a replay, or as the bodies of records that
# pass their checks (so that the fuzzer reaches the head and sheet decoders).
tarvel_fuzz(capture SOURCES ${CMAKE_CURRENT_LIST_DIR}/capture_fuzz.cpp LIBS tarvel_readers)
