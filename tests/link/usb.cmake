# Tests of the OMRAPI binding, the USB set-up and the USB status messages, through the
# simulated library.
add_library(tarvel_usb_sim_session STATIC ${CMAKE_CURRENT_LIST_DIR}/usb_sim.cpp)
target_include_directories(tarvel_usb_sim_session PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tarvel_usb_sim_session PUBLIC GTest::gtest PRIVATE tarvel_warnings ${CMAKE_DL_LIBS})

# A library that has only two of the calls, for the binding's missing-symbol rule.
add_library(tarvel_omrapi_partial SHARED ${CMAKE_CURRENT_LIST_DIR}/usb_partial_omrapi.cpp)
set_target_properties(tarvel_omrapi_partial PROPERTIES
  OUTPUT_NAME OMRAPI
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/partial_omrapi)
target_link_libraries(tarvel_omrapi_partial PRIVATE tarvel_warnings)

tarvel_gtest(tarvel_link_usb_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/usb_binding_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/usb_setup_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/usb_status_test.cpp
  LIBS tarvel_link_usb tarvel_usb_sim_session)
add_dependencies(tarvel_link_usb_test OMRAPI tarvel_omrapi_partial)
