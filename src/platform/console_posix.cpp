#include "platform/console.h"

#include <unistd.h>

#include <iostream>

namespace tarvel {

// A terminal takes UTF-8 as it is.
std::unique_ptr<TextOutput> standardError() { return std::make_unique<StreamTextOutput>(std::cerr); }

std::unique_ptr<LineInput> standardInput()
{
    return std::make_unique<StreamLineInput>(std::cin, ::isatty(STDIN_FILENO) != 0);
}

bool consoleOwnedAlone() { return false; }

} // namespace tarvel
