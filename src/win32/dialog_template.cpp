#include "win32/dialog_template.h"

namespace tarvel::win32 {

namespace {
// Where DLGTEMPLATE keeps its item count: style, extended style, then the count.
constexpr size_t kCountWord = 4;
} // namespace

DialogTemplate::DialogTemplate(DWORD style, short width, short height, const std::wstring& title, WORD points,
                               const std::wstring& face)
{
    dword(style | DS_SETFONT);
    dword(0); // extended style
    word(0);  // item count, written as items are added
    word(0);  // x
    word(0);  // y
    word(static_cast<WORD>(width));
    word(static_cast<WORD>(height));
    word(0); // no menu
    word(0); // the predefined dialog class
    text(title);
    word(points);
    text(face);
}

void DialogTemplate::add(Class windowClass, WORD id, DWORD style, short x, short y, short width, short height,
                         const std::wstring& caption)
{
    align();
    dword(style | WS_CHILD | WS_VISIBLE);
    dword(0); // extended style
    word(static_cast<WORD>(x));
    word(static_cast<WORD>(y));
    word(static_cast<WORD>(width));
    word(static_cast<WORD>(height));
    word(id);
    word(0xFFFF); // a class given by its atom
    word(static_cast<WORD>(windowClass));
    text(caption);
    word(0); // no creation data
    m_words[kCountWord] = ++m_count;
}

const DLGTEMPLATE* DialogTemplate::get() const
{
    // The words are 2-byte aligned; DLGTEMPLATE's alignment is that of its DWORDs, met
    // by std::vector's allocation, which is aligned for any type.
    return reinterpret_cast<const DLGTEMPLATE*>(m_words.data());
}

void DialogTemplate::word(WORD w) { m_words.push_back(w); }

void DialogTemplate::dword(DWORD d)
{
    word(LOWORD(d));
    word(HIWORD(d));
}

void DialogTemplate::text(const std::wstring& s)
{
    for (wchar_t c : s) word(static_cast<WORD>(c));
    word(0);
}

void DialogTemplate::align()
{
    if (m_words.size() % 2 != 0) word(0);
}

} // namespace tarvel::win32
