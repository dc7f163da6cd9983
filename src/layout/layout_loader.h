#pragma once
// Reading a layout file (.fmt) into the Layout tables, and the preview of a layout in
// the main window's picture.
#include "common/operator.h"
#include "layout/layout.h"
#include "layout/layout_files.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace tarvel {

// Refused (message shown): a UTF-8 byte-order mark, or a file that cannot be read, is
// no regular file or is far larger than any layout.
enum class LoadResult { Loaded, Refused };

// Sends one field's window to a serial reader: the window text and its shape letter.
using WindowHook = std::function<void(const std::string& Win, const std::string& Tip)>;

// Loads fmt_dosya (a path) into layout; window, when set, is called per field as the
// serial reader needs. An empty hook sends nothing.
LoadResult FmtYukle(const std::filesystem::path& fmt_dosya, Layout& layout, Operator& op, const WindowHook& window);

// The two steps of FmtYukle without a word to the operator, for a caller that only
// looks at a layout (a replay checking that the capture holds what it asks for).
// The file's text in Windows-1254, or the message that refuses it.
struct LayoutRefusal {
    std::string message;
};
std::variant<std::string, LayoutRefusal> layoutText(const std::filesystem::path& fmt_dosya);
// The text loaded into layout.
void loadLayoutText(std::string_view text, Layout& layout, const WindowHook& window);

// The preview of the layout named name (the layout box's text) in folder: clears the
// picture, reads threshold and direction, fills OnizlemeAlani and draws the purple
// points through op.plot (mirrored for "T"). The file is the one findLayoutFile gives;
// names that are not plain file names are ignored.
void FmtOnizle(const std::filesystem::path& folder, const std::filesystem::path& name, Layout& layout, Operator& op);

// Plots one field's cells from OnizlemeAlani in a colour (used by prompts and
// validation highlights).
void plotField(const Layout& layout, int field, Rgb colour, Operator& op);

} // namespace tarvel
