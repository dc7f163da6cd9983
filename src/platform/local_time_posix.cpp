/*
 * Fills a zeroed tm through localtime_r, which keeps no shared buffer.
 */
#include "platform/local_time.h"

namespace tarvel {

std::tm localTime(std::time_t t)
{
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

} // namespace tarvel
