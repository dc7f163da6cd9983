// The window's levels command: the page of the capture beside the data file of the last
// Read is written and handed to the browser through the dialogs; what stands in the way
// is said in a message box.
#include "support/capture_maker.h"
#include "support/files.h"
#include "support/silent_view.h"
#include "support/temp_folder.h"
#include "window/dialogs.h"
#include "window/window_model.h"
#include "window/window_view.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tarvel;

// Notes every box shown and every file opened; the browser starts or not as told.
class ScriptedDialogs : public Dialogs {
public:
    Answer message(const MessageBoxRequest& request) override
    {
        messages.push_back(request.text);
        return Answer::Ok;
    }
    std::optional<std::string> inputBox(const InputBoxRequest&) override { return std::nullopt; }
    std::optional<fs::path> chooseOpenFile(const OpenFileRequest&) override { return std::nullopt; }
    bool openInBrowser(const fs::path& file) override
    {
        opened.push_back(file);
        return browserStarts;
    }
    std::vector<std::string> messages;
    std::vector<fs::path> opened;
    bool browserStarts = true;
};

const char* const kLayout = "06=48=5==*==\r\n01=03=01=05=0=Y=ABCDE=X=CEVAP==\r\n";

TEST(LevelsWindowCommand, WritesThePageOfTheDataFilesCaptureAndOpensItInTheBrowser)
{
    test::TempFolder tmp;
    const fs::path folder = tmp.path();
    test::writeFile(folder / "EXAM.fmt", kLayout);
    {
        test::CaptureMaker maker(folder / "EXAM.dat.cap", test::usbHead(6));
        maker.add(test::usbSheet({"C....", ".5", "..96"}, 6));
    }
    test::SilentView view;
    ScriptedDialogs dialogs;
    MainWindowModel model(folder, view, dialogs, nullptr);
    model.startUp();
    model.textChanged("Combo1", "EXAM");
    dialogs.messages.clear();

    // Before any Read there is no data file to take the capture of.
    model.levelsPageCommand();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find("Önce bir veri dosyası okuyun"), std::string::npos);
    EXPECT_TRUE(dialogs.opened.empty());

    dialogs.messages.clear();
    model.program().state.DosyaAdi = folder / "EXAM.dat";
    model.press("LevelsButton"); // the window's button for the command
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0];
    ASSERT_EQ(dialogs.opened.size(), 1u);
    EXPECT_EQ(dialogs.opened[0], folder / "EXAM.dat.cap.html");
    EXPECT_EQ(test::readFile(dialogs.opened[0]).rfind("<!DOCTYPE html>", 0), 0u);

    // A browser that does not start, and a data file read without a capture.
    dialogs.browserStarts = false;
    model.levelsPageCommand();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find("tarayıcıda açılamadı"), std::string::npos);
    dialogs.messages.clear();
    model.program().state.DosyaAdi = folder / "OTHER.dat";
    model.levelsPageCommand();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find("okuma kaydı yok"), std::string::npos);
    EXPECT_EQ(dialogs.opened.size(), 2u);
}

} // namespace
