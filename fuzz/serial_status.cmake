# Arbitrary reader statuses through Hata, and arbitrary replies, whole and in pieces,
# through the serial cycle's split into field lines (or the SR-410 table) and decoding.
tarvel_fuzz(serial_status SOURCES ${CMAKE_CURRENT_LIST_DIR}/serial_status_fuzz.cpp LIBS tarvel_cycles tarvel_test_support)
