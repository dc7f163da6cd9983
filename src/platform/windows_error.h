#pragma once
// Windows only: the system's English description of an error code, for the messages
// that name a failed call.
#include <string>

namespace tarvel {

// One line of plain ASCII (other characters as '?'), without the closing full stop;
// empty when the system has no text for the code.
std::string windowsErrorText(unsigned long code);

} // namespace tarvel
