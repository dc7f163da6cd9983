# Both deliverables build from one tree: Tarvel495D (the current edition) and
# Tarvel483D (the older one). They differ by one compile-time constant, kOlderEdition,
# in a generated edition.h. Every library whose code asks for it, or that links one
# that does, is built once per edition: <name> for the current edition and <name>_483
# for the older one, each seeing its own edition.h.

foreach(_edition current older)
  if(_edition STREQUAL "older")
    set(_older true)
  else()
    set(_older false)
  endif()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/edition/${_edition}/edition.h CONTENT
"#pragma once
// Generated: the edition this library is built for.
namespace tarvel {
inline constexpr bool kOlderEdition = ${_older};
} // namespace tarvel
")
endforeach()

# tarvel_edition_library(<name> SOURCES ... [PUBLIC libs...] [PRIVATE libs...])
# Libraries named in PUBLIC or PRIVATE that are edition libraries themselves are
# replaced by their older-edition build in <name>_483; they must be declared first.
function(tarvel_edition_library name)
  cmake_parse_arguments(L "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  get_property(_known GLOBAL PROPERTY TARVEL_EDITION_LIBRARIES)
  foreach(_edition current older)
    set(_target ${name})
    set(_suffix "")
    if(_edition STREQUAL "older")
      set(_target ${name}_483)
      set(_suffix _483)
    endif()
    add_library(${_target} STATIC ${L_SOURCES})
    target_include_directories(${_target} PUBLIC
      ${PROJECT_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/edition/${_edition})
    foreach(_scope PUBLIC PRIVATE)
      set(_libs "")
      foreach(_lib IN LISTS L_${_scope})
        if(_suffix AND _lib IN_LIST _known)
          list(APPEND _libs ${_lib}${_suffix})
        else()
          list(APPEND _libs ${_lib})
        endif()
      endforeach()
      target_link_libraries(${_target} ${_scope} ${_libs})
    endforeach()
    target_link_libraries(${_target} PRIVATE tarvel_warnings)
  endforeach()
  set_property(GLOBAL APPEND PROPERTY TARVEL_EDITION_LIBRARIES ${name})
endfunction()
