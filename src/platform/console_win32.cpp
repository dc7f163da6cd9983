#include "platform/console.h"

#include <windows.h>

#include <algorithm>
#include <iostream>

namespace tarvel {
namespace {

bool isConsole(HANDLE h)
{
    DWORD mode = 0;
    return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) != 0;
}

class ConsoleOutput : public TextOutput {
public:
    explicit ConsoleOutput(HANDLE h) : m_handle(h) {}
    void write(std::string_view utf8) override
    {
        // The console takes LF as a line break; wide text whatever its code page.
        const std::u16string text = utf8ToUtf16(utf8);
        const auto* data = reinterpret_cast<const wchar_t*>(text.data());
        size_t done = 0;
        while (done < text.size()) {
            DWORD written = 0;
            const auto part = static_cast<DWORD>(std::min<size_t>(text.size() - done, 8192));
            if (!WriteConsoleW(m_handle, data + done, part, &written, nullptr) || written == 0) return;
            done += written;
        }
    }

private:
    HANDLE m_handle;
};

class ConsoleInput : public LineInput {
public:
    explicit ConsoleInput(HANDLE h) : m_handle(h) {}
    std::optional<std::string> readLine() override
    {
        // The console hands over a typed line with its CR LF, in pieces when it is long.
        std::u16string line;
        for (;;) {
            wchar_t buffer[512];
            DWORD got = 0;
            if (!ReadConsoleW(m_handle, buffer, 512, &got, nullptr) || got == 0) {
                if (line.empty()) return std::nullopt;
                break;
            }
            line.append(reinterpret_cast<const char16_t*>(buffer), got);
            if (line.back() == u'\n') break;
        }
        // Ctrl+Z then Enter is the console's end of input.
        if (!line.empty() && line.front() == u'\x1A') return std::nullopt;
        while (!line.empty() && (line.back() == u'\n' || line.back() == u'\r')) line.pop_back();
        return utf16ToUtf8(line);
    }
    bool interactive() const override { return true; }

private:
    HANDLE m_handle;
};

} // namespace

std::unique_ptr<TextOutput> standardError()
{
    HANDLE h = GetStdHandle(STD_ERROR_HANDLE);
    if (isConsole(h)) return std::make_unique<ConsoleOutput>(h);
    return std::make_unique<StreamTextOutput>(std::cerr);
}

std::unique_ptr<LineInput> standardInput()
{
    HANDLE h = GetStdHandle(STD_INPUT_HANDLE);
    if (isConsole(h)) return std::make_unique<ConsoleInput>(h);
    return std::make_unique<StreamLineInput>(std::cin, false);
}

bool consoleOwnedAlone()
{
    // A program without a console of its own that starts this one with pipes (a
    // script's runner) also gets it a console made for it alone, which nobody looks at:
    // only input and messages on that console are an operator's.
    DWORD processes[2] = {};
    return GetConsoleProcessList(processes, 2) == 1 && isConsole(GetStdHandle(STD_INPUT_HANDLE)) &&
           isConsole(GetStdHandle(STD_ERROR_HANDLE));
}

} // namespace tarvel
