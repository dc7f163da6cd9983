#pragma once
// The program's modal message box: the system's own box (its icon, sound, sizing and
// Ctrl+C), with the program's button captions written over the system's, which speak
// the system's language rather than the program's.
#include "common/operator.h"
#include "win32/guard.h"

#include <string>
#include <vector>

#include <windows.h>

namespace tarvel::win32 {

struct MessageBoxContent {
    std::wstring title;
    std::wstring text; // lines ended by CR LF
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    // One caption per button, in the order OK, or Yes No, or Yes No Cancel; a missing
    // one keeps the system's.
    std::vector<std::wstring> captions;
};

// Shows the box owned by owner (disabled while it is shown) and waits for it. Ok for
// an OK box; Yes or No for Yes/No; Yes, No or Cancel (also Esc) for Yes/No/Cancel. A
// box the system could not show answers No, Cancel or Ok, as a closed box would.
Answer showMessageBox(HWND owner, const MessageBoxContent& desc, const ErrorSink& errors);

} // namespace tarvel::win32
