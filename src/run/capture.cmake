# tarvel_capture_file: the capture file beside a data file (what the reader delivered
# for every sheet). Plain C++ and zlib, so the fuzz target and the Windows build take
# it as it is.
add_library(tarvel_capture_file STATIC ${CMAKE_CURRENT_LIST_DIR}/capture_file.cpp)
target_include_directories(tarvel_capture_file PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tarvel_capture_file PUBLIC tarvel_record_file ZLIB::ZLIB PRIVATE tarvel_warnings)
