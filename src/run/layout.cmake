# The layout loader and the layout preview; no Qt.
add_library(tarvel_run_layout STATIC layout_loader.cpp)
target_include_directories(tarvel_run_layout PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tarvel_run_layout PUBLIC tarvel_common tarvel_settings PRIVATE tarvel_warnings)
