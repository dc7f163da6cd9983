// The shared window cases against the Win32 window, worked by Windows messages.
#include "support/temp_folder.h"
#include "win32/dpi.h"
#include "win32/main_window.h"
#include "win32_driver.h"
#include "window/window_cases.h"

#include <windows.h>

#include <commctrl.h>

namespace tarvel::test {
namespace {

// Runs each shared window case once; the parameter is the case's index in windowCases().
class Win32WindowCases : public ::testing::TestWithParam<size_t> {
protected:
    // Runs once before any case: the DPI awareness is declared and the common control classes are
    // registered before any window is made.
    static void SetUpTestSuite()
    {
        win32::declareDpiAwareness();
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
    }
    // The view is destroyed first, then whatever messages its windows left queued are drained so
    // that none reaches the next case.
    void TearDown() override
    {
        view.reset();
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
        // The streamed message, and errors.front() in it, is only evaluated when the expectation
        // fails, so front() is only read from a list that is not empty.
        EXPECT_TRUE(errors.empty()) << "a window callback failed: " << errors.front();
    }
    TempFolder folder;
    ScriptedDialogs dialogs;
    std::vector<std::string> errors;
    std::unique_ptr<win32::MainWindowView> view;
};

TEST_P(Win32WindowCases, Run)
{
    const WindowCase& c = windowCases()[GetParam()];
    const ReaderLinkFactory makeLink = caseReaderLink(c, folder.path());
    // A failing window callback is recorded here for TearDown to report.
    view = std::make_unique<win32::MainWindowView>(folder.path(), dialogs, makeLink,
                                                   [this](const std::string& what) { errors.push_back(what); });
    view->start();
    view->show();
    Win32Driver driver(*view);
    driver.settle();
    c.run(driver, dialogs);
    if (c.demo) leaveDemoFolder();
}

INSTANTIATE_TEST_SUITE_P(Win32, Win32WindowCases, ::testing::Range<size_t>(0, windowCases().size()), windowCaseName);

} // namespace
} // namespace tarvel::test
