tarvel_gtest(tarvel_deck_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/deck_test.cpp
  LIBS tarvel_deck)
