// A stand-in for an older or damaged OMRAPI that has only two of the calls.
#include <cstdint>

extern "C" {
__attribute__((visibility("default"))) int32_t OMR_OpenDeviceUSB(void) { return 0; }
__attribute__((visibility("default"))) int32_t OMR_SetNumberOfColumnsToRead(int32_t columns)
{
    return columns == 48 ? 1 : 0;
}
}
