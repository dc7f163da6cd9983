// The operator's view of a run in the window model: this run's numbers while it goes
// on, the summary after it, the captions of the numbers and of the shown record, the
// replay from the window, Tab inside the settings panel, and the contrast of every text
// the window shows.
#include "model_window.h"

#include "common/cp1254.h"
#include "edition.h"
#include "support/capture_maker.h"
#include "window/contrast.h"

#include <set>

namespace tarvel::test {
namespace {

// One field: rows 2..2, columns 3..6, one answer letter of ABCD, named AD.
const char* const kLayout =
    "10=48=12= =*= =\r\n"
    "02=02=03=06=0=Y=ABCD=C1=AD=\r\n";

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        out.push_back(text.substr(start, nl - start));
    out.push_back(text.substr(start));
    return out;
}

class RunStatusTest : public ModelWindowTest {};

TEST_F(RunStatusTest, NumbersPerSheetThenTheSummaryUntilTheNextRead)
{
    writeFile(folder / "TEST.fmt", kLayout);
    sheets = {{"B"}, {"D"}, {"A"}};
    MainWindowModel& m = open();
    ASSERT_TRUE(driver->type("Combo1", "TEST"));
    driver->focus("Text13");
    ASSERT_TRUE(driver->type("Text13", "2"));
    driver->focus("Combo1"); // leaving the stop-after box applies it
    dialogs.chooseFile(folder / "out");
    std::vector<std::string> shown;
    view.onPump = [&] {
        const std::string& now = view.at("RunStatus").text;
        if (!now.empty() && (shown.empty() || shown.back() != now)) shown.push_back(now);
    };
    ASSERT_TRUE(driver->press("Command1"));
    // The sheet before each pump is counted in the status line.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].substr(0, shown[0].find("  |")),
              "Bu okuma: beslenen 1, kaydedilen 1, hatalı 0, kaydı olmayan 0");
    EXPECT_TRUE(shown[0].ends_with("sınır için sayılan: 1 / 2")) << shown[0];
    const std::vector<std::string> summary = lines(view.at("RunStatus").text);
    ASSERT_GE(summary.size(), 4u);
    EXPECT_EQ(summary[0], "Okuma durdu: kağıt sayısı sınıra ulaştı.");
    EXPECT_EQ(summary[1], "Beslenen kağıt: 2, kaydedilen: 2, hatalı: 0, kaydı olmayan: 0");
    EXPECT_EQ(summary.back(), "Yeniden okutulacak kağıt yok.");
    // It stays, in the window's language, until the next Read.
    m.program().settings.Lisan = 1;
    m.Lisan_Uygula();
    EXPECT_EQ(lines(view.at("RunStatus").text)[0], "Reading stopped: the sheet limit was reached.");
    dialogs.chooseFile(std::nullopt);
    ASSERT_TRUE(driver->press("Command1"));
    EXPECT_EQ(view.at("RunStatus").text, "");
}

TEST_F(RunStatusTest, NumbersAndTheShownRecordSayWhatTheyAreAfterSwitchingFiles)
{
    writeFile(folder / "TEST.fmt", kLayout);
    writeFile(folder / "old.dat", "A\r\nB\r\nC\r\n");
    sheets = {{"D"}};
    MainWindowModel& m = open();
    ASSERT_TRUE(driver->type("Combo1", "TEST"));
    dialogs.chooseFile(folder / "old.dat");
    dialogs.answer(Answer::Yes); // continue the file of three sheets
    ASSERT_TRUE(driver->press("Command1"));
    EXPECT_EQ(view.at("Label14").text, "Dosyada: 3");
    EXPECT_EQ(view.at("RecordSource").text, "Son kayıt: old.dat");

    // A new file: nothing in it yet, while the panels keep the old file's record and
    // say so.
    dialogs.chooseFile(folder / "new.dat");
    ASSERT_TRUE(driver->press("Command1"));
    EXPECT_EQ(view.at("Label14").text, "Dosyada: 0");
    EXPECT_EQ(view.at("RecordSource").text, "Son kayıt: old.dat");
    EXPECT_TRUE(view.at("Label13").text.ends_with("new.dat"));
    m.program().settings.Lisan = 1;
    m.Lisan_Uygula();
    EXPECT_EQ(view.at("Label14").text, "In file: 0");
    EXPECT_EQ(view.at("RecordSource").text, "Last record from old.dat");
    EXPECT_EQ(view.at("CountsNote").text, "Sheet count: records in the data file.");

    // With a second tray the error counter shows, and its note says since when it counts.
    m.program().settings.Lisan = 0;
    m.program().settings.CiftCikisTepsisi = 1;
    m.Lisan_Uygula();
    dialogs.chooseFile(folder / "third.dat");
    ASSERT_TRUE(driver->press("Command1"));
    EXPECT_TRUE(view.at("Label2(3)").visible);
    EXPECT_EQ(view.at("CountsNote").text,
              "Kağıt Sayısı: veri dosyasındaki kayıtlar. Hatalı Sayısı: program açıldığından beri.");
}

TEST_F(RunStatusTest, ReplayFromTheWindowMarksTheRecordingsQuestions)
{
    writeFile(folder / "TEST.fmt", kLayout);
    MainWindowModel& m = open();
    ASSERT_TRUE(driver->type("Combo1", "TEST"));
    // A capture that is not one: its message comes marked, the window idle again.
    writeFile(folder / "batch.cap", "not a capture");
    dialogs.chooseFile(folder / "batch.cap");
    std::string bannerDuringRun;
    view.onPump = [&] { bannerDuringRun = view.at("RunStatus").text; };
    ASSERT_TRUE(driver->press("ReplayButton"));
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].filters[0].patterns, "*.cap");
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.messages[0].text.starts_with("(Okuma kaydından)\n")) << dialogs.messages[0].text;
    EXPECT_EQ(m.state(), MainWindowModel::State::Idle);
    EXPECT_FALSE(view.at("Form1").text.ends_with("batch.cap")) << "the replay was for one Read";
    EXPECT_EQ(view.at("RunStatus").text, "");
    // Cancel in the chooser reads nothing.
    dialogs.chooseFile(std::nullopt);
    ASSERT_TRUE(driver->press("ReplayButton"));
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(RunStatusTest, ReplayFromTheWindowReadsTheCaptureUnderItsBanner)
{
    writeFile(folder / "TEST.fmt", kLayout);
    {
        CaptureMaker capture(folder / "batch.cap", usbHead(10));
        capture.add(usbSheet({"", "...Z"}, 10, 10)); // AD marked B
    }
    MainWindowModel& m = open();
    ASSERT_TRUE(driver->type("Combo1", "TEST"));
    dialogs.chooseFile(folder / "batch.cap");
    dialogs.chooseFile(folder / "again");
    dialogs.answer(Answer::No); // the capture's end, as an empty hopper
    std::string banner;
    view.onPump = [&] {
        if (banner.empty()) banner = lines(view.at("RunStatus").text)[0];
    };
    ASSERT_TRUE(driver->press("ReplayButton"));
    EXPECT_TRUE(dialogs.unexpected.empty());
    EXPECT_EQ(fileLines(folder / "again.dat"), std::vector<std::string>{" B  "});
    EXPECT_EQ(banner, "OKUMA KAYDINDAN OKUNUYOR: batch.cap");
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.messages.back().text.starts_with("(Okuma kaydından)\n")) << dialogs.messages.back().text;
    const std::vector<std::string> summary = lines(view.at("RunStatus").text);
    EXPECT_EQ(summary[0], "Okuma bitti: tepside kağıt kalmadı. (Tepsi Boş)");
    EXPECT_EQ(m.state(), MainWindowModel::State::Idle);
}

TEST_F(RunStatusTest, ReplayBannerAndTitleInTheWindowsLanguage)
{
    MainWindowModel& m = open();
    m.setReplay(folder / "batch.cap");
    EXPECT_TRUE(view.at("Form1").text.ends_with(" — okuma kaydından: batch.cap"));
    m.program().settings.Lisan = 1;
    m.Lisan_Uygula();
    EXPECT_TRUE(view.at("Form1").text.ends_with(" — from the capture: batch.cap"));
}

TEST_F(RunStatusTest, TabGoesRoundTheOpenSettingsPanel)
{
    open();
    EXPECT_FALSE(model->keyDown("Combo1", kKeyTab, {})) << "a shut panel leaves Tab to the view";
    ASSERT_TRUE(driver->press("Command3"));
    view.focused = "Command4";
    std::vector<std::string> round;
    do {
        ASSERT_TRUE(model->keyDown(view.focused, kKeyTab, {}));
        round.push_back(view.focused);
    } while (view.focused != "Command4" && round.size() < 40);
    ASSERT_EQ(view.focused, "Command4") << "Tab comes round";
    const std::set<std::string> stops(round.begin(), round.end());
    EXPECT_EQ(stops.size(), round.size()) << "each stop once in a round";
    for (const std::string& s : stops) {
        SCOPED_TRACE(s);
        const ControlRow* c = findControl(mainWindowTable(), s);
        ASSERT_NE(c, nullptr);
        EXPECT_NE(c->parent, "") << "inside the panel";
        EXPECT_TRUE(view.at(s).visible);
        EXPECT_TRUE(view.at(s).enabled);
    }
    EXPECT_FALSE(stops.contains("Text13")) << "never the stop-after box under the panel";
    EXPECT_FALSE(stops.contains("Text3")) << "the density cap is off until its box is ticked";
    EXPECT_TRUE(stops.contains("Command4") && stops.contains("Text1") && stops.contains("Check9"));
    // One stop per option group: the selected option.
    EXPECT_EQ(stops.count("Option1(0)") + stops.count("Option1(1)") + stops.count("Option1(2)") +
                  stops.count("Option1(3)"),
              1u);
    // Shift+Tab goes back the same way.
    const std::string here = view.focused;
    ASSERT_TRUE(model->keyDown(here, kKeyTab, {}));
    ASSERT_TRUE(model->keyDown(view.focused, kKeyTab, {true, false, false}));
    EXPECT_EQ(view.focused, here);
}

// The colours a control's text is shown in: its own, else its frame's, else the
// system's black on white for a box, or the window's for anything else.
std::pair<Rgb, Rgb> shownColours(const RecordingView& view, std::string_view name)
{
    std::optional<Rgb> background, text;
    for (std::string_view c = name; !c.empty();) {
        const RecordingView::Shown& s = view.at(c);
        if (!background && s.background) background = s.background;
        if (!text && s.foreground) text = s.foreground;
        const ControlRow* desc = findControl(mainWindowTable(), c);
        if (desc == nullptr) break;
        if (!background && (desc->kind == ControlKind::TextBox || desc->kind == ControlKind::Combo ||
                            desc->kind == ControlKind::DropDownList || desc->kind == ControlKind::TextArea))
            background = kWhite;
        c = desc->parent;
    }
    return {background.value_or(*view.at("Form1").background), text.value_or(kBlack)};
}

TEST_F(RunStatusTest, EveryTextIsReadableEnabledAndDisabledInBothMakersColours)
{
    for (const char* maker : {" 0 ", " 1 "}) {
        SCOPED_TRACE(std::string("maker line ") + maker);
        std::string ini;
        for (int line = 1; line <= 32; ++line) ini += (line == 18 ? std::string(maker) : std::string()) + "\r\n";
        writeFile(folder / "sekonic.ini", ini);
        model.reset();
        view = RecordingView();
        open();
        for (const ControlRow& c : mainWindowTable().controls) {
            if (c.kind == ControlKind::Picture || c.kind == ControlKind::Line || c.kind == ControlKind::Browser ||
                c.kind == ControlKind::ListBox ||
                (c.has(kHidden) && c.parent.empty() && c.name != "Frame4" && c.name != "Label2(2)" &&
                 c.name != "Label2(3)"))
                continue;
            SCOPED_TRACE(std::string(c.name));
            const auto [background, text] = shownColours(view, c.name);
            EXPECT_GE(contrastRatio(background, text), kEnabledContrast);
            EXPECT_GE(contrastRatio(background, disabledTextColour(background, text)), kDisabledContrast);
        }
    }
}

} // namespace
} // namespace tarvel::test
