# The program folder a front end takes when none is given (an installed program's is the
# user's own folder: a Linux matter).
if(WIN32)
  return()
endif()
tarvel_gtest(program_folder_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/program_folder_test.cpp
  LIBS tarvel_program_folder)
