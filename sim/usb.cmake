# The simulated OMRAPI library, beside the executables in the build's bin folder, where
# the program finds it as it would find the maker's library: libOMRAPI.so on Linux,
# OMRAPI.dll on Windows.
if(WIN32)
  set(TARVEL_OMRAPI_PREFIX "" CACHE INTERNAL "")
else()
  set(TARVEL_OMRAPI_PREFIX "lib" CACHE INTERNAL "")
endif()

function(tarvel_omrapi_sim target)
  add_library(${target} SHARED ${PROJECT_SOURCE_DIR}/sim/omrapi_sim.cpp ${ARGN})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE tarvel_deck tarvel_warnings)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME OMRAPI
    PREFIX "${TARVEL_OMRAPI_PREFIX}"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  if(NOT WIN32)
    # Only the library's own calls are exported (not the deck parser linked into it).
    target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL)
  endif()
endfunction()

if(NOT WIN32)
  tarvel_omrapi_sim(OMRAPI)
  return()
endif()

# Windows: the exports are named by a module definition, written here from the list of
# calls with the bytes of arguments each takes on the 32-bit stack. OMRAPI.dll exports
# the plain names; on i686 a second build, in bin/decorated_omrapi, exports only the
# names a __stdcall library built without a definition carries ("_OMR_FeedSheet@0"),
# so the binding is tested against both.
set(_calls
  OMR_OpenDeviceUSB:0 OMR_CloseDevice:0 OMR_CancelError:0 OMR_Reset:0
  OMR_SetReadingMethod:8 OMR_SetNumberOfColumnsToRead:4 OMR_GetMachineName:4
  OMR_GetDeviceInfo:0 OMR_SetBackSensorUnit:4
  _OMR_SendData=OmrSendDataCall:8 _OMR_ReceiveData=OmrReceiveDataCall:8
  OMR_SetPrintPosition:4 OMR_SetPrintAngle:4 OMR_SetPrintFontSize:4 OMR_SetPrintFontPitch:4
  OMR_SetPrinterMode:4 OMR_SetBarcodeReaderUnit:4 OMR_SetBarCodeArea:4 OMR_SetBarCodeReadType:4
  OMR_FeedSheet:0 OMR_GetStatus:0 OMR_GetMarks:12 OMR_GetBarcodeInfo:8 OMR_GetBarcodeData:16
  OMR_SetPrintString:8 OMR_SetPrintOrder:12 OMR_EjectSheet:4 OMR_MoveHopper:4)
set(_i686 OFF)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(_i686 ON)
endif()
set(_plain "LIBRARY OMRAPI\nEXPORTS\n  OMRAPI_SIM_Restart\n")
set(_decorated "${_plain}")
foreach(_call IN LISTS _calls)
  string(REGEX MATCH "^([^=:]+)(=([^:]+))?:([0-9]+)$" _ "${_call}")
  set(_export ${CMAKE_MATCH_1})
  set(_function ${CMAKE_MATCH_3})
  if(NOT _function)
    set(_function ${_export})
  endif()
  set(_bytes ${CMAKE_MATCH_4})
  if(_i686)
    # The function's own symbol, as GNU ld names a __stdcall function in a definition.
    set(_function "${_function}@${_bytes}")
  endif()
  string(APPEND _plain "  ${_export} = ${_function}\n")
  string(APPEND _decorated "  _${_export}@${_bytes} = ${_function}\n")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/omrapi/plain.def CONTENT "${_plain}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/omrapi/decorated.def CONTENT "${_decorated}")

tarvel_omrapi_sim(OMRAPI ${CMAKE_BINARY_DIR}/omrapi/plain.def)
if(_i686)
  tarvel_omrapi_sim(OMRAPI_decorated ${CMAKE_BINARY_DIR}/omrapi/decorated.def)
  set_target_properties(OMRAPI_decorated PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/decorated_omrapi
    ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/omrapi/decorated)
endif()
