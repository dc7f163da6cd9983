# tarvel_record_file: a file a run appends records to, with its note and torn file (the
# data file, the error file, the capture). Plain C++, the same in both editions.
add_library(tarvel_record_file STATIC ${CMAKE_CURRENT_LIST_DIR}/journal.cpp ${CMAKE_CURRENT_LIST_DIR}/record_file.cpp)
target_include_directories(tarvel_record_file PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tarvel_record_file PUBLIC tarvel_common PRIVATE tarvel_warnings)
# tarvel_run: Reader and the Read command, output files, prompts and counters, the
# sheet display text and the validation. No Qt.
tarvel_edition_library(tarvel_run
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/fixed_values.cpp
    ${CMAKE_CURRENT_LIST_DIR}/display_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/output_files.cpp
    ${CMAKE_CURRENT_LIST_DIR}/validation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/reading_run.cpp
  PUBLIC tarvel_run_layout tarvel_settings tarvel_record_file tarvel_common)
