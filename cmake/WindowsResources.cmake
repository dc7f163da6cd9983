# tarvel_windows_resources(<target> DESCRIPTION <text>)
# Gives a Windows program of Tarvel its resources from the one script
# packaging/windows/tarvel.rc.in: the icon, a version resource with the project's
# version, and the manifest (common controls 6, DPI awareness, Windows 7 to 11).

# tarvel_file_version(<out>): the four-part version the resources state ("0.1.0.0").
function(tarvel_file_version out)
  set(_patch ${PROJECT_VERSION_PATCH})
  if("${_patch}" STREQUAL "")
    set(_patch 0)
  endif()
  set(${out} "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${_patch}.0" PARENT_SCOPE)
endfunction()

function(tarvel_windows_resources target)
  cmake_parse_arguments(R "" "DESCRIPTION" "" ${ARGN})
  set(TARVEL_RC_NAME ${target})
  set(TARVEL_RC_DESCRIPTION "${R_DESCRIPTION}")
  tarvel_file_version(TARVEL_RC_VERSION)
  string(REPLACE "." "," TARVEL_RC_VERSION_COMMAS "${TARVEL_RC_VERSION}")
  set(_dir ${CMAKE_CURRENT_BINARY_DIR}/resources/${target})
  set(TARVEL_RC_ICON ${PROJECT_SOURCE_DIR}/packaging/windows/tarvel.ico)
  set(TARVEL_RC_MANIFEST ${_dir}/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/tarvel.manifest.in ${TARVEL_RC_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/tarvel.rc.in ${_dir}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${_dir}/${target}.rc)
  # windres does not see that the script's icon and manifest changed.
  set_property(SOURCE ${_dir}/${target}.rc APPEND PROPERTY OBJECT_DEPENDS
    ${TARVEL_RC_ICON} ${TARVEL_RC_MANIFEST})
endfunction()
