// tarvel-run.exe at its end, as an operator meets it. Started by a double click, its
// console is made for it alone and closes with it: it says how the run ended and waits
// for Enter. Started from a console it shares, or with its input and messages sent
// through pipes, it ends at once. The run here ends before reading (no such program
// folder), which is enough to reach the end.
#include "platform/console.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <windows.h>

namespace tarvel {
namespace {

const std::wstring kPauseLine = L"Kapatmak için Enter'a basın. / Press Enter to close.";
const std::wstring kEnding = L"Okuma başlamadı. / No reading run was started.";
constexpr DWORD kUsageStatus = 2;

std::filesystem::path tarvelRun()
{
    const char* bin = std::getenv("TARVEL_BIN_DIR");
    return (bin != nullptr ? std::filesystem::path(bin) : std::filesystem::current_path()) / "tarvel-run.exe";
}

class Child {
public:
    // Starts tarvel-run.exe on a folder that does not exist, with the creation flags and
    // standard handles given (none: the console's own).
    Child(const std::filesystem::path& missingFolder, DWORD flags, HANDLE in = nullptr, HANDLE err = nullptr)
    {
        std::wstring commandLine =
            L"\"" + tarvelRun().wstring() + L"\" --folder \"" + missingFolder.wstring() + L"\" --layout SINAV";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        if (in != nullptr) {
            startup.dwFlags = STARTF_USESTDHANDLES;
            startup.hStdInput = in;
            startup.hStdOutput = err;
            startup.hStdError = err;
        }
        started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, in != nullptr, flags, nullptr, nullptr,
                                 &startup, &m_process) != 0;
    }
    ~Child()
    {
        if (!started) return;
        if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(m_process.hProcess, 99);
        WaitForSingleObject(m_process.hProcess, 10000);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // True when it ended within the time, with its status.
    bool endsWithin(DWORD ms, DWORD& status) const
    {
        if (WaitForSingleObject(m_process.hProcess, ms) != WAIT_OBJECT_0) return false;
        GetExitCodeProcess(m_process.hProcess, &status);
        return true;
    }
    DWORD id() const { return m_process.dwProcessId; }

    bool started = false;

private:
    PROCESS_INFORMATION m_process{};
};

// What the console this process is attached to shows, line by line.
std::wstring screen()
{
    HANDLE out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) return {};
    std::wstring shown;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(out, &info)) {
        std::wstring row(static_cast<size_t>(info.dwSize.X), L' ');
        for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
            DWORD got = 0;
            ReadConsoleOutputCharacterW(out, row.data(), static_cast<DWORD>(row.size()), COORD{0, y}, &got);
            std::wstring line(row.data(), got);
            line.erase(line.find_last_not_of(L' ') + 1);
            shown += line + L"\n";
        }
    }
    CloseHandle(out);
    return shown;
}

// Enter, typed at the console this process is attached to.
bool typeEnter()
{
    HANDLE in = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
    if (in == INVALID_HANDLE_VALUE) return false;
    INPUT_RECORD keys[2]{};
    for (int i = 0; i < 2; ++i) {
        keys[i].EventType = KEY_EVENT;
        keys[i].Event.KeyEvent.bKeyDown = i == 0;
        keys[i].Event.KeyEvent.wRepeatCount = 1;
        keys[i].Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
        keys[i].Event.KeyEvent.uChar.UnicodeChar = L'\r';
    }
    DWORD written = 0;
    const bool ok = WriteConsoleInputW(in, keys, 2, &written) && written == 2;
    CloseHandle(in);
    return ok;
}

// For a failure's message.
std::string utf8(const std::wstring& w)
{
    return utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(w.data()), w.size()));
}

class ConsolePause : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreeConsole();
        ASSERT_TRUE(std::filesystem::exists(tarvelRun())) << tarvelRun();
    }
    void TearDown() override { FreeConsole(); }
    test::TempFolder folder;
    std::filesystem::path missing() const { return folder.path() / "no such folder"; }
};

TEST_F(ConsolePause, AConsoleOfItsOwnSaysHowTheRunEndedAndWaitsForEnter)
{
    // As a double click starts it: a new console, made for it alone.
    Child run(missing(), CREATE_NEW_CONSOLE);
    ASSERT_TRUE(run.started);
    DWORD status = 0;
    // The time it takes to start and end its run; only then does this test look at its
    // console, since looking means sharing it, which would make it no console of its own.
    ASSERT_FALSE(run.endsWithin(5000, status)) << "it ended without waiting, status " << status;
    ASSERT_TRUE(AttachConsole(run.id())) << GetLastError();
    std::wstring shown;
    for (int i = 0; i < 300 && shown.find(kPauseLine) == std::wstring::npos; ++i) {
        shown = screen();
        if (shown.find(kPauseLine) == std::wstring::npos) Sleep(100);
    }
    EXPECT_NE(shown.find(kEnding + L"\n" + kPauseLine), std::wstring::npos) << utf8(shown);
    EXPECT_FALSE(run.endsWithin(500, status)) << "it waits for Enter";
    ASSERT_TRUE(typeEnter());
    ASSERT_TRUE(run.endsWithin(30000, status)) << "Enter closes it";
    EXPECT_EQ(status, kUsageStatus) << "the run's own status";
}

TEST_F(ConsolePause, AConsoleItSharesIsLeftAtOnce)
{
    // A console this test made and stays on: the program started from a command prompt.
    ASSERT_TRUE(AllocConsole());
    Child run(missing(), 0);
    ASSERT_TRUE(run.started);
    DWORD status = 0;
    ASSERT_TRUE(run.endsWithin(60000, status)) << "it waited, on a console it shares";
    EXPECT_EQ(status, kUsageStatus);
    const std::wstring shown = screen();
    EXPECT_NE(shown.find(L"no such folder"), std::wstring::npos) << "its message on the shared console:\n"
                                                                 << utf8(shown);
    EXPECT_EQ(shown.find(kPauseLine), std::wstring::npos) << utf8(shown);
}

TEST_F(ConsolePause, InputAndMessagesThroughPipesAreNeverWaitedOn)
{
    // Started by a program without a console (a script's runner, a service), with its
    // input and messages through pipes: the system still makes it a console of its own,
    // which nobody looks at, so it must not wait for an Enter nobody will type.
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE inRead = nullptr, inWrite = nullptr, errRead = nullptr, errWrite = nullptr;
    ASSERT_TRUE(CreatePipe(&inRead, &inWrite, &inherit, 0));
    ASSERT_TRUE(CreatePipe(&errRead, &errWrite, &inherit, 0));
    SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    DWORD status = 0;
    bool ended = false;
    {
        Child run(missing(), 0, inRead, errWrite);
        ASSERT_TRUE(run.started);
        CloseHandle(inRead);
        CloseHandle(errWrite);
        // Its input stays open, as a runner's would: a wait would never end.
        ended = run.endsWithin(60000, status);
    }
    std::string said;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(errRead, buffer, sizeof buffer, &got, nullptr) && got > 0) said.append(buffer, got);
    CloseHandle(inWrite);
    CloseHandle(errRead);
    EXPECT_TRUE(ended) << "it waited on a pipe";
    EXPECT_EQ(status, kUsageStatus);
    EXPECT_NE(said.find("no such folder"), std::string::npos) << said;
    EXPECT_EQ(said.find("Press Enter"), std::string::npos) << said;
}

} // namespace
} // namespace tarvel
