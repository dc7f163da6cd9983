// The window programs as built: GUI-subsystem executables of this build's machine,
// which started on a program folder show their main window titled with their edition,
// stay up, and refuse to be closed other than through their exit command.
#include "support/files.h"
#include "support/temp_folder.h"
#include "win32_driver.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <windows.h>

namespace tarvel::test {
namespace {

std::filesystem::path binFolder()
{
    const char* bin = std::getenv("TARVEL_BIN_DIR");
    return bin != nullptr ? std::filesystem::path(bin) : std::filesystem::current_path();
}

// The machine and subsystem fields of an executable's PE header.
struct PeFacts {
    WORD machine = 0;
    WORD subsystem = 0;
    WORD magic = 0; // PE32 or PE32+
};

PeFacts peFacts(const std::filesystem::path& exe)
{
    const std::string bytes = readFile(exe);
    PeFacts f;
    if (bytes.size() < sizeof(IMAGE_DOS_HEADER)) return f;
    IMAGE_DOS_HEADER dos;
    bytes.copy(reinterpret_cast<char*>(&dos), sizeof(dos));
    const auto at = static_cast<size_t>(dos.e_lfanew);
    // Signature, file header, then the optional header's magic; its subsystem lies at
    // the same offset in PE32 and PE32+.
    const size_t fileHeader = at + 4;
    const size_t optional = fileHeader + sizeof(IMAGE_FILE_HEADER);
    if (bytes.size() < optional + offsetof(IMAGE_OPTIONAL_HEADER32, Subsystem) + 2) return f;
    bytes.copy(reinterpret_cast<char*>(&f.machine), 2, fileHeader + offsetof(IMAGE_FILE_HEADER, Machine));
    bytes.copy(reinterpret_cast<char*>(&f.magic), 2, optional);
    bytes.copy(reinterpret_cast<char*>(&f.subsystem), 2, optional + offsetof(IMAGE_OPTIONAL_HEADER32, Subsystem));
    return f;
}

struct Found {
    DWORD process;
    HWND window = nullptr;
};

BOOL CALLBACK findMainWindow(HWND w, LPARAM lParam)
{
    auto* found = reinterpret_cast<Found*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(w, &process);
    wchar_t className[64] = {};
    GetClassNameW(w, className, 64);
    if (process != found->process || !IsWindowVisible(w) || std::wstring_view(className) != L"TarvelMainWindow")
        return TRUE;
    found->window = w;
    return FALSE;
}

TEST(Win32Programs, StartOnTheDemoFolderTitledWithTheirEditionAndStayUp)
{
    struct Program {
        const wchar_t* exe;
        const char* title;
    };
    const Program programs[] = {{L"Tarvel495D.exe", "Tarvel Okuma Programı Sürüm 4.95D"},
                                {L"Tarvel483D.exe", "Okuma Programı Sürüm 4.83D"}};
    for (const Program& p : programs) {
        SCOPED_TRACE(std::filesystem::path(p.exe).string());
        const std::filesystem::path exe = binFolder() / p.exe;
        const PeFacts facts = peFacts(exe);
        EXPECT_EQ(facts.subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
        // PE32 for i686, PE32+ for x86_64: the machine this test program is built for.
        constexpr bool wide = sizeof(void*) == 8;
        EXPECT_EQ(facts.machine, wide ? IMAGE_FILE_MACHINE_AMD64 : IMAGE_FILE_MACHINE_I386);
        EXPECT_EQ(facts.magic, wide ? IMAGE_NT_OPTIONAL_HDR64_MAGIC : IMAGE_NT_OPTIONAL_HDR32_MAGIC);

        TempFolder folder;
        const std::filesystem::path demo =
            std::filesystem::path(std::getenv("TARVEL_SOURCE_DIR")) / "examples" / "demo";
        for (const auto& entry : std::filesystem::directory_iterator(demo))
            if (entry.is_regular_file())
                std::filesystem::copy_file(entry.path(), folder.path() / entry.path().filename());

        std::wstring commandLine = L"\"" + exe.wstring() + L"\" --folder \"" + folder.path().wstring() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        ASSERT_TRUE(CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &process));
        Found found{process.dwProcessId};
        for (int i = 0; i < 300 && found.window == nullptr; ++i) {
            if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0) break;
            EnumWindows(findMainWindow, reinterpret_cast<LPARAM>(&found));
        }
        ASSERT_NE(found.window, nullptr) << "no main window";
        EXPECT_EQ(windowTextOf(found.window), p.title);

        // Asked to close by the system, it stays: it is left through its exit command.
        PostMessageW(found.window, WM_CLOSE, 0, 0);
        EXPECT_EQ(WaitForSingleObject(process.hProcess, 1500), static_cast<DWORD>(WAIT_TIMEOUT))
            << "it did not stay up";
        EXPECT_TRUE(IsWindowVisible(found.window));

        TerminateProcess(process.hProcess, 0);
        WaitForSingleObject(process.hProcess, 5000);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

} // namespace
} // namespace tarvel::test
