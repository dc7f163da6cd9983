# The USB reading cycle through the real binding and the simulated library.
tarvel_gtest(tarvel_run_usb_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/usb_cycle_test.cpp
  LIBS tarvel_run_usb tarvel_usb_sim_session)
add_dependencies(tarvel_run_usb_test OMRAPI)
