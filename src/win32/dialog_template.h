#pragma once
// A dialog template built in memory: the DLGTEMPLATE record of a modal dialog with the
// dialog font, and one DLGITEMTEMPLATE per control, each DWORD-aligned as the system
// reads them. Positions and sizes are dialog units.
#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

namespace tarvel::win32 {

class DialogTemplate {
public:
    // The dialog: style (DS_SETFONT is added), size, title, and its font (points, face).
    DialogTemplate(DWORD style, short width, short height, const std::wstring& title, WORD points,
                   const std::wstring& face);

    // The predefined window classes, by their atoms.
    enum class Class : WORD { Button = 0x0080, Edit = 0x0081, Static = 0x0082 };
    void add(Class windowClass, WORD id, DWORD style, short x, short y, short width, short height,
             const std::wstring& text);

    const DLGTEMPLATE* get() const;

private:
    void word(WORD w);
    void dword(DWORD d);
    void text(const std::wstring& s);
    void align();

    std::vector<WORD> m_words;
    WORD m_count = 0;
};

} // namespace tarvel::win32
