# Arbitrary bytes as a deck: parsed, written back in the deck format and parsed again
# to the same sheets.
tarvel_fuzz(deck SOURCES ${CMAKE_CURRENT_LIST_DIR}/deck_fuzz.cpp LIBS tarvel_deck)
