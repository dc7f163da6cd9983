#pragma once
// The levels report as the operator asks for it: tarvel-run --levels, and the window's
// command that writes the page for the capture of the data file in use. Both load the
// layout as Read finds it in the program folder, refuse a layout the capture cannot
// serve as a replay would, and say why in a message.
#include "common/operator.h"
#include "run/program.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace tarvel {

struct LevelsRequest {
    std::filesystem::path capture;
    std::filesystem::path layoutName; // as the layout box holds it, without ".fmt"
    std::optional<std::string> key;   // UTF-8: a field's number or its name
    std::optional<std::filesystem::path> page;
};

// Writes the tables to text (when given) and the page to request.page (when given).
// False after a message when the capture, the layout or the key cannot be used, or the
// page cannot be written.
bool runLevelsReport(Program& p, Operator& op, const LevelsRequest& request, std::ostream* text);

// The page's name for a data file's capture: NAME.cap.html beside it.
std::filesystem::path levelsPageNameOf(const std::filesystem::path& DosyaAdi);

// The window's command: the page of the capture of the data file DosyaAdi with the
// layout layoutName, written beside it. The page's path, or nothing after a message
// (no capture yet, a layout it cannot serve, a page that cannot be written).
std::optional<std::filesystem::path> writeLevelsPageFor(Program& p, Operator& op, const std::filesystem::path& DosyaAdi,
                                                        const std::filesystem::path& layoutName);

} // namespace tarvel
