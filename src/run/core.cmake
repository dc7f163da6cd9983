# tarvel_run: Reader and the Read command, output files, prompts and counters, the
# sheet display text and the validation. No Qt.
tarvel_edition_library(tarvel_run
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/fixed_values.cpp
    ${CMAKE_CURRENT_LIST_DIR}/display_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/record_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/output_files.cpp
    ${CMAKE_CURRENT_LIST_DIR}/validation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/run_tally.cpp
    ${CMAKE_CURRENT_LIST_DIR}/reading_run.cpp
  PUBLIC tarvel_run_layout tarvel_settings tarvel_common)
