// A stand-in for an older or damaged OMRAPI that has only two of the calls.
#include "link/usb/omrapi_calls.h"

extern "C" {
__attribute__((visibility("default"))) int32_t OMRAPI_CALL OMR_OpenDeviceUSB(void) { return 0; }
__attribute__((visibility("default"))) int32_t OMRAPI_CALL OMR_SetNumberOfColumnsToRead(int32_t columns)
{
    return columns == 48 ? 1 : 0;
}
}
