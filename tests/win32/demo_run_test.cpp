// Whole reading runs of the demo deck through the Win32 view: the Read button pressed,
// the questions answered from the demo's answers file, the simulated OMRAPI.dll (found
// beside this test program) delivering the sheets. With TARVEL_LINUX_REFERENCE naming
// the folder of the same run by tarvel-run on Linux, the data and error files must be
// that run's byte for byte.
#include "view_fixture.h"

#include "support/env.h"
#include "window/window_model.h"

#include <cstdlib>

namespace tarvel::test {
namespace {

class Win32DemoRun : public Win32ViewTest {
protected:
    void SetUp() override
    {
        Win32ViewTest::SetUp();
        setEnv("OMRAPI_SIM_DECK", (folder.path() / "sinav.deck").string());
        dialogs.lines = answerLines(readFile(folder.path() / "answers.txt"));
        dialogs.chooseFile(folder.path() / "OUT");
    }
    void TearDown() override
    {
        Win32ViewTest::TearDown();
        unsetEnv("OMRAPI_SIM_DECK");
    }
};

TEST_F(Win32DemoRun, ReadGivesTheDataAndErrorFilesOfTarvelRun)
{
    open();
    ASSERT_EQ(driver->text("Combo1"), "SINAV");
    // What the window lets the operator do while a question of the run is open.
    std::vector<bool> enablingInRun;
    dialogs.onAsk = [&] {
        if (dialogs.inputs.size() != 1 || !enablingInRun.empty()) return;
        for (const char* c : {"Command1", "Command12", "Command3", "Command2", "Command5", "Combo1"})
            enablingInRun.push_back(driver->isEnabled(c));
    };

    ASSERT_TRUE(driver->press("Command1"));

    EXPECT_TRUE(dialogs.lines.empty()) << "every answer of the demo's file was asked for";
    EXPECT_EQ(enablingInRun, (std::vector<bool>{false, true, false, false, true, false}));
    EXPECT_EQ(model().state(), MainWindowModel::State::Idle);
    EXPECT_TRUE(driver->isEnabled("Command1"));
    EXPECT_FALSE(driver->isEnabled("Command12"));

    const std::string data = readFile(folder.path() / "OUT.dat");
    const std::string errorsFile = readFile(folder.path() / "OUT.dat.hat");
    EXPECT_EQ(crlfLines(data).size(), 18u);
    EXPECT_EQ(crlfLines(errorsFile).size(), 4u);
    EXPECT_EQ(driver->text("Label2(0)"), "18");
    EXPECT_EQ(driver->text("Label2(3)"), "4");
    EXPECT_TRUE(driver->isVisible("Label2(3)"));
    EXPECT_NE(driver->text("Label13").find("OUT.dat"), std::string::npos);

    // The result area holds the last record's display in lines of CR LF.
    HWND text14 = view->control("Text14");
    ASSERT_NE(text14, nullptr);
    std::wstring raw(static_cast<size_t>(GetWindowTextLengthW(text14)) + 1, L'\0');
    raw.resize(static_cast<size_t>(GetWindowTextW(text14, raw.data(), static_cast<int>(raw.size()))));
    EXPECT_NE(raw.find(L"\r\n"), std::wstring::npos);
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == L'\n') {
            EXPECT_TRUE(i > 0 && raw[i - 1] == L'\r') << "a line break without CR at " << i;
        }
    }

    if (const char* reference = std::getenv("TARVEL_LINUX_REFERENCE")) {
        const std::filesystem::path onLinux(reference);
        EXPECT_EQ(data, readFile(onLinux / "OUT.dat")) << "the data file differs from tarvel-run's on Linux";
        EXPECT_EQ(errorsFile, readFile(onLinux / "OUT.dat.hat")) << "the error file differs from tarvel-run's on Linux";
    }
}

TEST_F(Win32DemoRun, EscTypedDuringTheRunReachesItThroughTheMessagePumpAndStopsIt)
{
    open();
    // Esc waits in the window's queue while the run asks its first question; the run
    // lets it in at its next sheet, and Stop ends the run there.
    dialogs.onAsk = [&] {
        if (dialogs.inputs.size() != 1 || !dialogs.messages.empty()) return;
        EXPECT_TRUE(driver->isEnabled("Command12"));
        PostMessageW(GetFocus() != nullptr ? GetFocus() : view->window(), WM_KEYDOWN, VK_ESCAPE, 1);
    };
    ASSERT_TRUE(driver->press("Command1"));
    const int read = model().program().state.OkunanSayisi;
    EXPECT_GE(read, 1);
    EXPECT_LT(read, 22) << "the run went on to the end of the deck";
    EXPECT_EQ(model().state(), MainWindowModel::State::Idle);
    EXPECT_FALSE(dialogs.lines.empty()) << "the deck's later questions were never asked";
    EXPECT_TRUE(IsWindow(view->window()));
}

TEST_F(Win32DemoRun, CancelOnTheAppendQuestionEndsTheProgramWithItsFilesClosed)
{
    open();
    ASSERT_TRUE(driver->press("Command1"));
    const std::string written = readFile(folder.path() / "OUT.dat");
    ASSERT_FALSE(written.empty());

    // Read again on the same data file: it is read back and the operator asked whether
    // to append; Cancel ends the program.
    dialogs.chooseFile(folder.path() / "OUT");
    dialogs.lines = {"c"};
    ASSERT_TRUE(driver->press("Command1"));
    ASSERT_FALSE(dialogs.messages.empty());
    const MessageBoxRequest& question = dialogs.messages.back();
    EXPECT_NE(question.text.find("eklensin mi?"), std::string::npos) << question.text;
    EXPECT_EQ(question.captions, (std::vector<std::string>{"&Evet", "&Hayır", "İptal"}));

    EXPECT_TRUE(model().ended());
    EXPECT_TRUE(driver->ended()) << "the window is gone";
    // Closed: Windows refuses to move a file that is still open.
    std::error_code ec;
    std::filesystem::rename(folder.path() / "OUT.dat", folder.path() / "moved.dat", ec);
    EXPECT_FALSE(ec) << ec.message();
    std::filesystem::rename(folder.path() / "OUT.dat.hat", folder.path() / "moved.hat", ec);
    EXPECT_FALSE(ec) << ec.message();
    EXPECT_EQ(readFile(folder.path() / "moved.dat"), written) << "nothing was written or cut";
}

} // namespace
} // namespace tarvel::test
