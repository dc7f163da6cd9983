#pragma once
// The Win32 view on a fresh copy of the demo program folder, its boxes answered by
// AnswersFileDialogs and its controls worked by a Win32Driver. Every error a window
// callback caught fails the test.
#include "answers_file_dialogs.h"
#include "support/files.h"
#include "support/temp_folder.h"
#include "win32/dpi.h"
#include "win32/main_window.h"
#include "win32_driver.h"
#include "window/standard_link_factory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <windows.h>

#include <commctrl.h>

namespace tarvel::test {

// The lines of a text with CR LF line ends, without them.
inline std::vector<std::string> crlfLines(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

inline std::filesystem::path sourceFolder()
{
    const char* source = std::getenv("TARVEL_SOURCE_DIR");
    return source != nullptr ? std::filesystem::path(source) : std::filesystem::current_path();
}

class Win32ViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // As the program does before its first window.
        win32::declareDpiAwareness();
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
    }

    void SetUp() override
    {
        ASSERT_FALSE(folder.path().empty());
        // The demo folder is flat: its files one by one (a whole-folder copy into the
        // existing folder is refused by MinGW's library).
        for (const auto& entry : std::filesystem::directory_iterator(sourceFolder() / "examples" / "demo"))
            if (entry.is_regular_file())
                std::filesystem::copy_file(entry.path(), folder.path() / entry.path().filename());
    }

    void TearDown() override
    {
        driver.reset();
        view.reset();
        // Whatever the windows left in the queue goes with them.
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
        EXPECT_TRUE(errors.empty()) << "a window callback failed: " << errors.front();
    }

    // The window made, started and shown on the folder as it stands.
    win32::MainWindowView& open(ReaderLinkFactory makeLink = standardReaderLinkFactory(false))
    {
        view = std::make_unique<win32::MainWindowView>(folder.path(), dialogs, std::move(makeLink),
                                                       [this](const std::string& what) { errors.push_back(what); });
        view->start();
        view->show();
        driver = std::make_unique<Win32Driver>(*view);
        driver->settle();
        return *view;
    }

    MainWindowModel& model() { return view->model(); }

    // A rectangle in twips as the view can show it: each part rounded to its pixels.
    TwipsRect shown(const TwipsRect& r) const
    {
        const int dpi = view->dpi();
        auto round = [dpi](int twips) { return win32::pixelsToTwips(win32::twipsToPixels(twips, dpi), dpi); };
        return {round(r.left), round(r.top), round(r.width), round(r.height)};
    }

    TempFolder folder;
    AnswersFileDialogs dialogs;
    std::vector<std::string> errors;
    std::unique_ptr<win32::MainWindowView> view;
    std::unique_ptr<Win32Driver> driver;
};

} // namespace tarvel::test

namespace tarvel {
// How a failed comparison shows a rectangle.
inline std::ostream& operator<<(std::ostream& out, const TwipsRect& r)
{
    return out << '{' << r.left << ", " << r.top << ", " << r.width << " x " << r.height << '}';
}
} // namespace tarvel
