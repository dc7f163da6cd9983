# tarvel_run: Reader and the Read command, output files, prompts and counters, the
# sheet display text and the validation. No Qt.
add_library(tarvel_run STATIC
  ${CMAKE_CURRENT_LIST_DIR}/fixed_values.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/output_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/validation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reading_run.cpp)
target_include_directories(tarvel_run PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tarvel_run PUBLIC tarvel_settings tarvel_common tarvel_link_usb
  PRIVATE tarvel_warnings)
foreach(dep tarvel_run_layout tarvel_decode)
  if(TARGET ${dep})
    target_link_libraries(tarvel_run PUBLIC ${dep})
  endif()
endforeach()

# tarvel_run_links: the reader link of the real program over OMRAPI, the serial port
# and the two reading cycles.
add_library(tarvel_run_links STATIC ${CMAKE_CURRENT_LIST_DIR}/standard_reader_link.cpp)
target_include_directories(tarvel_run_links PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tarvel_run_links
  PUBLIC tarvel_run tarvel_run_usb tarvel_run_serial tarvel_link_usb tarvel_link_serial
  PRIVATE tarvel_warnings)
