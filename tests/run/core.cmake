# Tests of the reading run core: Reader driven by a scripted link, a scripted reading
# cycle and the scripted operator.
tarvel_gtest(run_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/core_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core_values_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core_output_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/record_file_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core_run_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core_validation_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/run_tally_test.cpp
  LIBS tarvel_run)
