# The simulated OMRAPI library, libOMRAPI.so in the build's bin folder beside the
# executables, where the program finds it as it would find the maker's library.
add_library(OMRAPI SHARED ${CMAKE_CURRENT_SOURCE_DIR}/omrapi_sim.cpp)
target_include_directories(OMRAPI PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
target_link_libraries(OMRAPI PRIVATE tarvel_deck tarvel_warnings)
# Only the library's own calls are exported (not the deck parser linked into it).
target_link_options(OMRAPI PRIVATE -Wl,--exclude-libs,ALL)
set_target_properties(OMRAPI PROPERTIES
  OUTPUT_NAME OMRAPI
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)
