# The command link through QSerialPort and tarvel-reader-sim on a pseudo-terminal.
# Needs the pseudo-terminals and child processes of Linux.
if(WIN32)
  return()
endif()
tarvel_gtest(tarvel_link_serial_e2e_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/serial_e2e_test.cpp
  LIBS tarvel_link_serial)
add_dependencies(tarvel_link_serial_e2e_tests tarvel-reader-sim)
