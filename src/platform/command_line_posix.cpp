/*
 * Returns the argc entries of argv as strings, byte for byte.
 */
#include "platform/command_line.h"

namespace tarvel {

std::vector<std::string> commandLineArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

} // namespace tarvel
