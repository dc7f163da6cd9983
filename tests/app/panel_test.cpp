// The settings panel: its groups and their places, the maker and double-sided rules,
// the separator, density and extension rules, the length limits and OK.
#include "app/settings_panel.h"
#include "settings/settings_file.h"
#include "window/contrast.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace tarvel {
namespace {

// Converts the form's twip figures to pixels, so geometry checks can use the same numbers as the
// layout table.
constexpr int px(int twips) { return twipsToPx(twips); }

std::vector<std::string> lines(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::string> out;
    // Splits on CRLF. A final CRLF adds no empty entry, because start jumps past the end:
    // "a\r\nb\r\n" gives {"a", "b"}, and a last line without CRLF is still kept.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

// A panel in a parent window, showing a record loaded from settings file text; OK saves
// the record to a file and shows it again, as the window does.
class PanelTest : public ::testing::Test {
protected:
    void make(std::optional<std::string> ini = std::nullopt)
    {
        // No text means no settings file, so the defaults apply. The panel is created with the
        // window as its parent, and onOk does what the window does: hide, save, then show the
        // saved record again.
        settings = loadSettingsText(ini ? std::optional<std::string_view>(*ini) : std::nullopt);
        window = std::make_unique<QWidget>();
        window->resize(900, 500);
        panel = new SettingsPanel(settings, window.get());
        panel->onOk = [this] {
            panel->setVisible(false);
            saveSettings(file(), settings);
            panel->refresh();
        };
        window->show();
        panel->open();
    }
    // The saved file sits in the temporary folder, which is removed when the fixture ends.
    std::filesystem::path file() const { return std::filesystem::path(dir.path().toStdString()) / "sekonic.ini"; }

    template <typename T = QWidget>
    T* child(const char* name) const
    {
        // Widgets are found by object name; a missing one fails the test and comes back null.
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // isVisibleTo asks about visibility relative to the panel, so a group hidden inside it counts
    // as not shown.
    bool shown(const char* name) const { return child(name)->isVisibleTo(panel); }
    void type(const char* name, const QString& text)
    {
        auto* edit = child<QLineEdit>(name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    void ok() { child<QPushButton>("Command4")->click(); }

    static std::string iniWithLine(int number, const std::string& value)
    {
        std::string ini;
        // Builds 32 CRLF lines, all empty except the 1-based line number, which holds value:
        // iniWithLine(6, "dat") puts dat at index 5, where the saved extension is read back.
        for (int line = 1; line <= 32; ++line) ini += (line == number ? value : std::string()) + "\r\n";
        return ini;
    }

    QTemporaryDir dir;
    Settings settings;
    std::unique_ptr<QWidget> window;
    SettingsPanel* panel = nullptr;
};

// The groups expected to be visible while Sekonic is the machine.
constexpr const char* kSekonicGroups[] = {"Frame2",  "Frame3",  "Frame5",  "Frame7", "Frame8",
                                          "Frame10", "Frame12", "Frame13", "Frame16"};
// The groups expected to be visible while Nanhao is the stored machine.
constexpr const char* kNanhaoGroups[] = {"Frame17", "Frame18", "Frame19", "Frame20"};

TEST_F(PanelTest, GroupsAtTheirPlaces)
{
    make();
    struct Place {
        const char* name;
        int left, top, width, height;
    } places[] = {
        {.name = "Frame4", .left = 360, .top = 240, .width = 11535, .height = 5775},
        {.name = "Frame15", .left = 120, .top = 240, .width = 3015, .height = 735},
        {.name = "Frame16", .left = 3240, .top = 240, .width = 3015, .height = 735},
        {.name = "Frame21", .left = 6360, .top = 240, .width = 3015, .height = 735},
        {.name = "Frame1", .left = 120, .top = 1080, .width = 1455, .height = 1695},
        {.name = "Frame2", .left = 1680, .top = 1080, .width = 1455, .height = 1335},
        {.name = "Frame3", .left = 3240, .top = 1080, .width = 1455, .height = 1335},
        {.name = "Frame5", .left = 4800, .top = 1080, .width = 1515, .height = 1335},
        {.name = "Frame6", .left = 6360, .top = 1080, .width = 1455, .height = 1335},
        {.name = "Frame10", .left = 7920, .top = 1080, .width = 1455, .height = 1335},
        {.name = "Frame17", .left = 10920, .top = 360, .width = 1455, .height = 1335},
        {.name = "Frame18", .left = 10920, .top = 360, .width = 1455, .height = 1335},
        {.name = "Frame19", .left = 10920, .top = 480, .width = 1455, .height = 1335},
        {.name = "Frame20", .left = 10920, .top = 480, .width = 1455, .height = 1335},
        {.name = "Frame7", .left = 2280, .top = 2520, .width = 2655, .height = 1335},
        {.name = "Frame8", .left = 5040, .top = 2520, .width = 2775, .height = 1335},
        {.name = "Frame12", .left = 7920, .top = 2520, .width = 1455, .height = 1335},
        {.name = "Command4", .left = 240, .top = 3360, .width = 1095, .height = 495},
        {.name = "Frame22", .left = 2280, .top = 3960, .width = 2655, .height = 1335},
        {.name = "Frame13", .left = 5040, .top = 3960, .width = 4335, .height = 1335},
    };
    for (const Place& p : places)
        EXPECT_EQ(child(p.name)->geometry(), QRect(px(p.left), px(p.top), px(p.width), px(p.height))) << p.name;
    EXPECT_EQ(child("Frame4")->palette().color(QPalette::Window), QColor(0, 192, 192));
    EXPECT_EQ(child("Command4")->palette().color(QPalette::Button), QColor(0, 255, 255));
    EXPECT_EQ(child("Text1")->toolTip(), "dat, txt veya csv");
    EXPECT_EQ(child<QComboBox>("Combo3")->count(), 6);
}

TEST_F(PanelTest, NoSettingsFileShowsTheDefaults)
{
    make();
    EXPECT_TRUE(child<QRadioButton>("Option1(0)")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("Option2(0)")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("Option2(3)")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("Option2(5)")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("Option2(9)")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("Option3(1)")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("Option4(0)")->isChecked());
    EXPECT_EQ(child<QLineEdit>("Text1")->text(), "dat");
    EXPECT_EQ(child<QLineEdit>("Text2")->text(), "00");
    EXPECT_EQ(child<QLineEdit>("Text9")->text(), "28");
    EXPECT_EQ(child<QLineEdit>("Text11")->text(), "1");
    EXPECT_EQ(child<QComboBox>("Combo3")->currentText(), "02");
    for (const char* g : kSekonicGroups) EXPECT_TRUE(shown(g)) << g;
    for (const char* g : kNanhaoGroups) EXPECT_FALSE(shown(g)) << g;
    EXPECT_FALSE(shown("Frame6"));
    EXPECT_FALSE(shown("Option2(8)"));
}

TEST_F(PanelTest, ExtensionCsvLocksTheSeparatorAndOtherExtensionsUnlockIt)
{
    make();
    // Mixed case still counts as csv: the box is ticked and the separator is set to ";" and
    // locked.
    type("Text1", "CsV");
    EXPECT_TRUE(child<QCheckBox>("Check9")->isChecked());
    EXPECT_FALSE(child("Check9")->isEnabled());
    EXPECT_EQ(child<QLineEdit>("Text10")->text(), ";");
    EXPECT_FALSE(child("Text10")->isEnabled());

    type("Text1", "txt");
    EXPECT_TRUE(child("Check9")->isEnabled());
    EXPECT_TRUE(child("Text10")->isEnabled());
    EXPECT_EQ(child<QLineEdit>("Text10")->text(), ";") << "the separator stays";
    ok();
    const auto saved = lines(file());
    EXPECT_EQ(saved.at(5), "txt");
    EXPECT_EQ(saved.at(23), " 1 ");
    EXPECT_EQ(saved.at(24), ";");
}

TEST_F(PanelTest, SeparatorBoxIsEnabledAfterOpeningWithDatAndTheBoxCleared)
{
    // A stored dat extension and an empty box line, so the box starts cleared and the separator
    // editable.
    make(iniWithLine(6, "dat"));
    EXPECT_FALSE(child<QCheckBox>("Check9")->isChecked());
    EXPECT_TRUE(child("Text10")->isEnabled());
    // The separator rule follows the box as it is clicked.
    child<QCheckBox>("Check9")->click();
    EXPECT_TRUE(child("Text10")->isEnabled());
    child<QCheckBox>("Check9")->click();
    EXPECT_FALSE(child("Text10")->isEnabled());
}

// The darkest pixel of a widget as drawn: its text, for a caption.
int darkest(QWidget* w)
{
    // grab renders the widget. The smallest grey value over all pixels is taken, starting at 255,
    // so a plain white image gives 255.
    const QImage image = w->grab().toImage();
    int least = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) least = std::min(least, qGray(image.pixel(x, y)));
    return least;
}

TEST_F(PanelTest, CaptionsOfBoxesTurnedOffAreGreyedAndTheLockedSeparatorReads)
{
    make();
    type("Text1", "csv");
    // "Üst Sınır" under the density rule, "Kullanılsın" under the CSV rule: drawn grey
    // like their boxes, black once the rule turns them on.
    QWidget* label7 = child("Label7");
    ASSERT_FALSE(label7->isEnabled());
    const int greyed = darkest(label7);
    // Between 60 and 160: visibly grey, yet still dark enough to read.
    EXPECT_GT(greyed, 60) << "a disabled caption is not drawn black";
    EXPECT_LT(greyed, 160) << "nor so light that it cannot be read";
    for (const char* caption : {"Label7", "Check9"}) {
        SCOPED_TRACE(caption);
        const QPalette p = child(caption)->palette();
        // Greyed, yet at 3:1 or more against the panel, as the locked box's text is
        // against its own background.
        const auto rgb = [](const QColor& c) {
            // Converts a QColor to the Rgb that contrastRatio takes.
            return Rgb{static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue())};
        };
        const QColor greyText = p.color(QPalette::Disabled, QPalette::WindowText);
        EXPECT_NE(greyText, QColor(Qt::black));
        // The panel background, 0,192,192, is the colour checked on Frame4 earlier.
        EXPECT_GE(contrastRatio(rgb(greyText), {0, 192, 192}), kDisabledContrast);
        const QPalette box = child("Text10")->palette();
        EXPECT_GE(contrastRatio(rgb(box.color(QPalette::Disabled, QPalette::Text)),
                                rgb(box.color(QPalette::Disabled, QPalette::Base))),
                  kDisabledContrast);
        EXPECT_EQ(p.color(QPalette::Active, QPalette::WindowText), QColor(Qt::black));
    }
    child<QCheckBox>("Check1")->click();
    // Once Check1 turns on the density rule, the caption is drawn near black again.
    EXPECT_LT(darkest(label7), 40);

    // The separator locked to ";" is still legible in its box.
    auto* text10 = child<QLineEdit>("Text10");
    ASSERT_FALSE(text10->isEnabled());
    const QPalette p = text10->palette();
    // The locked separator box needs a grey-level gap of over 100 between its text and its
    // background.
    EXPECT_GT(std::abs(qGray(p.color(QPalette::Disabled, QPalette::Base).rgb()) -
                       qGray(p.color(QPalette::Disabled, QPalette::Text).rgb())),
              100);
}

TEST_F(PanelTest, DensityRuleEnablesTheCap)
{
    make();
    EXPECT_FALSE(child("Text3")->isEnabled());
    EXPECT_FALSE(child("Label7")->isEnabled());
    child<QCheckBox>("Check1")->click();
    EXPECT_TRUE(child("Text3")->isEnabled());
    EXPECT_TRUE(child("Label7")->isEnabled());
    child<QCheckBox>("Check1")->click();
    EXPECT_FALSE(child("Text3")->isEnabled());
}

TEST_F(PanelTest, DoubleSidedPaperFollowsTheMachine)
{
    make();
    child<QRadioButton>("Option2(4)")->click();
    EXPECT_TRUE(shown("Frame6"));
    EXPECT_TRUE(shown("Frame10"));
    child<QRadioButton>("Option2(6)")->click();
    child<QRadioButton>("Option2(5)")->click();
    EXPECT_FALSE(shown("Frame6"));
    ok();
    const auto saved = lines(file());
    EXPECT_EQ(saved.at(3), " 0 ");
    EXPECT_EQ(saved.at(4), " 0 ") << "no double-sided paper without the machine";
    panel->open();
    // Reopening the panel after OK shows Option2(7) checked.
    EXPECT_TRUE(child<QRadioButton>("Option2(7)")->isChecked());
}

TEST_F(PanelTest, StoredNanhaoShowsItsGroupsAndSelectsUsbUntilSekonicIsClicked)
{
    make(iniWithLine(18, " 1 "));
    for (const char* g : kNanhaoGroups) EXPECT_TRUE(shown(g)) << g;
    for (const char* g : kSekonicGroups) EXPECT_FALSE(shown(g)) << g;
    EXPECT_FALSE(shown("Frame6"));
    EXPECT_TRUE(child<QRadioButton>("Option1(2)")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("Option2(8)")->isChecked());
    EXPECT_FALSE(shown("Option2(8)")) << "Nanhao is never offered";

    child<QRadioButton>("Option2(9)")->click();
    for (const char* g : kSekonicGroups) EXPECT_TRUE(shown(g)) << g;
    for (const char* g : kNanhaoGroups) EXPECT_FALSE(shown(g)) << g;
    ok();
    EXPECT_EQ(lines(file()).at(17), " 0 ");
}

TEST_F(PanelTest, ActivationHidesTheNanhaoGroupsWhileSekonicIsSelected)
{
    make();
    // The groups are shown by setting the flag and refreshing directly. Activation then hides them
    // again, because the default machine is Sekonic.
    settings.panel.nanhaoGroups = true;
    panel->refresh();
    ASSERT_TRUE(shown("Frame17"));
    panel->windowActivated();
    for (const char* g : kNanhaoGroups) EXPECT_FALSE(shown(g)) << g;
}

TEST_F(PanelTest, LengthLimitsBindTypingOnly)
{
    // The stored abcd exceeds Text1's limit of 3 and is still shown whole, so limits apply only to
    // what is typed.
    make(iniWithLine(6, "abcd"));
    EXPECT_EQ(child<QLineEdit>("Text1")->text(), "abcd") << "a stored text is shown whole";
    struct Limit {
        const char* name;
        int limit;
    } limits[] = {{.name = "Text1", .limit = 3},  {.name = "Text2", .limit = 2},  {.name = "Text3", .limit = 1},
                  {.name = "Text5", .limit = 4},  {.name = "Text9", .limit = 2},  {.name = "Text10", .limit = 4},
                  {.name = "Text12", .limit = 6}, {.name = "Text11", .limit = 12}};
    // Text3 stays disabled until Check1 is clicked.
    child<QCheckBox>("Check1")->click(); // enables Text3
    for (const Limit& l : limits) {
        SCOPED_TRACE(l.name);
        type(l.name, "123456789012");
        // Twelve characters are typed and the first limit of them are kept: Text2 keeps "12".
        EXPECT_EQ(child<QLineEdit>(l.name)->text(), QString("123456789012").left(l.limit));
    }
}

TEST_F(PanelTest, OkSavesWhatTheControlsHold)
{
    make();
    child<QRadioButton>("Option1(2)")->click();
    child<QRadioButton>("Option2(1)")->click();
    child<QRadioButton>("Option2(2)")->click();
    type("Text2", "5");
    child<QCheckBox>("Check3")->click();
    child<QCheckBox>("Check5(2)")->click();
    child<QRadioButton>("Option3(0)")->click();
    child<QComboBox>("Combo3")->setCurrentIndex(4);
    // setCurrentIndex does not emit activated, so it is emitted here as a user's pick would.
    Q_EMIT child<QComboBox>("Combo3")->activated(4);
    type("Text9", "3");
    type("Text11", "7");
    child<QRadioButton>("Option4(1)")->click();
    type("Text12", "ABC");
    // The record's fields stay unchanged until OK saves them; Lisan is still 0.
    EXPECT_EQ(settings.Lisan, 0) << "mirrors change only at OK";
    ok();
    const auto saved = lines(file());
    // A save always writes exactly 32 lines.
    ASSERT_EQ(saved.size(), 32u);
    EXPECT_EQ(saved[0], " 2 ");
    EXPECT_EQ(saved[1], " 1 ");
    EXPECT_EQ(saved[2], " 1 ");
    EXPECT_EQ(saved[6], "05");
    EXPECT_EQ(saved[11], " 1 ");
    EXPECT_EQ(saved[16], " 1 ");
    EXPECT_EQ(saved[19], "05");
    EXPECT_EQ(saved[21], " 0 ");
    EXPECT_EQ(saved[22], "3 ");
    EXPECT_EQ(saved[25], "7");
    EXPECT_EQ(saved[26], " 1 ");
    EXPECT_EQ(saved[29], "ABC");
    EXPECT_EQ(settings.Lisan, 1);
    EXPECT_EQ(settings.PortNo, 7);
    EXPECT_EQ(settings.BeklemeSuresi, "05");
}

} // namespace
} // namespace tarvel
