# The settings model, its panel rules and sekonic.ini; no Qt.
add_library(tarvel_settings STATIC settings_file.cpp settings_rules.cpp)
target_include_directories(tarvel_settings PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tarvel_settings PUBLIC tarvel_common PRIVATE tarvel_platform tarvel_warnings)
