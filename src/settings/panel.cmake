# The settings panel and the caption table: the only part of settings/ that links Widgets.
# The captions differ between the editions, so the panel is built once per edition.
tarvel_edition_library(tarvel_settings_panel
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/settings_panel.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/captions.cpp
  PUBLIC tarvel_settings tarvel_common Qt6::Widgets)
