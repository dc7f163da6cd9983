/*
 * Asks the system for the English text of an error code, then flattens it to one ASCII line for
 * messages.
 */
#include "platform/windows_error.h"

#include <windows.h>

namespace tarvel {

std::string windowsErrorText(unsigned long code)
{
    // English descriptions: the operator's message adds them after its own words.
    wchar_t* buffer = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::string text;
    // When FormatMessageW fails n is 0, so the loop never touches the null buffer; the line breaks
    // the text carries are dropped.
    for (DWORD i = 0; i < n; ++i) {
        const wchar_t c = buffer[i];
        if (c == L'\r' || c == L'\n') continue;
        text += c < 0x80 ? static_cast<char>(c) : '?';
    }
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == ' ' || text.back() == '.')) text.pop_back();
    return text;
}

} // namespace tarvel
