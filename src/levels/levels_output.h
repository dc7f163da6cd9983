#pragma once
// The levels report as tables on a terminal and as a page: one self-contained HTML
// file whose plots are inline SVG, with no script and nothing fetched from anywhere,
// that prints as it shows. Both in UTF-8, in the program's language.
#include "levels/levels_report.h"

#include <ostream>
#include <string>

namespace tarvel {

void printLevelsReport(std::ostream& out, const LevelsReport& report, bool english);
std::string levelsPage(const LevelsReport& report, bool english);

} // namespace tarvel
