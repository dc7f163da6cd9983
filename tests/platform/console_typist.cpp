// A person at a Windows console, for the tests under Wine: makes a console of its own
// with the input code page given, types the lines of a UTF-8 file into it (each ended by
// Enter), runs a program on that console (standard input and error; standard output
// stays this program's own) and writes what the console shows into a UTF-8 file.
//
//   console-typist CODEPAGE TYPED.txt SCREEN.txt PROGRAM [ARG...]
//
// Exit status: the program's, or 100 when the console or the program could not be had.
// windows.h first, in a block of its own: shellapi.h needs what it defines.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::wstring wide(const std::string& utf8)
{
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
    return w;
}

std::string narrow(const std::wstring& w)
{
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

INPUT_RECORD key(wchar_t c, WORD virtualKey, bool down)
{
    INPUT_RECORD r{};
    r.EventType = KEY_EVENT;
    r.Event.KeyEvent.bKeyDown = down;
    r.Event.KeyEvent.wRepeatCount = 1;
    r.Event.KeyEvent.wVirtualKeyCode = virtualKey;
    r.Event.KeyEvent.uChar.UnicodeChar = c;
    return r;
}

// One argument quoted for the command line as the C runtime splits it.
std::wstring quoted(const std::wstring& arg)
{
    std::wstring out = L"\"";
    size_t slashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
        slashes = 0;
        out += c;
    }
    out.append(slashes * 2, L'\\');
    return out + L"\"";
}

int fail(const char* what)
{
    std::fprintf(stderr, "console-typist: %s (error %lu)\n", what, GetLastError());
    return 100;
}

} // namespace

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 5) {
        std::fprintf(stderr, "usage: console-typist CODEPAGE TYPED.txt SCREEN.txt PROGRAM [ARG...]\n");
        return 100;
    }
    const UINT codePage = static_cast<UINT>(_wtoi(argv[1]));
    std::ifstream typedFile(argv[2], std::ios::binary);
    if (!typedFile) return fail("cannot read the typed lines");
    std::stringstream typedText;
    typedText << typedFile.rdbuf();

    // Standard output stays where the test sent it, for the program to inherit.
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE outCopy = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), out, GetCurrentProcess(), &outCopy, 0, TRUE, DUPLICATE_SAME_ACCESS))
        outCopy = nullptr;

    FreeConsole();
    if (!AllocConsole()) return fail("no console");
    if (!SetConsoleCP(codePage) || !SetConsoleOutputCP(codePage)) return fail("code page refused");
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE conIn = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                               OPEN_EXISTING, 0, nullptr);
    HANDLE conOut = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                OPEN_EXISTING, 0, nullptr);
    if (conIn == INVALID_HANDLE_VALUE || conOut == INVALID_HANDLE_VALUE) return fail("no console handles");
    SetConsoleScreenBufferSize(conOut, COORD{200, 3000});

    // Typed ahead, as a fast typist would: the program reads them line by line.
    std::vector<INPUT_RECORD> keys;
    std::string line;
    std::istringstream lines(typedText.str());
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        for (wchar_t c : wide(line)) {
            keys.push_back(key(c, 0, true));
            keys.push_back(key(c, 0, false));
        }
        keys.push_back(key(L'\r', VK_RETURN, true));
        keys.push_back(key(L'\r', VK_RETURN, false));
    }
    DWORD written = 0;
    if (!keys.empty() && !WriteConsoleInputW(conIn, keys.data(), static_cast<DWORD>(keys.size()), &written))
        return fail("cannot type");

    std::wstring command;
    for (int i = 4; i < argc; ++i) command += (command.empty() ? L"" : L" ") + quoted(argv[i]);
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = conIn;
    si.hStdOutput = outCopy ? outCopy : conOut;
    si.hStdError = conOut;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi))
        return fail("cannot start the program");
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD status = 100;
    GetExitCodeProcess(pi.hProcess, &status);

    // What the console shows, line by line, without the blanks that fill each line.
    CONSOLE_SCREEN_BUFFER_INFO info{};
    std::wstring screen;
    if (GetConsoleScreenBufferInfo(conOut, &info)) {
        std::wstring row(static_cast<size_t>(info.dwSize.X), L' ');
        for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
            DWORD got = 0;
            ReadConsoleOutputCharacterW(conOut, row.data(), static_cast<DWORD>(row.size()), COORD{0, y}, &got);
            std::wstring shown(row.data(), got);
            shown.erase(shown.find_last_not_of(L' ') + 1);
            screen += shown + L"\n";
        }
    }
    std::ofstream screenFile(argv[3], std::ios::binary);
    screenFile << narrow(screen);
    return static_cast<int>(status);
}
