# tarvel_run_links: the reader link of the real program over OMRAPI, the serial port
# and the two reading cycles; the capture a run keeps and the link that replays one.
tarvel_edition_library(tarvel_run_links
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/standard_reader_link.cpp
    ${CMAKE_CURRENT_LIST_DIR}/capture_link.cpp
    ${CMAKE_CURRENT_LIST_DIR}/replay_link.cpp
  PUBLIC tarvel_run tarvel_run_usb tarvel_run_serial tarvel_link_usb tarvel_link_serial tarvel_capture_file)
