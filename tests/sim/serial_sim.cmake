# The serial reader simulator's protocol.
tarvel_gtest(tarvel_sim_serial_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/serial_sim_protocol_test.cpp
  LIBS tarvel_reader_sim_protocol)
