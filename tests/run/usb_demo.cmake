# Whole USB runs through tarvel-run and the simulated library, on a copy of
# examples/demo; checked on the data file, the error file and the call log.
# Needs the pseudo-terminals and child processes of Linux.
if(WIN32)
  return()
endif()
if(TARGET tarvel-run)
  tarvel_gtest(tarvel_usb_demo_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/usb_demo_test.cpp
    LIBS tarvel_common)
  target_compile_definitions(tarvel_usb_demo_test PRIVATE TARVEL_SOURCE_FOLDER="${PROJECT_SOURCE_DIR}")
  add_dependencies(tarvel_usb_demo_test OMRAPI tarvel-run)
endif()
