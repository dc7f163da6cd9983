#pragma once
// The program's arguments as UTF-8 texts.
#include <string>
#include <vector>

namespace tarvel {

// argv as it is on Linux; on Windows read from the wide command line instead, as argv
// holds the arguments in the ANSI code page and loses what it cannot show.
std::vector<std::string> commandLineArguments(int argc, char** argv);

} // namespace tarvel
