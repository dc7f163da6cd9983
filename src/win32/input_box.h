#pragma once
// The program's input box: a prompt, one line to type in, OK and Cancel with the
// program's captions. Built from a dialog template in memory, so the program carries
// no resource for it.
#include "win32/guard.h"

#include <optional>
#include <string>

#include <windows.h>

namespace tarvel::win32 {

struct InputBoxContent {
    std::wstring title;
    std::wstring prompt; // lines ended by CR LF
    std::wstring defaultText;
    std::wstring okCaption;
    std::wstring cancelCaption;
};

// The control identifiers of the box, for tests that work it.
inline constexpr int kInputPromptId = 100;
inline constexpr int kInputEditId = 101;

// Shows the box owned by owner and waits: the text typed for OK (Enter), nothing for
// Cancel (Esc, or the box closed) or a box the system could not show.
std::optional<std::wstring> showInputBox(HWND owner, const InputBoxContent& desc, const ErrorSink& errors);

} // namespace tarvel::win32
