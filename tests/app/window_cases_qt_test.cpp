// The shared window cases against the Qt window, worked by Qt's own events.
#include "qt_window_driver.h"
#include "support/temp_folder.h"
#include "window/window_cases.h"

#include <QApplication>

namespace tarvel::test {
namespace {

class QtWindowCases : public ::testing::TestWithParam<size_t> {
protected:
    // Deleting the window and then processing events runs its deferred deletions before the folder
    // and the next case.
    void TearDown() override
    {
        window.reset();
        QApplication::processEvents();
    }
    TempFolder folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;
};

TEST_P(QtWindowCases, Run)
{
    const WindowCase& c = windowCases()[GetParam()];
    // The case chooses the reader link, built on this test's own folder.
    const ReaderLinkFactory makeLink = caseReaderLink(c, folder.path());
    window = std::make_unique<MainWindow>(folder.path(), makeLink, nullptr, &dialogs);
    window->show();
    QApplication::setActiveWindow(window.get());
    QtWindowDriver driver(*window);
    c.run(driver, dialogs);
    if (c.demo) leaveDemoFolder();
}

// One test runs for each case index, named by windowCaseName.
INSTANTIATE_TEST_SUITE_P(Qt, QtWindowCases, ::testing::Range<size_t>(0, windowCases().size()), windowCaseName);

} // namespace
} // namespace tarvel::test
