# Arbitrary status codes and settings through USB_Hata, with scripted answers and no
# library behind the calls.
tarvel_fuzz(usb_status SOURCES ${CMAKE_CURRENT_LIST_DIR}/usb_status_fuzz.cpp LIBS tarvel_link_usb tarvel_common tarvel_test_support)
