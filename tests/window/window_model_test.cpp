// The window model without any real view: start-up, the enabling table and its checks,
// keys, timers, the language switch, the stop-after box, exit and the end of the
// program, a whole run from Read, the layout list, the about box and the run's boxes.
#include "model_window.h"

#include "common/program_end.h"
#include "common/text1254.h"
#include "edition.h"
#include "window/captions.h"
#include "window/window_controls.h"

namespace tarvel::test {
namespace {

// One field: rows 2..2, columns 3..6, one answer letter of ABCD, named AD.
const char* const kLayout =
    "10=48=12= =*= =\r\n"
    "02=02=03=06=0=Y=ABCD=C1=AD=\r\n";

// Builds 32 CRLF-ended lines, counted from 1, all empty except the one numbered number, which
// holds value. For example, iniWithLine(32, "FORM1") gives 31 empty lines and then "FORM1\r\n".
std::string iniWithLine(int number, const std::string& value)
{
    std::string ini;
    for (int line = 1; line <= 32; ++line) ini += (line == number ? value : std::string()) + "\r\n";
    return ini;
}

using V = std::vector<bool>;
// These flags are compared with enabling(). Running turns the idle flags around except the fifth,
// which is on in both states; the settings panel turns all six off.
const V kIdle{true, false, true, true, true, true};
const V kRunning{false, true, false, false, true, false};
const V kSettings{false, false, false, false, false, false};

TEST_F(ModelWindowTest, StartUpShowsTheStoredStateAndNarrowsTheWindow)
{
    writeFile(folder / "sekonic.ini", iniWithLine(32, "FORM1"));
    writeFile(folder / "form1.fmt", kLayout);
    writeFile(folder / "notes.rtf", "");
    MainWindowModel& m = open();

    EXPECT_EQ(view.at("Form1").text,
              kOlderEdition ? "Okuma Programı Sürüm 4.83D" : "Tarvel Okuma Programı Sürüm 4.95D");
    // The stored width depends on the edition, while the height is the same in both.
    EXPECT_EQ(view.at("Form1").rect.width, kOlderEdition ? 14385 : 11880);
    EXPECT_EQ(view.at("Form1").rect.height, 7920) << "the desc's height and a strip for the run's status";
    EXPECT_EQ(enabling(), kIdle);
    // Only Timer2 runs after start-up, at the program's pause interval; Timer1 is not in the map.
    EXPECT_EQ(view.timers, (std::map<std::string, int>{{"Timer2", m.program().settings.pauseIntervalMs}}))
        << "Timer1 waits for the serial cycle";
    const std::vector<std::string> listed =
        kOlderEdition ? std::vector<std::string>{"FORM1"} : std::vector<std::string>{"FORM1", "NOTES"};
    EXPECT_EQ(view.at("Combo1").items, listed);
    EXPECT_EQ(view.at("Combo1").text, "FORM1");
    EXPECT_EQ(view.focused, "Combo1");
    EXPECT_GT(m.picture("Picture1")->drawnPoints(), 0) << "the stored layout is previewed";
    EXPECT_GT(view.repaints["Picture1"], 0);
    EXPECT_GT(m.picture("Picture4")->drawnPoints(), 1000) << "the logo is drawn";
    EXPECT_FALSE(view.at("Frame4").visible);
    EXPECT_FALSE(view.at("Label2(3)").visible);
    EXPECT_TRUE(view.at("Option2(9)").checked);
    EXPECT_TRUE(view.at("Option1(0)").checked);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ModelWindowTest, MakerColoursFollowTheStoredMaker)
{
    struct Case {
        const char* line18;
        Rgb colour;
        const char* maker;
    } cases[] = {{.line18 = " 0 ", .colour = kSekonicBlue, .maker = "Sekonic"},
                 {.line18 = " 1 ", .colour = kNanhaoGreen, .maker = "Nanhao"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line18);
        writeFile(folder / "sekonic.ini", iniWithLine(18, c.line18));
        // A fresh recording for each case, and the model reset at the end, so each open starts
        // from this case's settings file alone.
        view = RecordingView();
        MainWindowModel& m = open();
        for (const char* name : {"Form1", "Label2(0)", "Label2(3)", "Label5", "Label13", "Frame14", "Check6"})
            EXPECT_EQ(view.at(name).background, c.colour) << name;
        EXPECT_EQ(view.at("Label5").foreground, kYellow) << "the text keeps its colour";
        // Label2(4) and Label2(5) keep the Sekonic blue whichever maker is stored.
        for (const char* name : {"Label2(4)", "Label2(5)"}) EXPECT_EQ(view.at(name).background, kSekonicBlue) << name;
        EXPECT_EQ(m.program().settings.OkuyucuMarka, c.maker);
        model.reset();
    }
}

TEST_F(ModelWindowTest, EnablingTableInEveryState)
{
    MainWindowModel& m = open();
    EXPECT_EQ(enabling(), kIdle);
    // setRunning drives the state straight, with no reader or Read in between.
    m.op().setRunning(true);
    EXPECT_EQ(m.state(), MainWindowModel::State::Running);
    EXPECT_EQ(enabling(), kRunning);
    m.op().setRunning(false);
    EXPECT_EQ(enabling(), kIdle);
    EXPECT_EQ(view.focused, "Combo1") << "the end of a run gives the list the focus";

    ASSERT_TRUE(driver->press("Command3"));
    EXPECT_EQ(m.state(), MainWindowModel::State::Settings);
    EXPECT_EQ(enabling(), kSettings);
    EXPECT_TRUE(view.at("Frame4").visible);
    EXPECT_EQ(view.at("Frame4").rect, (TwipsRect{360, 240, 11535, 5775}));
    ASSERT_TRUE(driver->press("Command4"));
    EXPECT_EQ(enabling(), kIdle);
    EXPECT_FALSE(view.at("Frame4").visible);
    // OK writes the settings file back in full, 32 lines.
    EXPECT_EQ(settingsLines().size(), 32u) << "OK saves";

    EXPECT_TRUE(view.at("Command13").enabled);
    EXPECT_TRUE(view.at("Text13").enabled);
}

// Whatever message reaches the model, a control that cannot act does nothing: the
// model checks its own state, not the view's.
TEST_F(ModelWindowTest, ControlsThatCannotActDoNothing)
{
    writeFile(folder / "TEST.fmt", kLayout);
    struct Case {
        const char* what;
        std::function<void(MainWindowModel&)> setUp;
        const char* control;
        std::function<bool(MainWindowModel&)> unchanged;
    } cases[] = {
        {.what = "Stop while idle",
         .setUp = [](MainWindowModel&) {},
         .control = "Command12",
         .unchanged = [](MainWindowModel& m) { return m.program().state.DurIstegi == 0; }},
        {.what = "Read while a run goes on",
         .setUp = [](MainWindowModel& m) { m.op().setRunning(true); },
         .control = "Command1",
         .unchanged = [this](MainWindowModel&) { return dialogs.fileRequests.empty(); }},
        {.what = "exit while a run goes on",
         .setUp = [](MainWindowModel& m) { m.op().setRunning(true); },
         .control = "Command2",
         .unchanged = [](MainWindowModel& m) { return !m.ended(); }},
        {.what = "Settings while a run goes on",
         .setUp = [](MainWindowModel& m) { m.op().setRunning(true); },
         .control = "Command3",
         .unchanged = [](MainWindowModel& m) { return m.state() == MainWindowModel::State::Running; }},
        {.what = "delete while the panel is open",
         .setUp = [](MainWindowModel& m) { m.press("Command3"); },
         .control = "Command5",
         .unchanged = [this](MainWindowModel&) { return dialogs.messages.empty(); }},
        {.what = "the separator box locked by csv",
         .setUp =
             [](MainWindowModel& m) {
                 // The Text1 entry "csv" locks the separator box ticked, so the setting is already
                 // 1 before Check9 is pressed.
                 m.press("Command3");
                 m.textChanged("Text1", "csv");
             },
         .control = "Check9",
         .unchanged = [](MainWindowModel& m) { return m.program().settings.AyirmaKullan == 1; }},
        {.what = "the density cap before its box is ticked",
         .setUp = [](MainWindowModel& m) { m.press("Command3"); },
         .control = "Text3",
         .unchanged = [](MainWindowModel& m) { return m.program().settings.Text3.empty(); }},
        {.what = "an unknown control",
         .setUp = [](MainWindowModel&) {},
         .control = "Command99",
         .unchanged = [](MainWindowModel&) { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new view, new dialogs and no settings file, so an earlier case's
        // saves cannot change this case's start.
        view = RecordingView();
        dialogs = ScriptedDialogs();
        std::filesystem::remove(folder / "sekonic.ini");
        MainWindowModel& m = open();
        c.setUp(m);
        // Three checks follow. The model says the control cannot act, and the driver refuses it.
        // Then press, check and text messages go straight to the model, and the case's own test
        // shows none of them changed anything.
        EXPECT_FALSE(m.controls().canAct(c.control));
        EXPECT_FALSE(driver->press(c.control)) << "the driver refuses it as the view shows it";
        m.press(c.control); // the message reaches the model all the same
        m.checkChanged(c.control, true);
        m.textChanged(c.control, "9");
        EXPECT_TRUE(c.unchanged(m));
        model.reset();
    }
}

TEST_F(ModelWindowTest, KeysEscEnterAndCtrlFour)
{
    MainWindowModel& m = open();
    // Esc is bound to Stop: it leaves the stop request at 0 while idle and sets it to 1 during a
    // run.
    driver->key(kKeyEscape);
    EXPECT_EQ(m.program().state.DurIstegi, 0) << "Stop is disabled while idle";
    m.op().setRunning(true);
    driver->key(kKeyEscape);
    EXPECT_EQ(m.program().state.DurIstegi, 1);
    m.op().setRunning(false);

    // Enter in the layout list runs Read, which finds no layout named "nothing".
    ASSERT_TRUE(driver->type("Combo1", "nothing"));
    driver->focus("Combo1");
    driver->key(kKeyEnter);
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_NE(dialogs.texts()[0].find("nothing.fmt"), std::string::npos) << dialogs.texts()[0];
    // Enter on a focused button presses that button.
    driver->focus("Command3");
    driver->key(kKeyEnter);
    EXPECT_EQ(m.state(), MainWindowModel::State::Settings);
    driver->press("Command4");

    driver->focus("Combo1");
    // Ctrl+Shift+4 and a plain 4 leave the raw view off; only Ctrl+4 with the layout list focused
    // turns it on.
    driver->key(kKey4, true, true);
    driver->key(kKey4);
    EXPECT_FALSE(m.program().state.HamGoster);
    driver->focus("Text13");
    driver->key(kKey4, true);
    EXPECT_FALSE(m.program().state.HamGoster) << "only in the layout list";
    driver->focus("Combo1");
    driver->key(kKey4, true);
    EXPECT_TRUE(m.program().state.HamGoster);
}

TEST_F(ModelWindowTest, PauseTimerCountsTicksAndWrapsAbove32000)
{
    MainWindowModel& m = open();
    // Each Timer2 tick adds one, and the count wraps after 32000. From 31999 one tick gives 32000
    // and the next gives 0.
    m.program().state.TikSayaci = 31999;
    m.timerTick("Timer2");
    EXPECT_EQ(m.program().state.TikSayaci, 32000);
    m.timerTick("Timer2");
    EXPECT_EQ(m.program().state.TikSayaci, 0);
    m.timerTick("Timer1");
    EXPECT_EQ(m.program().state.TikSayaci, 0) << "Timer1 does not count";
}

TEST_F(ModelWindowTest, LanguageButtonTurnsEveryCaptionAndTheOkSavesIt)
{
    MainWindowModel& m = open();
    // Every row of kCaptions is checked twice, in the recording view and in the model's own
    // controls, so the two cannot drift apart.
    auto expectCaptions = [&](int lisan) {
        for (const CaptionRow& row : kCaptions) {
            const std::string want(caption(row.control, lisan));
            EXPECT_EQ(view.at(row.control).text, want) << row.control;
            EXPECT_EQ(m.controls().text(row.control), want) << row.control;
        }
        EXPECT_EQ(view.at("Label2(4)").text, "Okunan Kağıt Sayısı") << "outside the table";
    };
    ASSERT_TRUE(driver->press("Command13"));
    expectCaptions(1);
    EXPECT_EQ(m.state(), MainWindowModel::State::Settings) << "the panel opens to confirm";
    EXPECT_TRUE(view.at("Option4(1)").checked);
    EXPECT_FALSE(view.at("Option4(0)").checked);
    ASSERT_TRUE(driver->press("Command4"));
    // English is saved as " 1 " and Turkish as " 0 " at index 26 of the saved settings, but only
    // when OK is pressed.
    EXPECT_EQ(settingsLines().at(26), " 1 ");

    ASSERT_TRUE(driver->press("Command13"));
    expectCaptions(0);
    ASSERT_TRUE(driver->press("Command4"));
    EXPECT_EQ(settingsLines().at(26), " 0 ");
}

TEST_F(ModelWindowTest, StopAfterBoxAndLanguageButtonDuringARunLeaveItsEnabling)
{
    MainWindowModel& m = open();
    // Idle: leaving the box saves like OK.
    driver->focus("Text13");
    ASSERT_TRUE(driver->type("Text13", "12"));
    driver->focus("Command3");
    EXPECT_EQ(settingsLines().at(30), "12");
    EXPECT_EQ(m.program().settings.DurSayisi, 12);

    m.op().setRunning(true);
    driver->focus("Text13");
    // During a run the box keeps three characters, and leaving it sets the new limit at once
    // without touching the run's enabling.
    ASSERT_TRUE(driver->type("Text13", "3456"));
    EXPECT_EQ(view.at("Text13").text, "345") << "three characters at most";
    driver->focus("Command12");
    EXPECT_EQ(m.program().settings.DurSayisi, 345) << "the new limit takes effect";
    EXPECT_EQ(enabling(), kRunning);

    // During a run the language button turns the captions but keeps the panel shut. The choice
    // shows in the panel's option the next time it opens.
    ASSERT_TRUE(driver->press("Command13"));
    EXPECT_EQ(view.at("Command1").text, "&Read");
    EXPECT_FALSE(view.at("Frame4").visible) << "the panel does not open during a run";
    EXPECT_EQ(enabling(), kRunning);
    m.op().setRunning(false);
    ASSERT_TRUE(driver->press("Command3"));
    EXPECT_TRUE(view.at("Option4(1)").checked) << "saved with the next OK";
}

TEST_F(ModelWindowTest, ExitSavesAndEndsAndOnlyThenMayTheWindowClose)
{
    MainWindowModel& m = open();
    EXPECT_FALSE(m.closeRequested());
    // Exit saves the stop-after box at index 30 and the layout list's text at index 31, then
    // quits. Only after that does closeRequested turn true.
    ASSERT_TRUE(driver->type("Text13", "7"));
    ASSERT_TRUE(driver->type("Combo1", "FORMX"));
    ASSERT_TRUE(driver->press("Command2"));
    EXPECT_TRUE(m.ended());
    EXPECT_TRUE(view.quitCalled);
    EXPECT_TRUE(m.closeRequested());
    const auto lines = settingsLines();
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines[30], "7");
    EXPECT_EQ(lines[31], "FORMX");
    // An ended window takes no more commands.
    m.press("Command3");
    EXPECT_NE(m.state(), MainWindowModel::State::Settings);
}

// A whole run from Read: the chooser's request, the run's enabling, the counters, the
// display, the default button after it.
TEST_F(ModelWindowTest, ReadRunsAWholeRun)
{
    writeFile(folder / "TEST.fmt", kLayout);
    // The stub delivers two sheets whose only field is answered B and then D.
    sheets = {{"B"}, {"D"}};
    MainWindowModel& m = open();
    ASSERT_TRUE(driver->type("Combo1", "TEST"));
    dialogs.chooseFile(folder / "out");
    std::vector<bool> runningEnabling;
    // The first pump during the run records the enabling, which shows the running state while Read
    // is still inside press.
    view.onPump = [&] {
        if (runningEnabling.empty()) runningEnabling = enabling();
    };
    // Cleared so that the check below proves the run set Read as the default button again.
    view.defaultButton.clear();
    ASSERT_TRUE(driver->press("Command1"));

    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    const OpenFileRequest& request = dialogs.fileRequests[0];
    EXPECT_EQ(request.title, "Dosya Aç");
    ASSERT_EQ(request.filters.size(), 3u);
    EXPECT_EQ(request.filters[0].caption, "Veri Dosyaları");
    EXPECT_EQ(request.filters[0].patterns, "*.dat; *.txt");
    EXPECT_EQ(request.start, folder.path()) << "the first chooser opens in the program folder";
    EXPECT_EQ(runningEnabling, kRunning);
    // The chosen name "out" gets ".dat" added, and the file holds one record per sheet.
    EXPECT_EQ(fileLines(folder / "out.dat"), (std::vector<std::string>{"B", "D"}));
    EXPECT_EQ(m.state(), MainWindowModel::State::Idle);
    EXPECT_EQ(view.at("Label2(0)").text, "2");
    EXPECT_TRUE(view.at("Label13").text.ends_with("out.dat"));
    EXPECT_TRUE(view.at("Label8").text.ends_with("\nD\n")) << "CR LF shown as new lines";
    if constexpr (!kOlderEdition) {
        EXPECT_TRUE(view.at("Text14").visible);
        EXPECT_TRUE(view.at("Text14").text.ends_with("\nD\n"));
    }
    EXPECT_EQ(view.defaultButton, "Command1");

    // The next chooser opens where the last name was chosen.
    dialogs.chooseFile(std::nullopt);
    ASSERT_TRUE(driver->press("Command1"));
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs.fileRequests[1].start, folder / "out");
    EXPECT_EQ(enabling(), kIdle) << "Cancel leaves the window idle";
}

TEST_F(ModelWindowTest, ProgramEndDuringARunClosesTheFilesAndQuits)
{
    writeFile(folder / "TEST.fmt", kLayout);
    writeFile(folder / "old.dat", "A\r\n");
    MainWindowModel& m = open();
    ASSERT_TRUE(driver->type("Combo1", "TEST"));
    // Cancel to the question whether to continue the existing data file ends the
    // program.
    dialogs.chooseFile(folder / "old.dat");
    // Cancel to the question on the existing data file ends the program, and old.dat keeps its one
    // record.
    dialogs.answer(Answer::Cancel);
    ASSERT_TRUE(driver->press("Command1"));
    EXPECT_TRUE(m.ended());
    EXPECT_TRUE(view.quitCalled);
    EXPECT_TRUE(dialogs.unexpected.empty());
    EXPECT_EQ(readFile(folder / "old.dat"), "A\r\n");
    // The data file is no longer held: a second program may claim and remove it.
    std::error_code ec;
    // The removal succeeds only once the model has let go of the data file.
    EXPECT_TRUE(std::filesystem::remove(folder / "old.dat", ec)) << ec.message();

    // A link that ends the program as the run starts.
    struct EndingLink : StubLink {
        using StubLink::StubLink;
        // A ProgramEnd thrown as the serial run starts ends the model and quits the view, just
        // like the Cancel above.
        void startSerialRun() override { throw ProgramEnd{"reader does not answer"}; }
    };
    model.reset();
    view = RecordingView();
    MainWindowModel& m2 =
        open([](Program& p, Operator&) { return std::unique_ptr<ReaderLink>(std::make_unique<EndingLink>(p)); });
    ASSERT_TRUE(driver->type("Combo1", "TEST"));
    dialogs.chooseFile(folder / "x.dat");
    ASSERT_TRUE(driver->press("Command1"));
    EXPECT_TRUE(m2.ended());
    EXPECT_TRUE(view.quitCalled);
}

TEST_F(ModelWindowTest, DeleteAsksRemovesAndRefillsWithLayoutsOnly)
{
    writeFile(folder / "form1.fmt", kLayout);
    // Test.FMT is listed as TEST: the extension matches whatever its case, and the name is shown
    // in capitals.
    writeFile(folder / "Test.FMT", "");
    writeFile(folder / "notes.rtf", "");
    MainWindowModel& m = open();
    ASSERT_TRUE(driver->type("Combo1", "FORM1"));
    ASSERT_GT(m.picture("Picture1")->drawnPoints(), 0);

    // No keeps the file. The question asked the first time is message 0, and the Yes question
    // below is message 1.
    dialogs.answer(Answer::No);
    ASSERT_TRUE(driver->press("Command5"));
    EXPECT_TRUE(std::filesystem::exists(folder / "form1.fmt")) << "No keeps it";

    dialogs.answer(Answer::Yes);
    ASSERT_TRUE(driver->press("Command5"));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, "FORM1.fmt isimli dosya silinecek");
    EXPECT_EQ(dialogs.messages[1].buttons, Buttons::YesNo);
    EXPECT_FALSE(std::filesystem::exists(folder / "form1.fmt"));
    // After deleting, the list is filled again from the .fmt files only, so NOTES does not come
    // back, and the text and the preview are emptied.
    EXPECT_EQ(view.at("Combo1").items, (std::vector<std::string>{"TEST"}));
    EXPECT_EQ(view.at("Combo1").text, "");
    EXPECT_EQ(m.picture("Picture1")->drawnPoints(), 0);

    // An empty text asks nothing.
    ASSERT_TRUE(driver->press("Command5"));
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

TEST_F(ModelWindowTest, AboutBoxOpensFromTheButtonAndTheLogoAndClosesWithKapat)
{
    MainWindowModel& m = open();
    EXPECT_FALSE(view.aboutShown);
    ASSERT_TRUE(driver->press("Command14"));
    EXPECT_TRUE(view.aboutShown);
    EXPECT_TRUE(m.aboutBoxOpen());
    // The about box closes either by its Command1 button or by aboutClosed, and the logo opens it
    // as the button does.
    m.aboutPress("Command1");
    EXPECT_FALSE(view.aboutShown);
    EXPECT_FALSE(m.aboutBoxOpen());
    ASSERT_TRUE(driver->press("Picture4"));
    EXPECT_TRUE(view.aboutShown);
    m.aboutClosed();
    EXPECT_FALSE(m.aboutBoxOpen());
}

// The boxes as the model asks for them: the program's name as title, the program's own
// button captions, texts in UTF-8 with "\n" for CR.
TEST_F(ModelWindowTest, RunBoxesCarryTheProgramsTitleAndCaptions)
{
    MainWindowModel& m = open();
    const std::string name = kOlderEdition ? "Tarvel483D" : "Tarvel495D";
    dialogs.answer(Answer::Cancel);
    // A CR in the text reaches the box as "\n", and the box title is the program name for the
    // edition.
    EXPECT_EQ(m.op().question("Bir\rİki"_cp, Buttons::YesNoCancel), Answer::Cancel);
    // A Yes/No box given Cancel returns No.
    dialogs.answer(Answer::Cancel); // a two-button box cannot give Cancel
    EXPECT_EQ(m.op().question("Soru", Buttons::YesNo), Answer::No);
    m.op().message("Tamam mı", Icon::Exclamation);
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[0].title, name);
    EXPECT_EQ(dialogs.messages[0].text, "Bir\nİki");
    EXPECT_EQ(dialogs.messages[0].captions, (std::vector<std::string>{"&Evet", "&Hayır", "İptal"}));
    EXPECT_EQ(dialogs.messages[1].captions, (std::vector<std::string>{"&Evet", "&Hayır"}));
    EXPECT_EQ(dialogs.messages[2].captions, (std::vector<std::string>{"Tamam"}));
    EXPECT_EQ(dialogs.messages[2].icon, Icon::Exclamation);

    // Cancelling an input box returns empty text, not the default text.
    dialogs.type(std::nullopt);
    EXPECT_EQ(m.op().inputBox("Soru", "Okuma", "varsayılan"_cp), "") << "Cancel gives empty text";
    dialogs.type("Şule");
    EXPECT_EQ(m.op().inputBox("Ad", "", ""), "Şule"_cp);
    ASSERT_EQ(dialogs.inputs.size(), 2u);
    EXPECT_EQ(dialogs.inputs[0].title, "Okuma");
    EXPECT_EQ(dialogs.inputs[0].defaultText, "varsayılan");
    // An empty title is replaced by the program name.
    EXPECT_EQ(dialogs.inputs[1].title, name);
    EXPECT_EQ(dialogs.inputs[1].okCaption, "Tamam");
    EXPECT_EQ(dialogs.inputs[1].cancelCaption, "İptal");

    // A control's text ends at its first zero byte (the reader's padded model name).
    m.op().setText("Label12", std::string("SIMULATOR\0\0\0", 12));
    EXPECT_EQ(view.at("Label12").text, "SIMULATOR");
}

TEST_F(ModelWindowTest, SettingsFileProblemIsReportedAtStartUp)
{
    // A folder in place of the settings file is reported once at start-up with the exclamation
    // icon, and the window still opens.
    std::filesystem::create_directory(folder / "sekonic.ini");
    open();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.starts_with("Ayar dosyası sekonic.ini bir dosya değil"))
        << dialogs.messages[0].text;
    EXPECT_EQ(dialogs.messages[0].icon, Icon::Exclamation);
}

TEST_F(ModelWindowTest, FieldNamesBoxFollowsTheOperator)
{
    MainWindowModel& m = open();
    ASSERT_TRUE(driver->press("Check6"));
    EXPECT_TRUE(view.at("Check6").checked);
    EXPECT_TRUE(m.program().state.AlanAdlariGoster);
    // The model follows the box's state from any check message, not only from its own press.
    m.checkChanged("Check6", false); // a view whose box turned over by itself
    EXPECT_FALSE(m.program().state.AlanAdlariGoster);
}

TEST_F(ModelWindowTest, ReplayIsNamedInTheTitleInBothLanguages)
{
    MainWindowModel& m = open();
    // The capture's file name goes at the end of the title, and applying Lisan 1 rebuilds the
    // title in English with the name still at the end.
    m.setReplay(folder / "batch.cap");
    EXPECT_TRUE(view.at("Form1").text.ends_with("okuma kaydından: batch.cap"));
    m.program().settings.Lisan = 1;
    m.Lisan_Uygula();
    EXPECT_EQ(view.at("Form1").text.substr(0, 9), kOlderEdition ? "Reading S" : "Tarvel Re");
    EXPECT_TRUE(view.at("Form1").text.ends_with("from the capture: batch.cap"));
}

} // namespace
} // namespace tarvel::test
