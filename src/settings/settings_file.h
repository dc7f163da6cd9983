#pragma once
// sekonic.ini: 32 positional lines, CR LF, Windows-1254 (a file that begins with a
// UTF-8 byte-order mark, as an editor may save it, is read as UTF-8 and written back in
// Windows-1254). Loading never fails: a file that cannot be read, or that ends early,
// gives the missing lines their default values. The operator hears of the file when it
// is no regular file or is far larger than any settings file (it is then neither read
// nor, if no regular file, written), and of lines that hold what they cannot hold.
#include "settings/settings.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

// Settings files are a few hundred bytes; anything beyond this is not one.
inline constexpr uint64_t kSettingsFileLimit = uint64_t{16} << 20;

struct SettingsRead {
    Settings settings;
    std::string problem; // a message for the operator, or empty
};

// The port number of line 26: a whole number, or the system's name of the port
// ("COM3"); nothing for any other text.
std::optional<int> portNumberOf(std::string_view text);

// Reads the file as start-up does: every line applied in order through the panel's
// rules (maker, double-sided, extension, density, separator), the mirrors set, the
// pause interval taken from line 22 and OkuyucuMarka set.
SettingsRead readSettingsFile(const std::filesystem::path& file);
// The same without the message.
Settings loadSettings(const std::filesystem::path& file);
// The same from the file's bytes; nothing stands for a file that could not be opened.
Settings loadSettingsText(std::optional<std::string_view> content);

// The OK action's half that concerns the file: sets the mirrors from the controls
// (and the double-sided paper to "Hayır" without a double-sided machine), then
// returns the 32 lines as they are written.
std::string settingsText(Settings& s);
// settingsText written to the file, replacing it whole. The old file stays intact
// when the new one cannot be written, and a file that is not a regular file is not
// written; the mirrors are set either way. Returns false when nothing was written.
bool saveSettings(const std::filesystem::path& file, Settings& s);

} // namespace tarvel
