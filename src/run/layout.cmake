# The layout loader and the layout preview; no Qt.
tarvel_edition_library(tarvel_run_layout
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/layout_loader.cpp ${CMAKE_CURRENT_LIST_DIR}/layout_files.cpp
  PUBLIC tarvel_common)

# The program folder a front end takes when none is given.
add_library(tarvel_program_folder STATIC ${CMAKE_CURRENT_LIST_DIR}/program_folder.cpp)
target_include_directories(tarvel_program_folder PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tarvel_program_folder PRIVATE tarvel_warnings)
