# Whole reading runs on the serial link against tarvel-reader-sim.
# Needs the pseudo-terminals and child processes of Linux.
if(WIN32)
  return()
endif()
tarvel_gtest(tarvel_run_serial_e2e_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/serial_run_test.cpp
  LIBS tarvel_run_links)
add_dependencies(tarvel_run_serial_e2e_tests tarvel-reader-sim)
