# tarvel-reader-sim: the serial reader simulator on a pseudo-terminal.
add_library(tarvel_reader_sim_protocol STATIC ${CMAKE_CURRENT_SOURCE_DIR}/reader_sim_protocol.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/reader_sim_line.cpp)
target_include_directories(tarvel_reader_sim_protocol PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tarvel_reader_sim_protocol PUBLIC tarvel_deck PRIVATE tarvel_warnings)

# The simulator itself lives on a Linux pseudo-terminal; Windows builds test against
# the Linux one through Wine's COM port links.
if(WIN32)
  return()
endif()
add_executable(tarvel-reader-sim ${CMAKE_CURRENT_SOURCE_DIR}/reader_sim.cpp)
target_link_libraries(tarvel-reader-sim PRIVATE tarvel_reader_sim_protocol tarvel_warnings)
