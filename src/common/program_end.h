#pragma once
// Where the reader link or the output files decide that the program ends (a reader
// that does not answer the reset, No to a set-up question, an output file that cannot
// be opened, Cancel to the append question), the core throws this after closing what
// it opened. Only main() leaves the process; tests catch it.
#include <string>

namespace tarvel {

struct ProgramEnd {
    std::string reason; // a short English note for logs and tests, not shown to operators
};

} // namespace tarvel
