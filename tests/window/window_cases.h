#pragma once
// Window cases written once against WindowDriver, so that every view runs the same
// table: the model with a recording view here, the Qt window in tests/app, the Win32
// window under Wine. Each case gets a window freshly started on an empty program folder
// whose questions the scripted dialogs answer.
#include "support/capture_maker.h"
#include "support/env.h"
#include "support/scripted_dialogs.h"
#include "support/stub_link.h"
#include "window/standard_link_factory.h"
#include "window/window_driver.h"
#include "window/window_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace tarvel::test {

struct WindowCase {
    const char* name;
    void (*run)(WindowDriver& w, ScriptedDialogs& dialogs);
    // The window starts on a copy of the demo program folder, reading from the simulated
    // USB library that delivers the demo deck (useDemoFolder), instead of an empty
    // folder and a stub reader.
    bool demo = false;
};

// The demo program folder's files copied into folder (one by one: MinGW's library
// refuses a whole-folder copy into a folder that exists), and the simulated library
// told to deliver its deck. leaveDemoFolder undoes the latter.
inline void useDemoFolder(const std::filesystem::path& folder)
{
    const char* source = std::getenv("TARVEL_SOURCE_DIR");
    const std::filesystem::path demo = std::filesystem::path(source != nullptr ? source : ".") / "examples" / "demo";
    for (const auto& entry : std::filesystem::directory_iterator(demo))
        if (entry.is_regular_file())
            std::filesystem::copy_file(entry.path(), folder / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    setEnv("OMRAPI_SIM_DECK", (folder / "sinav.deck").string());
}

inline void leaveDemoFolder() { unsetEnv("OMRAPI_SIM_DECK"); }

// The reader link a case's window is made with: the stub reader on the empty folder, or
// on the demo folder (copied in here) the standard link to the simulated library.
inline ReaderLinkFactory caseReaderLink(const WindowCase& c, const std::filesystem::path& folder)
{
    if (!c.demo)
        return [](Program& p, Operator&) { return std::unique_ptr<ReaderLink>(std::make_unique<StubLink>(p)); };
    useDemoFolder(folder);
    return standardReaderLinkFactory(false);
}

namespace window_cases {

inline void writeWindowCaseFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string windowCaseFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using V = std::vector<bool>;

inline V enabling(const WindowDriver& w)
{
    V out;
    for (const char* c : {"Command1", "Command12", "Command3", "Command2", "Command5", "Combo1"})
        out.push_back(w.isEnabled(c));
    return out;
}

inline const V kIdle{true, false, true, true, true, true};
inline const V kSettings{false, false, false, false, false, false};

inline void idleWindow(WindowDriver& w, ScriptedDialogs&)
{
    EXPECT_EQ(enabling(w), kIdle);
    EXPECT_TRUE(w.isEnabled("Command13"));
    EXPECT_TRUE(w.isEnabled("Text13"));
    EXPECT_EQ(w.text("Text13"), "0");
    EXPECT_EQ(w.text("Label2(0)"), "0");
    EXPECT_FALSE(w.isVisible("Frame4"));
    EXPECT_FALSE(w.isVisible("Label2(3)"));
    EXPECT_EQ(w.text("Command1"), "&Oku");
    // Stop refuses while idle, and Esc with it.
    EXPECT_FALSE(w.press("Command12"));
    w.focus("Combo1");
    w.key(kKeyEscape);
    EXPECT_FALSE(w.ended());
    EXPECT_EQ(enabling(w), kIdle);
}

inline void settingsPanelOpensAndOkCloses(WindowDriver& w, ScriptedDialogs&)
{
    ASSERT_TRUE(w.press("Command3"));
    EXPECT_TRUE(w.isVisible("Frame4"));
    EXPECT_EQ(w.pixels("Frame4").left, twipsToPxAt(360, w.dpi()));
    EXPECT_EQ(enabling(w), kSettings);
    EXPECT_FALSE(w.press("Command1")) << "Read refuses while the panel is open";
    EXPECT_FALSE(w.press("Command2")) << "and so does exit";
    // Replay and the levels page are runs of their own: off with Read, and shown so.
    for (const char* c : {"ReplayButton", "LevelsButton"}) {
        SCOPED_TRACE(c);
        EXPECT_FALSE(w.isEnabled(c));
        EXPECT_FALSE(w.press(c));
    }
    ASSERT_TRUE(w.press("Command4"));
    EXPECT_FALSE(w.isVisible("Frame4"));
    EXPECT_EQ(enabling(w), kIdle);
    EXPECT_TRUE(w.isEnabled("ReplayButton"));
    EXPECT_TRUE(w.isEnabled("LevelsButton"));
    EXPECT_FALSE(w.press("Option2(4)")) << "the hidden panel's controls refuse";
}

inline void csvLocksTheSeparator(WindowDriver& w, ScriptedDialogs&)
{
    ASSERT_TRUE(w.press("Command3"));
    EXPECT_FALSE(w.isEnabled("Text3")) << "the density cap waits for its box";
    ASSERT_TRUE(w.press("Check1"));
    EXPECT_TRUE(w.isEnabled("Text3"));
    ASSERT_TRUE(w.type("Text1", "CsV"));
    EXPECT_TRUE(w.isChecked("Check9"));
    EXPECT_FALSE(w.isEnabled("Check9"));
    EXPECT_EQ(w.text("Text10"), ";");
    EXPECT_FALSE(w.isEnabled("Text10"));
    EXPECT_FALSE(w.press("Check9")) << "locked";
    ASSERT_TRUE(w.type("Text1", "txtx"));
    EXPECT_EQ(w.text("Text1"), "txt") << "three characters at most";
    EXPECT_TRUE(w.isEnabled("Check9"));
    EXPECT_TRUE(w.isEnabled("Text10"));
    EXPECT_EQ(w.text("Text10"), ";") << "the separator stays";
}

inline void doubleSidedPaperFollowsTheMachine(WindowDriver& w, ScriptedDialogs&)
{
    ASSERT_TRUE(w.press("Command3"));
    EXPECT_FALSE(w.isVisible("Frame6"));
    EXPECT_FALSE(w.press("Option2(6)")) << "hidden with its frame";
    ASSERT_TRUE(w.press("Option2(4)"));
    EXPECT_TRUE(w.isChecked("Option2(4)"));
    EXPECT_FALSE(w.isChecked("Option2(5)"));
    EXPECT_TRUE(w.isVisible("Frame6"));
    ASSERT_TRUE(w.press("Option2(6)"));
    ASSERT_TRUE(w.press("Option2(5)"));
    EXPECT_FALSE(w.isVisible("Frame6"));
    ASSERT_TRUE(w.press("Command4"));
    ASSERT_TRUE(w.press("Command3"));
    EXPECT_TRUE(w.isChecked("Option2(7)")) << "no double-sided paper without the machine";
}

inline void languageButtonTurnsTheCaptions(WindowDriver& w, ScriptedDialogs&)
{
    ASSERT_TRUE(w.press("Command13"));
    EXPECT_EQ(w.text("Command1"), "&Read");
    EXPECT_EQ(w.text("Frame4"), "Settings");
    EXPECT_EQ(w.text("Command13"), "&Türkçe");
    EXPECT_TRUE(w.isChecked("Option4(1)"));
    EXPECT_TRUE(w.isVisible("Frame4")) << "the panel opens to confirm";
    ASSERT_TRUE(w.press("Command4"));
    ASSERT_TRUE(w.press("Command13"));
    EXPECT_EQ(w.text("Command1"), "&Oku");
    EXPECT_EQ(w.text("Label5"), "Form Dosyası");
}

inline void enterStartsRead(WindowDriver& w, ScriptedDialogs& dialogs)
{
    ASSERT_TRUE(w.type("Combo1", "nothing"));
    w.focus("Combo1");
    w.key(kKeyEnter);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The layout named, with the folder it was looked for in, then Read's own words.
    const std::string& text = dialogs.messages[0].text;
    EXPECT_EQ(text.rfind("Form dosyası nothing.fmt program klasöründe bulunamadı: ", 0), 0u) << text;
    const std::string tail = "\nDosya bulunamadı. Lütfen başka dosya ismi girin ya da yeni form hazırlayınız.";
    EXPECT_TRUE(text.size() > tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0) << text;
    EXPECT_EQ(enabling(w), kIdle);
}

inline void controlsStandWhereTheTableSays(WindowDriver& w, ScriptedDialogs&)
{
    for (const ControlRow& c : mainWindowTable().controls) {
        // The panel is moved when opened; hidden working storage has no place to check.
        if (c.name == "Frame4" || c.has(kHidden) || c.kind == ControlKind::Browser) continue;
        SCOPED_TRACE(std::string(c.name) + " at DPI " + std::to_string(w.dpi()));
        const PixelRect r = w.pixels(c.name);
        const PixelRect want = pixelRect(c.rect, w.dpi());
        EXPECT_EQ(r.left, want.left);
        EXPECT_EQ(r.top, want.top);
        EXPECT_EQ(r.width, want.width);
        EXPECT_EQ(r.height, want.height);
    }
}

inline bool takesTheFocus(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::Option:
    case ControlKind::TextBox:
    case ControlKind::TextArea:
    case ControlKind::Combo:
    case ControlKind::DropDownList: return true;
    default: return false;
    }
}

inline bool insidePanel(const ControlRow& c)
{
    for (const ControlRow* p = &c; p != nullptr; p = findControl(mainWindowTable(), p->parent))
        if (p->name == "Frame4") return true;
    return false;
}

// The controls an operator can give the focus to now: shown and enabled, inside the
// settings panel while it is open, inside the narrowed window while it is shut.
inline std::vector<std::string> focusStops(const WindowDriver& w, bool panelOpen)
{
    std::vector<std::string> stops;
    for (const ControlRow& c : mainWindowTable().controls) {
        if (!takesTheFocus(c.kind) || insidePanel(c) != panelOpen) continue;
        if (c.parent.empty() && c.rect.left >= activeWindowWidth()) continue;
        if (w.isVisible(c.name) && w.isEnabled(c.name)) stops.emplace_back(c.name);
    }
    return stops;
}

// The focus moved to each control in turn shows on it, in the window and in the open
// settings panel.
inline void focusIsVisibleOnEveryControl(WindowDriver& w, ScriptedDialogs&)
{
    for (const bool panelOpen : {false, true}) {
        if (panelOpen) {
            // Clicked as the mouse does, which takes the focus from the stop-after box first.
            w.focus("Command3");
            ASSERT_TRUE(w.press("Command3"));
        }
        std::vector<std::string> stops = focusStops(w, panelOpen);
        ASSERT_GE(stops.size(), panelOpen ? 20u : 8u);
        // The stop-after box alone at the end: leaving it runs the settings' OK, which
        // gives the focus to the layout list.
        const auto stopAfter = std::find(stops.begin(), stops.end(), "Text13");
        const bool withStopAfter = stopAfter != stops.end();
        if (withStopAfter) stops.erase(stopAfter);
        // Each control takes the focus from another one; the second time round, from the
        // picture it was left with, so a mark left behind shows.
        w.focus(stops[1]);
        for (const char* round : {"", " again"})
            for (const std::string& c : stops) EXPECT_TRUE(w.focusIsVisible(c)) << c << round;
        if (withStopAfter) {
            EXPECT_TRUE(w.focusIsVisible("Text13"));
        }
        if (panelOpen) {
            EXPECT_TRUE(w.isVisible("Frame4")) << "the focus moves never closed the panel";
        }
    }
}

// Tab and Shift+Tab in the open settings panel go round its own controls, each once,
// and never leave it; Shift+Tab retraces Tab's way.
inline void tabGoesRoundTheSettingsPanel(WindowDriver& w, ScriptedDialogs&)
{
    w.focus("Command3");
    ASSERT_TRUE(w.press("Command3"));
    w.focus("Command4");
    ASSERT_EQ(w.focused(), "Command4");
    std::vector<std::string> round;
    for (int i = 0; i < 60 && (round.empty() || round.back() != "Command4"); ++i) {
        w.key(kKeyTab);
        round.push_back(w.focused());
        const ControlRow* c = findControl(mainWindowTable(), round.back());
        ASSERT_NE(c, nullptr) << "the focus left the window's controls after " << round.size() << " Tabs";
        ASSERT_TRUE(insidePanel(*c)) << round.back();
        EXPECT_TRUE(w.isVisible(round.back()) && w.isEnabled(round.back())) << round.back();
    }
    ASSERT_EQ(round.back(), "Command4") << "Tab comes round to OK";
    std::vector<std::string> sorted = round;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "each stop once in a round";
    EXPECT_GE(round.size(), 20u);
    for (const char* stop : {"Text1", "Check9", "Option4(0)"})
        EXPECT_NE(std::find(round.begin(), round.end(), stop), round.end()) << stop;
    EXPECT_EQ(std::find(round.begin(), round.end(), "Text3"), round.end()) << "off until its box is ticked";

    for (size_t i = round.size() - 1; i-- > 0;) {
        w.key(kKeyTab, false, true);
        EXPECT_EQ(w.focused(), round[i]);
    }
    w.key(kKeyTab, false, true);
    EXPECT_EQ(w.focused(), "Command4") << "and round again";
    EXPECT_TRUE(w.isVisible("Frame4")) << "Tab never closes the panel";
}

// The demo deck read through Read: the summary at the run's end counts the sheets that
// got no record and names each with what the reader said, so that the operator knows
// which to feed again; after the language button it says so in English.
inline void demoDeckSummaryNamesTheSheetsWithoutARecord(WindowDriver& w, ScriptedDialogs& dialogs)
{
    ASSERT_EQ(w.text("Combo1"), "SINAV");
    dialogs.chooseFile(w.folder() / "OUT");
    // The session's fixed value, the counter's start, then the deck's two questions:
    // go on after the open cover, and stop at the empty hopper.
    dialogs.type("2026-BAHAR");
    dialogs.type("1");
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::No);
    ASSERT_TRUE(w.press("Command1"));
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_TRUE(dialogs.unexpected.empty());
    EXPECT_EQ(w.text("Label2(0)"), "18");

    std::vector<std::string> summary;
    std::istringstream lines(w.text("RunStatus"));
    for (std::string line; std::getline(lines, line);) summary.push_back(line);
    ASSERT_EQ(summary.size(), 6u) << w.text("RunStatus");
    EXPECT_EQ(summary[0], "Okuma bitti: tepside kağıt kalmadı. (Tepsi Boş)");
    EXPECT_EQ(summary[1], "Beslenen kağıt: 24, kaydedilen: 18, hatalı: 4, kaydı olmayan: 2");
    EXPECT_EQ(summary[3], "Yeniden okutulacak kağıtlar:");
    EXPECT_EQ(summary[4], "  14. kağıt: Çift kağıt geçti - okuyucu geçti");
    EXPECT_EQ(summary[5], "  17. kağıt: Ana gövde : Kapak açık - \"Evet\" ile devam edildi");

    ASSERT_TRUE(w.press("Command13"));
    ASSERT_TRUE(w.press("Command4"));
    const std::string english = w.text("RunStatus");
    EXPECT_NE(english.find("Sheets fed: 24, recorded: 18, bad: 4, without a record: 2\n"), std::string::npos)
        << english;
    EXPECT_NE(english.find("Feed these sheets again:\n  sheet 14: "), std::string::npos) << english;
}

// The replay command: the capture chosen first, then Read's own steps on the layout in
// the list and a data file. While it reads, the window says so in its language and marks
// the questions as the recording's; the title is left as it was.
inline void replayReadsACaptureUnderItsBanner(WindowDriver& w, ScriptedDialogs& dialogs)
{
    const std::filesystem::path folder = w.folder();
    writeWindowCaseFile(folder / "TEST.fmt", "10=48=12= =*= =\r\n02=02=03=06=0=Y=ABCD=C1=AD=\r\n");
    {
        CaptureMaker capture(folder / "batch.cap", usbHead(10));
        capture.add(usbSheet({"", "...Z"}, 10, 10)); // AD marked B
    }
    ASSERT_TRUE(w.press("Command13"));
    ASSERT_TRUE(w.press("Command4"));
    const std::string title = w.text("Form1");
    ASSERT_TRUE(w.type("Combo1", "TEST"));
    dialogs.chooseFile(folder / "batch.cap");
    dialogs.chooseFile(folder / "again");
    dialogs.answer(Answer::No); // the capture's end, as an empty hopper
    std::vector<std::string> shownWhenAsked;
    dialogs.onAsk = [&] { shownWhenAsked.push_back(w.text("RunStatus")); };
    ASSERT_TRUE(w.press("ReplayButton"));
    dialogs.onAsk = nullptr;

    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    ASSERT_FALSE(dialogs.fileRequests[0].filters.empty());
    EXPECT_EQ(dialogs.fileRequests[0].filters[0].patterns, "*.cap") << "the capture first";
    EXPECT_EQ(windowCaseFile(folder / "again.dat"), " B  \r\n");
    ASSERT_GE(shownWhenAsked.size(), 3u);
    EXPECT_EQ(shownWhenAsked.front(), "") << "nothing read yet while the capture is chosen";
    EXPECT_EQ(shownWhenAsked.back().substr(0, shownWhenAsked.back().find('\n')), "REPLAYING THE CAPTURE batch.cap");
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().text.rfind("(From the capture)\n", 0), 0u) << dialogs.messages.back().text;
    EXPECT_EQ(w.text("RunStatus").rfind("Reading ended: the hopper is empty.", 0), 0u) << w.text("RunStatus");
    EXPECT_EQ(w.text("Form1"), title) << "the replay was for this Read alone";
    EXPECT_TRUE(w.isEnabled("Command1"));
    EXPECT_TRUE(dialogs.allAnswered());
}

inline void exitEndsTheProgram(WindowDriver& w, ScriptedDialogs&)
{
    ASSERT_TRUE(w.type("Text13", "7"));
    ASSERT_TRUE(w.press("Command2"));
    EXPECT_TRUE(w.ended());
}

// A Read that replaces a file of two records: No to the append question is asked
// again, naming where the old file goes; the summary names it too. Then a Read on a new
// file: its count says it holds nothing, while the panels say whose record they show.
inline void replaceKeepsTheOldFileAndTheCaptionsSayWhichFile(WindowDriver& w, ScriptedDialogs& dialogs)
{
    const std::filesystem::path folder = w.folder();
    writeWindowCaseFile(folder / "L.fmt", "10=48=12= =*= =\r\n02=02=03=06=0=Y=ABCD=C1=AD=\r\n");
    writeWindowCaseFile(folder / "EXAM.dat", " A  \r\n B  \r\n");
    ASSERT_TRUE(w.type("Combo1", "L"));
    dialogs.chooseFile(folder / "EXAM.dat");
    dialogs.answer(Answer::No);
    dialogs.answer(Answer::Yes);
    ASSERT_TRUE(w.press("Command1"));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text,
              "Önceden okutulan 2 kağıt silinmeyecek; eski dosyalar şu adlarla saklanacak:\n"
              "  EXAM.dat -> EXAM.dat.1\n"
              "Yeni kağıtlar boş dosyaya yazılacak.\n"
              "Devam edilecek mi?");
    EXPECT_EQ(windowCaseFile(folder / "EXAM.dat.1"), " A  \r\n B  \r\n");
    EXPECT_EQ(windowCaseFile(folder / "EXAM.dat"), "");
    EXPECT_NE(w.text("RunStatus").find("Eski dosyalar saklandı:\n  EXAM.dat -> EXAM.dat.1"), std::string::npos)
        << w.text("RunStatus");
    EXPECT_EQ(w.text("Label14"), "Dosyada: 2");
    EXPECT_EQ(w.text("CountsNote"), "Kağıt Sayısı: veri dosyasındaki kayıtlar.");
    EXPECT_EQ(w.text("RecordSource"), "Son kayıt: EXAM.dat");

    dialogs.chooseFile(folder / "NEW.dat");
    ASSERT_TRUE(w.press("Command1"));
    EXPECT_EQ(w.text("Label14"), "Dosyada: 0");
    EXPECT_EQ(w.text("RecordSource"), "Son kayıt: EXAM.dat");
    EXPECT_EQ(w.text("RunStatus").find("Eski dosyalar"), std::string::npos) << "a summary of its own";
    EXPECT_TRUE(dialogs.allAnswered());
}

} // namespace window_cases

inline const std::vector<WindowCase>& windowCases()
{
    using namespace window_cases;
    static const std::vector<WindowCase> cases{
        {"IdleWindow", idleWindow},
        {"SettingsPanelOpensAndOkCloses", settingsPanelOpensAndOkCloses},
        {"CsvLocksTheSeparator", csvLocksTheSeparator},
        {"DoubleSidedPaperFollowsTheMachine", doubleSidedPaperFollowsTheMachine},
        {"LanguageButtonTurnsTheCaptions", languageButtonTurnsTheCaptions},
        {"EnterStartsRead", enterStartsRead},
        {"ControlsStandWhereTheTableSays", controlsStandWhereTheTableSays},
        {"ExitEndsTheProgram", exitEndsTheProgram},
        {"FocusIsVisibleOnEveryControl", focusIsVisibleOnEveryControl},
        {"TabGoesRoundTheSettingsPanel", tabGoesRoundTheSettingsPanel},
        {"DemoDeckSummaryNamesTheSheetsWithoutARecord", demoDeckSummaryNamesTheSheetsWithoutARecord, true},
        {"ReplayReadsACaptureUnderItsBanner", replayReadsACaptureUnderItsBanner},
        {"ReplaceKeepsTheOldFileAndTheCaptionsSayWhichFile", replaceKeepsTheOldFileAndTheCaptionsSayWhichFile},
    };
    return cases;
}

// gtest's name for a case of the table.
inline std::string windowCaseName(const ::testing::TestParamInfo<size_t>& info)
{
    return windowCases()[info.param].name;
}

} // namespace tarvel::test
