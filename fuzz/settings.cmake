# Arbitrary bytes as sekonic.ini: loaded, written, loaded and written again unchanged.
tarvel_fuzz(settings SOURCES ${CMAKE_CURRENT_LIST_DIR}/settings_fuzz.cpp LIBS tarvel_settings)
