#pragma once
// The sheet display: the text of the last good sheet (Text14; Picture3 in the older
// edition), the same text with blanks shown as "_" (Label8), the data file name in the
// title strip (Label13) and the last record of an existing data file in the last-record
// panel.
#include "common/operator.h"
#include "run/program.h"

#include <string>
#include <string_view>

namespace tarvel {

inline constexpr const char* kRuler1 =
    "         1         2         3         4         5         6         7         8";
inline constexpr const char* kRuler2 =
    "12345678901234567890123456789012345678901234567890123456789012345678901234567890";

// Built while a record is written (Text6); finish() shows it.
class SheetDisplay {
public:
    void clear() { m_text.clear(); }
    // The two rulers, indented by the width of the padded field names when names show.
    void start(const Program& p);
    void addField(const Program& p, int field);
    // Text14 (the older edition: Picture3) gets the text, Label8 the text with every
    // blank as "_".
    void finish(Operator& op) const;
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

// Every blank as "_", other characters (line breaks too) as they are (Text7).
std::string visibleBlanks(std::string_view text);
// The title strip: the path whole up to 60 characters, else its first 25, "..." and
// its last 26.
std::string titleStripText(std::string_view DosyaAdi);
// The last-record panel for a record read back: each field's KayitUzunlugu characters
// followed by CR, then whatever of the line is left.
std::string lastRecordPanelText(const Layout& layout, std::string_view line);

} // namespace tarvel
