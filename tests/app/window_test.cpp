// The main window: start-up, enabling, stop and exit, keys, the language switch, the
// maker colours, the timers, the result display and a reading run from the Read button.
#include "window_fixture.h"

#include "app/preview_picture.h"
#include "app/qt_captions.h"
#include "app/settings_panel.h"
#include "common/program_end.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>

namespace tarvel::test {
namespace {

// Design positions are in twips; px turns them into window pixels, so the expectations read as the
// design's numbers.
constexpr int px(int twips) { return twipsToPx(twips); }

// One field: rows 2..2, columns 3..6, one answer letter of ABCD, named AD.
const char* const kLayout =
    "10=48=12= =*= =\r\n"
    "02=02=03=06=0=Y=ABCD=C1=AD=\r\n";

std::string sekonicIni(const std::string& line18)
{
    std::string ini;
    for (int line = 1; line <= 32; ++line) ini += (line == 18 ? line18 : std::string(" 0 ")) + "\r\n";
    return ini;
}

TEST_F(WindowTest, StartUpNarrowsTheWindowAndHidesTheRightHandStrip)
{
    MainWindow& w = open();
    // The window is narrowed to 11880 twips, so the controls checked next start at or beyond its
    // right edge.
    EXPECT_EQ(w.width(), px(11880));
    EXPECT_EQ(w.height(), px(7920));
    for (const char* outside : {"Frame23", "Command14"})
        EXPECT_GE(child(outside)->geometry().left(), w.width()) << outside;
    EXPECT_EQ(w.windowTitle(), q("Tarvel Okuma Programı Sürüm 4.95D"));
    EXPECT_EQ(w.state(), MainWindow::State::Idle);
    EXPECT_EQ(textOf("Label2(0)"), "0");
    EXPECT_FALSE(child("Label2(3)")->isVisibleTo(&w));
    EXPECT_FALSE(child("Text14")->isVisibleTo(&w));
    EXPECT_FALSE(child("Frame4")->isVisibleTo(&w));
    // Controls at their places: a few positions from the design in twips.
    EXPECT_EQ(child("Command1")->geometry(), QRect(px(4800), px(5640), px(1095), px(495)));
    EXPECT_EQ(child("Label8")->geometry(), QRect(px(8400), px(3480), px(3375), px(2535)));
    EXPECT_EQ(child("Picture1")->geometry(), QRect(px(10080), px(600), px(1575), px(2295)));
    // Neither a close nor a minimize button is offered.
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST_F(WindowTest, EnablingTableInEveryState)
{
    MainWindow& w = open();
    using V = std::vector<bool>;
    // The order is Read, Stop, Settings, exit, Delete layout, layout list; during a run only Stop
    // and Delete layout stay enabled.
    EXPECT_EQ(enabling(), (V{true, false, true, true, true, true})) << "idle";

    w.op().setRunning(true);
    EXPECT_EQ(w.state(), MainWindow::State::Running);
    EXPECT_EQ(enabling(), (V{false, true, false, false, true, false})) << "running";
    w.op().setRunning(false);
    EXPECT_EQ(enabling(), (V{true, false, true, true, true, true})) << "idle after a run";

    button("Command3")->click();
    EXPECT_EQ(w.state(), MainWindow::State::Settings);
    // With the settings panel open, all six are disabled until OK.
    EXPECT_EQ(enabling(), (V{false, false, false, false, false, false})) << "settings open";
    EXPECT_TRUE(child("Frame4")->isVisible());
    EXPECT_EQ(child("Frame4")->pos(), QPoint(px(360), px(240)));
    button("Command4")->click();
    EXPECT_EQ(enabling(), (V{true, false, true, true, true, true})) << "after OK";
    EXPECT_FALSE(child("Frame4")->isVisible());

    // The language button and the stop-after box stay usable in every state.
    EXPECT_TRUE(button("Command13")->isEnabled());
    EXPECT_TRUE(child("Text13")->isEnabled());
}

TEST_F(WindowTest, EscPressesStopOnlyDuringARunAndEnterStartsRead)
{
    MainWindow& w = open();
    // While idle Stop is disabled, so Escape leaves the stop request at 0; during a run the same
    // key sets it to 1.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(w.program().state.DurIstegi, 0) << "Stop is disabled while idle";

    w.op().setRunning(true);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(w.program().state.DurIstegi, 1);
    w.op().setRunning(false);
    // Cleared so the Enter check that follows starts from no stop request.
    w.program().state.DurIstegi = 0;

    // Enter in the layout list runs Read, which finds no layout named "nothing".
    combo()->setEditText(QStringLiteral("nothing"));
    combo()->setFocus();
    QTest::keyClick(combo(), Qt::Key_Return);
    // The failed lookup shows exactly one message and leaves the window idle.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], q("Form dosyası nothing.fmt program klasöründe bulunamadı: ") +
                            QString::fromStdString(folder().string()) +
                            q("\nDosya bulunamadı. Lütfen başka dosya ismi girin ya da yeni form "
                              "hazırlayınız."));
    EXPECT_EQ(w.state(), MainWindow::State::Idle);
}

TEST_F(WindowTest, StopSetsTheStopRequest)
{
    MainWindow& w = open();
    w.op().setRunning(true);
    button("Command12")->click();
    EXPECT_EQ(w.program().state.DurIstegi, 1);
}

TEST_F(WindowTest, CtrlFourInTheLayoutListSwitchesOnRawReplies)
{
    MainWindow& w = open();
    // Neither Ctrl+Shift+4 nor a plain 4 switches raw replies on; only Ctrl+4 does.
    QTest::keyClick(combo(), Qt::Key_4, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(combo(), Qt::Key_4);
    EXPECT_FALSE(w.program().state.HamGoster);
    QTest::keyClick(combo(), Qt::Key_4, Qt::ControlModifier);
    EXPECT_TRUE(w.program().state.HamGoster);
    QTest::keyClick(combo(), Qt::Key_5);
    EXPECT_TRUE(w.program().state.HamGoster) << "nothing sets it back";
}

TEST_F(WindowTest, PauseTimerCountsTicksAndWrapsAbove32000)
{
    // An empty settings file gives the normal speed: Timer2 running at 750 ms and Timer1 stopped.
    writeFile(folder() / "sekonic.ini", "");
    MainWindow& w = open();
    EXPECT_EQ(child<QTimer>("Timer2")->interval(), 750) << "Normal speed: 750 ms";
    EXPECT_TRUE(child<QTimer>("Timer2")->isActive());
    EXPECT_FALSE(child<QTimer>("Timer1")->isActive());
    // The tick counter reaches 32000 and the next tick wraps it to 0.
    w.program().state.TikSayaci = 31999;
    w.pauseTimerTick();
    EXPECT_EQ(w.program().state.TikSayaci, 32000);
    w.pauseTimerTick();
    EXPECT_EQ(w.program().state.TikSayaci, 0);
}

TEST_F(WindowTest, MakerColours)
{
    struct Case {
        const char* line18;
        QColor window;
    } cases[] = {{" 0 ", QColor(0, 0, 192)}, {" 1 ", QColor(0, 64, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line18);
        writeFile(folder() / "sekonic.ini", sekonicIni(c.line18));
        MainWindow& w = open();
        EXPECT_EQ(w.palette().color(QPalette::Window), c.window);
        for (const char* name : {"Label2(0)", "Label2(3)", "Label5", "Label13", "Frame14", "Check6"})
            EXPECT_EQ(child(name)->palette().color(QPalette::Window), c.window) << name;
        for (const char* name : {"Label2(4)", "Label2(5)"})
            EXPECT_EQ(child(name)->palette().color(QPalette::Window), QColor(0, 0, 192)) << name;
        EXPECT_EQ(w.program().settings.OkuyucuMarka, c.line18 == std::string(" 0 ") ? "Sekonic" : "Nanhao");
        // Reset so the next case opens a fresh window that reads the rewritten settings file.
        m_window.reset();
    }
}

TEST_F(WindowTest, LanguageButtonTurnsEveryCaptionAndBack)
{
    MainWindow& w = open();
    auto expectCaptions = [&](int lisan) {
        // Each caption table row must match its control's text; the window's row is checked
        // against the title.
        for (const CaptionRow& row : kCaptions) {
            const std::string_view c = caption(row.control, lisan);
            const QString want = QString::fromUtf8(c.data(), static_cast<qsizetype>(c.size()));
            const QString got =
                row.control == kWindowControl ? w.windowTitle() : textOf(std::string(row.control).c_str());
            EXPECT_EQ(got, want) << row.control;
        }
        // Outside the table: the same in both languages.
        EXPECT_EQ(textOf("Label2(4)"), q("Okunan Kağıt Sayısı"));
        EXPECT_EQ(textOf("Label2(5)"), q("olunca dur."));
        EXPECT_EQ(textOf("Command14"), q("Hakkımızda"));
        EXPECT_EQ(textOf("Option1(2)"), q("USB"));
    };
    expectCaptions(0);

    button("Command13")->click();
    expectCaptions(1);
    EXPECT_EQ(textOf("Command13"), q("&Türkçe"));
    EXPECT_EQ(w.state(), MainWindow::State::Settings) << "the panel opens to confirm";
    EXPECT_TRUE(child<QRadioButton>("Option4(1)")->isChecked());
    button("Command4")->click();
    EXPECT_EQ(settingsLines().at(26), " 1 ");
    expectCaptions(1);

    button("Command13")->click();
    expectCaptions(0);
    EXPECT_TRUE(child<QRadioButton>("Option4(0)")->isChecked());
    button("Command4")->click();
    EXPECT_EQ(settingsLines().at(26), " 0 ");
}

TEST_F(WindowTest, DesignCaptionsBeforeTheSettingsAreLoaded)
{
    // A bare widget tree with no settings: the design captions apply by object name alone.
    QWidget root;
    root.setObjectName("Form1");
    auto* label5 = new QLabel(&root);
    label5->setObjectName("Label5");
    auto* command5 = new QPushButton(&root);
    command5->setObjectName("Command5");
    auto* command1 = new QPushButton(&root);
    command1->setObjectName("Command1");
    applyDesignCaptions(root);
    EXPECT_EQ(label5->text(), q("Form Dosyası "));
    EXPECT_EQ(command5->text(), q("FMT Dosyasını &Sil"));
    EXPECT_EQ(command1->text(), q("&Oku"));
    // Language 7 is unknown, so Label5 keeps its design caption with the trailing space; language
    // 0 gives the table's caption without it.
    Lisan_Uygula(root, 7);
    EXPECT_EQ(label5->text(), q("Form Dosyası ")) << "an unknown language changes nothing";
    Lisan_Uygula(root, 0);
    EXPECT_EQ(label5->text(), q("Form Dosyası"));
}

TEST_F(WindowTest, ExitSavesTheSettingsAndEnds)
{
    MainWindow& w = open();
    child<QLineEdit>("Text13")->setText("7");
    combo()->setEditText("FORMX");
    button("Command2")->click();
    EXPECT_TRUE(w.ended());
    EXPECT_FALSE(w.isVisible());
    const auto lines = settingsLines();
    // Exit writes all 32 lines; index 30 holds the stop-after count and index 31 the layout name.
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines[30], "7");
    EXPECT_EQ(lines[31], "FORMX");
}

TEST_F(WindowTest, WindowCannotBeClosedButThroughExit)
{
    MainWindow& w = open();
    // An ordinary close is refused: the window stays shown and not ended.
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.ended());
}

TEST_F(WindowTest, LeavingTheStopAfterBoxSavesLikeOk)
{
    MainWindow& w = open();
    auto* box = child<QLineEdit>("Text13");
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    box->setText("12");
    // Moving focus out of the stop-after box saves it as OK does, in the file and in the settings.
    button("Command3")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(settingsLines().at(30), "12");
    EXPECT_EQ(w.program().settings.DurSayisi, 12);
}

TEST_F(WindowTest, StopAfterBoxAndLanguageButtonCannotUndoARun)
{
    MainWindow& w = open();
    w.op().setRunning(true);
    auto* box = child<QLineEdit>("Text13");
    box->setFocus();
    box->setText("3");
    // During a run the new stop-after limit still takes effect, and the enabling stays that of a
    // run.
    button("Command12")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w.program().settings.DurSayisi, 3) << "the new limit takes effect";
    using V = std::vector<bool>;
    EXPECT_EQ(enabling(), (V{false, true, false, false, true, false}));

    // The language button turns the captions during a run but opens no panel, so the choice is
    // saved only by the next OK.
    button("Command13")->click();
    EXPECT_EQ(textOf("Command1"), q("&Read"));
    EXPECT_FALSE(child("Frame4")->isVisible()) << "the panel does not open during a run";
    EXPECT_EQ(enabling(), (V{false, true, false, false, true, false}));
    EXPECT_EQ(w.state(), MainWindow::State::Running);

    w.op().setRunning(false);
    button("Command3")->click();
    EXPECT_TRUE(child<QRadioButton>("Option4(1)")->isChecked()) << "saved with the next OK";
    button("Command4")->click();
    EXPECT_EQ(settingsLines().at(26), " 1 ");
}

TEST_F(WindowTest, ResultDisplayAndTitleStrip)
{
    MainWindow& w = open();
    w.op().setVisible("Text14", true);
    // setText turns CR LF into LF in the text box and a lone CR into LF in a label; "_cp" text is
    // Windows-1254 and shows as Unicode.
    w.op().setText("Text14", "ruler\r\nAD: 12\r\n");
    w.op().setText("Label8", "A_B\rC");
    w.op().setText("Label13", "C:\\veri\\sınav.dat"_cp);
    EXPECT_TRUE(child("Text14")->isVisibleTo(&w));
    EXPECT_EQ(child<QPlainTextEdit>("Text14")->toPlainText(), "ruler\nAD: 12\n");
    EXPECT_EQ(textOf("Label8"), "A_B\nC");
    EXPECT_EQ(textOf("Label13"), q("C:\\veri\\sınav.dat"));
    w.op().setVisible("Label2(3)", true);
    EXPECT_TRUE(child("Label2(3)")->isVisibleTo(&w));
    auto* check6 = child<QCheckBox>("Check6");
    // Each click of Check6 flips whether field names are shown.
    check6->click();
    EXPECT_TRUE(w.program().state.AlanAdlariGoster);
    check6->click();
    EXPECT_FALSE(w.program().state.AlanAdlariGoster);
}

TEST_F(WindowTest, AboutBoxIsModelessAndSingle)
{
    MainWindow& w = open();
    // The about box is made only on first opening, is modeless, and a second opening returns the
    // same box.
    EXPECT_EQ(w.aboutBox(), nullptr) << "not loaded at start-up";
    button("Command14")->click();
    AboutBox* box = w.aboutBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(box->windowTitle(), q("Hakkımızda"));
    const QString notice = box->findChild<QPlainTextEdit*>("Text1")->toPlainText();
    EXPECT_GT(notice.size(), 2400);
    EXPECT_LT(notice.size(), 2900);
    QTest::mouseClick(child("Picture4"), Qt::LeftButton);
    EXPECT_EQ(w.aboutBox(), box) << "a second opening brings the same box forward";

    box->findChild<QPlainTextEdit*>("Text1")->setPlainText("typed");
    box->findChild<QPushButton*>("Command1")->click();
    // Kapat deletes the box later; sending the posted deferred deletes runs that now, so the
    // pointer becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.aboutBox(), nullptr) << "Kapat unloads the box";
    button("Command14")->click();
    // A reopened box is new, so the typed text is gone and the full notice returns.
    EXPECT_EQ(w.aboutBox()->findChild<QPlainTextEdit*>("Text1")->toPlainText(), notice);
}

// The boxes themselves, as an operator sees them, when no test hook answers.
TEST_F(WindowTest, RealMessageAndInputBoxes)
{
    MainWindow& w = open();
    // Empty hooks make the window show real dialogs; their exec blocks, so a zero-delay timer runs
    // inside the modal loop to read and answer each one.
    w.hooks() = DialogHooks{};
    QString seenText, seenTitle;
    QStringList seenButtons;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seenText = box->text();
        seenTitle = box->windowTitle();
        for (QAbstractButton* b : box->buttons()) seenButtons << b->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == q("&Hayır")) b->click();
    });
    // The message's CR shows as a line break, the box has three buttons, and clicking &Hayır
    // returns No.
    EXPECT_EQ(w.op().question("Bir\rİki"_cp, Buttons::YesNoCancel), Answer::No);
    EXPECT_EQ(seenText, q("Bir\nİki"));
    EXPECT_EQ(seenTitle, QCoreApplication::applicationName()) << "no title of its own";
    EXPECT_EQ(seenButtons.size(), 3);
    EXPECT_TRUE(seenButtons.contains(q("İptal")));

    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seenTitle = box->windowTitle();
        seenText = box->textValue();
        box->reject();
    });
    // Rejecting the input box gives empty text; it showed the given title and default.
    EXPECT_EQ(w.op().inputBox("Soru", "Okuma", "varsayılan"_cp), "") << "Cancel gives empty text";
    EXPECT_EQ(seenTitle, "Okuma");
    EXPECT_EQ(seenText, q("varsayılan"));

    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->setTextValue(q("Şule"));
        box->accept();
    });
    // Accepted text comes back converted to Windows-1254.
    EXPECT_EQ(w.op().inputBox("Ad", "", ""), "Şule"_cp);
}

// A whole run from the Read button through the window and the run core, with a reader
// that delivers two sheets.
TEST_F(WindowTest, ReadButtonRunsAWholeRun)
{
    writeFile(folder() / "TEST.fmt", kLayout);
    sheets = {{"B"}, {"D"}};
    MainWindow& w = open();
    combo()->setEditText("TEST");
    const std::filesystem::path data = folder() / "out";
    std::vector<bool> runningEnabling;
    // The file dialog opens once the run has begun, so the enabling captured here is that of a
    // running window.
    w.clsDialog().exec = [&](QFileDialog& d) {
        runningEnabling = enabling();
        d.selectFile(QString::fromStdString(data.string()));
        return int(QDialog::Accepted);
    };
    button("Command1")->click();

    EXPECT_EQ(runningEnabling, (std::vector<bool>{false, true, false, false, true, false}));
    // The chosen name "out" gets .dat added, and each sheet's answer becomes one line.
    EXPECT_EQ(fileLines(folder() / "out.dat"), (std::vector<std::string>{"B", "D"}));
    EXPECT_EQ(w.state(), MainWindow::State::Idle);
    EXPECT_EQ(textOf("Label2(0)"), "2");
    EXPECT_TRUE(child("Text14")->isVisibleTo(&w));
    EXPECT_TRUE(child<QPlainTextEdit>("Text14")->toPlainText().endsWith("\nD\n"));
    EXPECT_TRUE(textOf("Label8").endsWith("\nD\n"));
    EXPECT_TRUE(textOf("Label13").endsWith("out.dat"));
    // After the run Read is again the default button, so Enter starts the next run.
    EXPECT_TRUE(button("Command1")->isDefault());
}

TEST_F(WindowTest, ProgramEndDuringARunEndsTheProgram)
{
    writeFile(folder() / "TEST.fmt", kLayout);
    struct EndingLink : StubLink {
        using StubLink::StubLink;
        // Throwing ProgramEnd from the serial run's start must end and hide the window rather than
        // leave the exception to the test.
        void startSerialRun() override { throw ProgramEnd{"reader does not answer"}; }
    };
    MainWindow& w =
        open([](Program& p, Operator&) { return std::unique_ptr<ReaderLink>(std::make_unique<EndingLink>(p)); });
    combo()->setEditText("TEST");
    w.clsDialog().exec = [&](QFileDialog& d) {
        d.selectFile(QString::fromStdString((folder() / "x.dat").string()));
        return int(QDialog::Accepted);
    };
    button("Command1")->click();
    EXPECT_TRUE(w.ended());
    EXPECT_FALSE(w.isVisible());
}

} // namespace
} // namespace tarvel::test
