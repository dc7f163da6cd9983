// The older edition's main window on the offscreen platform: the wide window with its
// logo and about button, the captions, the layout list, and the result picture Picture3
// with its ruler lines; a whole run from the Read button over the simulated library.
#include "window_fixture.h"

#include "app/result_picture.h"
#include "app/settings_panel.h"
#include "common/text1254_qt.h"
#include "edition.h"
#include "window/standard_link_factory.h"

#include <QCheckBox>
#include <QFileDialog>

#include <cstdlib>

namespace tarvel::test {
namespace {

static_assert(kOlderEdition, "these tests run against the older edition's window");

int px(int twips) { return twipsToPx(twips); }

const QColor kCyan(0, 255, 255);
const QColor kRulerColour(0, 192, 192);
const char* const kRuler1 = "         1         2         3         4         5";
const char* const kRuler2 = "12345678901234567890123456789012345678901234567890";

QStringList items(QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
}

using OlderWindow = WindowTest;

// The child lies wholly inside the window.
bool insideWindow(QWidget& window, QWidget* child)
{
    const QRect r(child->mapTo(&window, QPoint(0, 0)), child->size());
    return window.rect().contains(r);
}

TEST_F(OlderWindow, LogoAndAboutButtonStayVisibleAtTheRightAfterStartUp)
{
    MainWindow& w = open();
    QApplication::processEvents();
    w.activate();
    EXPECT_EQ(w.width(), px(14385)) << "never narrowed";
    for (const char* name : {"Picture4", "Command14"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(child(name)->isVisible());
        EXPECT_TRUE(insideWindow(w, child(name)));
        EXPECT_GE(child(name)->mapTo(&w, QPoint(0, 0)).x(), px(11880)) << "the right-hand strip";
    }
    EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("Text14")), nullptr);
    EXPECT_TRUE(child("Picture3")->isVisible());
    // The hidden web browser is there, never shown.
    EXPECT_FALSE(child("WebBrowser1")->isVisibleTo(&w));
    EXPECT_FALSE(child("Frame4")->isVisible()) << "the settings panel stays outside";

    button("Command14")->click();
    ASSERT_NE(w.aboutBox(), nullptr);
    EXPECT_TRUE(w.aboutBox()->isVisible());
}

TEST_F(OlderWindow, OlderCaptionsInBothLanguages)
{
    struct Case {
        int lisan;
        const char* title;
        const char* frame14;
        const char* check6;
    };
    const Case cases[] = {
        {0, "Okuma Programı Sürüm 4.83D", "Cetvel", "Kullanılsın"},
        {1, "Reading Software Version 4.83D", "Ruler", "Use"},
    };
    MainWindow& w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lisan);
        w.program().settings.Lisan = c.lisan;
        w.Lisan_Uygula();
        EXPECT_EQ(w.windowTitle(), q(c.title));
        EXPECT_EQ(textOf("Frame14"), q(c.frame14));
        EXPECT_EQ(textOf("Check6"), q(c.check6));
    }
    // Captions the edition does not change follow the common table.
    EXPECT_EQ(textOf("Command1"), "&Read");
}

TEST_F(OlderWindow, LayoutListHoldsOnlyFmtNames)
{
    writeFile(folder() / "form1.fmt", "");
    writeFile(folder() / "Test.FMT", "");
    writeFile(folder() / "notes.rtf", "");
    open();
    EXPECT_EQ(items(combo()), (QStringList{"FORM1", "TEST"}));
}

TEST_F(OlderWindow, Picture3IsClearedAndPrintedIntoWithRulerLinesWhenCheck6IsTicked)
{
    MainWindow& w = open();
    auto* picture = dynamic_cast<ResultPicture*>(child("Picture3"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->geometry(), QRect(px(360), px(240), px(7935), px(4935)));
    auto* check6 = child<QCheckBox>("Check6");
    const std::string rulers = std::string(kRuler1) + "\r" + kRuler2 + "\r";

    // Without Check6: the text, one line per CR, and no ruler lines.
    w.op().setText("Picture3", rulers + "AB\rC D\r");
    EXPECT_EQ(picture->printedLines(), (QStringList{kRuler1, kRuler2, "AB", "C D"}));
    EXPECT_EQ(picture->pointAt(135, 4000), kCyan);
    int inked = 0; // the characters are printed, not only listed
    for (int x = 0; x < 300; x += 15)
        for (int y = 0; y < 1200; y += 15) inked += picture->pointAt(x, y) != kCyan;
    EXPECT_GT(inked, 20);

    // With Check6: lines every 150 twips from 135 to 7500, top to 4935.
    check6->setChecked(true);
    w.op().setText("Picture3", rulers + "AB\r");
    for (int x : {135, 285, 435, 7485}) {
        for (int y : {0, 2400, 4920}) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            EXPECT_EQ(picture->pointAt(x, y), kRulerColour);
        }
    }
    EXPECT_EQ(picture->pointAt(7635, 2400), kCyan) << "no line beyond 7500";
    EXPECT_EQ(picture->pointAt(210, 4000), kCyan) << "nothing between the lines";

    // The next sheet clears the picture first: old lines and old text are gone.
    check6->setChecked(false);
    w.op().setText("Picture3", rulers);
    EXPECT_EQ(picture->printedLines(), (QStringList{kRuler1, kRuler2}));
    EXPECT_EQ(picture->pointAt(135, 4000), kCyan);
}

TEST_F(OlderWindow, ReadButtonRunsTheDemoDeckIntoPicture3)
{
    const char* source = std::getenv("TARVEL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::filesystem::path demo = std::filesystem::path(source) / "examples" / "demo";
    std::filesystem::copy(demo, folder(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    qputenv("OMRAPI_SIM_DECK", QByteArray::fromStdString((folder() / "sinav.deck").string()));
    MainWindow& w = open(standardReaderLinkFactory());
    child<QCheckBox>("Check6")->setChecked(true);
    w.clsDialog().exec = [&](QFileDialog& d) {
        d.selectFile(QString::fromStdString((folder() / "EXAM").string()));
        return int(QDialog::Accepted);
    };
    // The session and the first counter, then Yes to the opened cover and No to the
    // empty hopper (the demo's second tray sends the other faults to the error file).
    typed = {QStringLiteral("2026-BAHAR"), QStringLiteral("1")};
    answers = {Answer::Yes, Answer::No};
    button("Command1")->click();
    qunsetenv("OMRAPI_SIM_DECK");

    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(textOf("Label12"), "SIMULATOR") << "the model name up to its zero padding";
    const auto data = fileLines(folder() / "EXAM.dat");
    ASSERT_EQ(data.size(), 18u);
    EXPECT_EQ(fileLines(folder() / "EXAM.dat.hat").size(), 4u);
    EXPECT_EQ(shown.front(), q("Ana gövde : Kapak açık\nDevam edilecek mi?"));

    auto* picture = dynamic_cast<ResultPicture*>(child("Picture3"));
    ASSERT_NE(picture, nullptr);
    const QStringList printed = picture->printedLines();
    ASSERT_GT(printed.size(), 3);
    EXPECT_EQ(printed[0], kRuler1);
    EXPECT_EQ(printed[1], kRuler2);
    const QString last = fromCp(data.back());
    EXPECT_TRUE(last.startsWith(printed[2])) << printed.join('|').toStdString();
    EXPECT_EQ(picture->pointAt(135, 4920), kRulerColour);
    EXPECT_TRUE(textOf("Label8").startsWith(QString(kRuler1).replace(' ', '_')));
    EXPECT_FALSE(textOf("Label8").contains(' '));
}

} // namespace
} // namespace tarvel::test
