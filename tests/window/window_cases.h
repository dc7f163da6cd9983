#pragma once
// Window cases written once against WindowDriver, so that every view runs the same
// table: the model with a recording view here, the Qt window in tests/app, the Win32
// window under Wine. Each case gets a window freshly started on an empty program folder
// whose questions the scripted dialogs answer.
#include "support/scripted_dialogs.h"
#include "window/window_driver.h"
#include "window/window_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tarvel::test {

struct WindowCase {
    const char* name;
    void (*run)(WindowDriver& w, ScriptedDialogs& dialogs);
};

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
    EXPECT_EQ(w.rect("Frame4").left / kTwipsPerPixel, 360 / kTwipsPerPixel);
    EXPECT_EQ(enabling(w), kSettings);
    EXPECT_FALSE(w.press("Command1")) << "Read refuses while the panel is open";
    EXPECT_FALSE(w.press("Command2")) << "and so does exit";
    ASSERT_TRUE(w.press("Command4"));
    EXPECT_FALSE(w.isVisible("Frame4"));
    EXPECT_EQ(enabling(w), kIdle);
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
        SCOPED_TRACE(std::string(c.name));
        const TwipsRect r = w.rect(c.name);
        EXPECT_EQ(twipsToPx(r.left), twipsToPx(c.rect.left));
        EXPECT_EQ(twipsToPx(r.top), twipsToPx(c.rect.top));
        EXPECT_EQ(twipsToPx(r.width), twipsToPx(c.rect.width));
        EXPECT_EQ(twipsToPx(r.height), twipsToPx(c.rect.height));
    }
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
