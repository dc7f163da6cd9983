# Tests of the OMRAPI binding, the USB set-up and the USB status messages, through the
# simulated library.
add_library(tarvel_usb_sim_session STATIC ${CMAKE_CURRENT_LIST_DIR}/usb_sim.cpp)
target_include_directories(tarvel_usb_sim_session PUBLIC ${CMAKE_CURRENT_LIST_DIR} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(tarvel_usb_sim_session PUBLIC GTest::gtest tarvel_shared_library PRIVATE tarvel_warnings)

# A library that has only two of the calls, for the binding's missing-symbol rule.
add_library(tarvel_omrapi_partial SHARED ${CMAKE_CURRENT_LIST_DIR}/usb_partial_omrapi.cpp)
set_target_properties(tarvel_omrapi_partial PROPERTIES
  OUTPUT_NAME OMRAPI
  PREFIX "${TARVEL_OMRAPI_PREFIX}"
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/partial_omrapi
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/partial_omrapi)
target_include_directories(tarvel_omrapi_partial PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tarvel_omrapi_partial PRIVATE tarvel_warnings)
if(WIN32)
  # Plain export names, as a library built with a module definition has them.
  target_link_options(tarvel_omrapi_partial PRIVATE -Wl,--kill-at)
endif()

# A library of that name without any of the reading calls.
add_library(tarvel_omrapi_empty SHARED ${CMAKE_CURRENT_LIST_DIR}/usb_empty_omrapi.cpp)
set_target_properties(tarvel_omrapi_empty PROPERTIES
  OUTPUT_NAME OMRAPI
  PREFIX "${TARVEL_OMRAPI_PREFIX}"
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/empty_omrapi
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/empty_omrapi
  ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib/empty_omrapi)
target_link_libraries(tarvel_omrapi_empty PRIVATE tarvel_warnings)
if(WIN32)
  target_link_options(tarvel_omrapi_empty PRIVATE -Wl,--kill-at)
endif()

tarvel_gtest(tarvel_link_usb_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/usb_binding_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/usb_setup_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/usb_status_test.cpp
  LIBS tarvel_link_usb tarvel_usb_sim_session)
add_dependencies(tarvel_link_usb_test OMRAPI tarvel_omrapi_partial tarvel_omrapi_empty)
