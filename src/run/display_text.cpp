#include "run/display_text.h"

#include "edition.h"
#include "layout/field_facts.h"

#include <algorithm>

namespace tarvel {

namespace {

// The older edition prints the text into the result picture: 50 columns of ruler, lines
// ended by CR alone, and no field names (its Check6 switches ruler lines on the picture).
constexpr std::string_view kOlderRuler1 = "         1         2         3         4         5";
constexpr std::string_view kOlderRuler2 = "12345678901234567890123456789012345678901234567890";
constexpr std::string_view kLineEnd = kOlderEdition ? "\r" : "\r\n";

} // namespace

void SheetDisplay::start(const Program& p)
{
    if constexpr (kOlderEdition) {
        m_text.assign(kOlderRuler1);
        m_text += kLineEnd;
        m_text += kOlderRuler2;
        m_text += kLineEnd;
        return;
    }
    std::string indent;
    if (p.state.AlanAdlariGoster) {
        // The loader pads every name to the longest and appends ": ", so the widest
        // name is that longest length + 2.
        size_t w = 0;
        for (int i = 1; i <= p.layout.AlanSayisi; ++i) w = std::max(w, p.layout.AlanAdi[i].size());
        indent.assign(w, ' ');
    }
    m_text = indent + kRuler1 + "\r\n" + indent + kRuler2 + "\r\n";
}

void SheetDisplay::addField(const Program& p, int field)
{
    if (!kOlderEdition && p.state.AlanAdlariGoster) m_text += p.layout.AlanAdi[field];
    m_text += p.tables.AlanDegeri[field];
    m_text += kLineEnd;
}

void SheetDisplay::finish(Operator& op) const
{
    // The older edition has no Text14: the window clears Picture3 and prints into it.
    op.setText(kOlderEdition ? "Picture3" : "Text14", m_text);
    op.setText("Label8", visibleBlanks(m_text));
}

std::string visibleBlanks(std::string_view text)
{
    std::string out(text);
    std::replace(out.begin(), out.end(), ' ', '_');
    return out;
}

std::string titleStripText(std::string_view DosyaAdi)
{
    if (DosyaAdi.size() <= 60) return std::string(DosyaAdi);
    return std::string(DosyaAdi.substr(0, 25)) + "..." + std::string(DosyaAdi.substr(DosyaAdi.size() - 26));
}

std::string lastRecordPanelText(const Layout& layout, std::string_view line)
{
    std::string out;
    size_t pos = 0;
    for (int i = 1; i <= layout.AlanSayisi; ++i) {
        const size_t w = recordWidth(layout, i);
        if (pos < line.size()) out += line.substr(pos, w);
        pos = pos + w < pos ? line.size() : pos + w;
        out += '\r';
    }
    if (pos < line.size()) out += line.substr(pos);
    return out;
}

} // namespace tarvel
