# The deck parser, shared by the simulated USB library and the serial reader simulator.
# No dependencies, position-independent: it is linked into libOMRAPI.so.
add_library(tarvel_deck STATIC ${CMAKE_CURRENT_SOURCE_DIR}/deck.cpp)
target_include_directories(tarvel_deck PUBLIC ${PROJECT_SOURCE_DIR})
set_target_properties(tarvel_deck PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(tarvel_deck PRIVATE tarvel_warnings)
