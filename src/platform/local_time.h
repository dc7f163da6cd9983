#pragma once
// The local time of the system, taken the thread-safe way each system offers.
#include <ctime>

namespace tarvel {

// The broken-down local time of t.
std::tm localTime(std::time_t t);

} // namespace tarvel
