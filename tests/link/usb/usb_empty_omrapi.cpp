// A stand-in for a library of the name OMRAPI that is not the reader maker's: it
// exports none of the reading calls.
#include <cstdint>

extern "C" {
__attribute__((visibility("default"))) int32_t OMR_Version(void) { return 1; }
}
