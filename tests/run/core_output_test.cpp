// The data and error files: opening, read-back of an existing data file, the append
// question, record formats, the blank rule, write failures.
#include "core_support.h"

#include "common/program_end.h"
#include "platform/os_file.h"
#include "run/output_files.h"
#include "support/file_watch.h"

#include <csignal>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace tarvel::test {
namespace {

// The append question is compared as kAppendQ1, then the number of records read back, then a
// carriage return, then kAppendQ2. For example, twelve old lines give kAppendQ1 + "12\r" +
// kAppendQ2.
const std::string kAppendQ1 = "Daha önceden okutulan kağıt sayısı : "_cp;
const std::string kAppendQ2 = "Bu kağıtlar önceden okutulan kağıtların üzerine eklensin mi?"_cp;

// Adds no members of its own. The tests below use the fixture's Program p, ScriptedOperator op,
// sheet link and helpers such as layout, sheet, read and data.
class OutputFilesTest : public RunFixture {};

// There is no data file yet, so nothing is read back and no question is asked. Two sheets give two
// lines and a count of 2. CiftCikisTepsisi is left unset here, unlike the tests that set it to 1.
TEST_F(OutputFilesTest, NewDataFileAsksNothingAndStartsAtZero)
{
    layout({fieldLine(2, "K"), fieldLine(2, "K")});
    // Label14 gets the read-back count when an old file is found. It is set beforehand so the test
    // can show the run leaves it alone when there is nothing to read back.
    op.setText("Label14", "before");
    sheet({{1, "12"}, {2, "AB"}});
    sheet({{1, "34"}, {2, "CD"}});
    ASSERT_EQ(read("EXAM"), ReadResult::RunEnded);
    EXPECT_TRUE(op.questions().empty());
    EXPECT_EQ(lines(data()), (std::vector<std::string>{"12AB", "34CD"}));
    EXPECT_EQ(p.state.KagitSayisi, 2);
    EXPECT_EQ(op.text("Label2(0)"), "2");
    EXPECT_EQ(op.text("Label14"), "before");
    EXPECT_FALSE(std::filesystem::exists(data("EXAM.dat.hat"))); // no second tray
    EXPECT_FALSE(op.visible("Label2(2)"));
    // The run ended on its own (RunEnded), and it must still have closed the data file.
    EXPECT_FALSE(holdsOpen(data()));
    EXPECT_FALSE(op.running());
}

// Runs three answers against the same twelve-record file. Yes appends one record (12 + 1 = 13
// lines). No sets both old files aside and starts empty (1 line). Cancel throws ProgramEnd and
// leaves the twelve lines alone.
TEST_F(OutputFilesTest, ExistingDataFileAppendQuestion)
{
    struct Case {
        Answer answer;
        int32_t countAfter;
        size_t linesAfter;
        bool programEnds;
    } cases[] = {
        {.answer = Answer::Yes, .countAfter = 13, .linesAfter = 13, .programEnds = false},
        {.answer = Answer::No, .countAfter = 1, .linesAfter = 1, .programEnds = false},
        {.answer = Answer::Cancel, .countAfter = 12, .linesAfter = 12, .programEnds = true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        // Program{} and ScriptedOperator{} wipe the previous case, so the folder, Baglanti and
        // CiftCikisTepsisi must be set again. CiftCikisTepsisi = 1 brings EXAM.dat.hat into the
        // run.
        p = Program{};
        p.folder = dir;
        p.settings.Baglanti = 2;
        p.settings.CiftCikisTepsisi = 1;
        op = ScriptedOperator{};
        layout({fieldLine(2, "K"), fieldLine(2, "K")});
        std::string old;
        // i % 10 gives 00XY through 09XY, then 00XY and 01XY. That makes twelve lines that each
        // fill the two 2-wide fields.
        for (int i = 0; i < 12; ++i) old += "0" + std::to_string(i % 10) + "XY\r\n";
        writeFile(data(), old);
        writeFile(data("EXAM.dat.hat"), "OLDERR\r\n");
        sheet({{1, "99"}, {2, "ZZ"}});
        op.answer(c.answer);
        if (c.answer == Answer::No) op.answer(Answer::Yes); // the old files kept aside
        if (c.programEnds) {
            EXPECT_THROW(read(), ProgramEnd);
        } else {
            EXPECT_EQ(read(), ReadResult::RunEnded);
        }
        // No is followed by a second question that confirms the old files are kept aside, so only
        // that answer gives two questions.
        ASSERT_EQ(op.questions().size(), c.answer == Answer::No ? 2u : 1u);
        EXPECT_EQ(op.questions()[0], kAppendQ1 + "12\r" + kAppendQ2);
        // The append question is the event at index 1 of the recorded order. It shows
        // Yes/No/Cancel and the stop icon.
        EXPECT_EQ(op.events[1].buttons, Buttons::YesNoCancel);
        EXPECT_EQ(op.events[1].icon, Icon::Stop);
        // Label14 shows the read-back count whatever the answer, even when Cancel ends the
        // program.
        EXPECT_EQ(op.text("Label14"), "12");
        // After Cancel the count stays at 12. The read-back count is in place before ProgramEnd is
        // thrown.
        EXPECT_EQ(p.state.KagitSayisi, c.countAfter);
        const auto l = lines(data());
        EXPECT_EQ(l.size(), c.linesAfter);
        if (!c.programEnds) {
            EXPECT_EQ(l.back(), "99ZZ");
        }
        // the error file follows the data file: appended, or replaced by an empty one
        EXPECT_EQ(readFile(data("EXAM.dat.hat")), c.answer == Answer::No ? "" : "OLDERR\r\n");
        // Replaced files are kept whole beside them, and named for the summary.
        if (c.answer == Answer::No) {
            EXPECT_EQ(lines(data("EXAM.dat.1")).size(), 12u);
            EXPECT_EQ(readFile(data("EXAM.dat.hat.1")), "OLDERR\r\n");
            EXPECT_EQ(p.state.tally.kept,
                      (std::vector<KeptAside>{{"EXAM.dat", "EXAM.dat.1"}, {"EXAM.dat.hat", "EXAM.dat.hat.1"}}));
        } else {
            EXPECT_FALSE(std::filesystem::exists(data("EXAM.dat.1")));
            EXPECT_TRUE(p.state.tally.kept.empty());
        }
        if (!c.programEnds) {
            EXPECT_TRUE(op.visible("Label2(3)"));
        }
        EXPECT_FALSE(holdsOpen(data()));
        EXPECT_FALSE(holdsOpen(data("EXAM.dat.hat")));
        // Clears all four names so the next case starts without them. A leftover EXAM.dat.1 would
        // push the next kept name to EXAM.dat.2, as the next test shows.
        for (const char* name : {"EXAM.dat", "EXAM.dat.hat", "EXAM.dat.1", "EXAM.dat.hat.1"})
            std::filesystem::remove(data(name));
        // Drops any sheet a case left unread so it is not fed to the next case.
        link.sheets.clear();
    }
}

// Because EXAM.dat.1 is already taken, the old data file is kept as EXAM.dat.2. The empty error
// file has nothing to keep, so it gets no kept name and no entry in tally.kept.
TEST_F(OutputFilesTest, ReplaceIsAskedTwiceAndKeepsEveryOldFile)
{
    p.settings.CiftCikisTepsisi = 1;
    layout({fieldLine(2, "K")});
    writeFile(data(), "AA\r\nBB\r\n");
    writeFile(data("EXAM.dat.hat"), "");          // an empty error file: nothing to keep
    writeFile(data("EXAM.dat.1"), "earlier\r\n"); // a name already taken
    sheet({{1, "CC"}});
    // No, then No to the second question: the first is asked again; No, Yes replaces.
    op.answers({Answer::No, Answer::No, Answer::No, Answer::Yes});
    ASSERT_EQ(read(), ReadResult::RunEnded);
    // The confirmation names the two old records and lists only the data file's new name, because
    // the empty error file is not kept aside.
    const std::string confirm =
        "Önceden okutulan 2 kağıt silinmeyecek; eski dosyalar şu adlarla saklanacak:\r"
        "  EXAM.dat -> EXAM.dat.2\r"
        "Yeni kağıtlar boş dosyaya yazılacak.\r"
        "Devam edilecek mi?"_cp;
    EXPECT_EQ(op.questions(), (std::vector<std::string>{kAppendQ1 + "2\r" + kAppendQ2, confirm,
                                                        kAppendQ1 + "2\r" + kAppendQ2, confirm}));
    EXPECT_EQ(lines(data()), std::vector<std::string>{"CC"});
    EXPECT_EQ(readFile(data("EXAM.dat.2")), "AA\r\nBB\r\n");
    EXPECT_EQ(readFile(data("EXAM.dat.1")), "earlier\r\n");
    EXPECT_FALSE(std::filesystem::exists(data("EXAM.dat.hat.1")));
    EXPECT_EQ(p.state.tally.kept, (std::vector<KeptAside>{{"EXAM.dat", "EXAM.dat.2"}}));
    // The summary text ends with the kept-aside list taken from tally.kept.
    const std::string summary = runSummaryText(p.state.tally, 1, 0, 0);
    EXPECT_TRUE(summary.ends_with("Eski dosyalar saklandı:\r  EXAM.dat -> EXAM.dat.2"_cp)) << summary;

    // An empty data file is replaced at the first No: nothing is lost.
    op = ScriptedOperator{};
    // An empty file loses nothing, so a single No replaces it without the confirmation. No
    // EXAM.dat.3 appears, which would have been the next free name after .1 and .2.
    writeFile(data(), "");
    sheet({{1, "DD"}});
    op.answer(Answer::No);
    ASSERT_EQ(read(), ReadResult::RunEnded);
    EXPECT_EQ(op.questions().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(data("EXAM.dat.3")));
}

// The record width is 4 + 2 + 3 = 9, with the Q field counted. The three lines are 0007..abc,
// 0041..Def and the bare XYZ, so the question shows 3. The cut last line is reported by its line
// number, and its missing CRLF is added.
TEST_F(OutputFilesTest, ReadBackSplitsByRecordWidthAndContinuesCounters)
{
    // R (4) Q (2) G (3): "Q" fields are counted when splitting.
    layout({fieldLine(4, "R"), fieldLine(2, "Q"), fieldLine(3, "G")});
    writeFile(data(), "0007..abc\r\n0041..Def\nXYZ"); // mixed line ends, last one bare
    op.answer(Answer::Yes);
    // Answers the counter prompt that follows the Yes to the append question.
    op.type("42");
    ASSERT_EQ(read(), ReadResult::RunEnded); // no sheet: the panel keeps the read-back
    EXPECT_EQ(op.questions()[0], kAppendQ1 + "3\r" + kAppendQ2);
    // the bare last line is reported as cut, then ended before anything is appended
    EXPECT_EQ(op.messages(), std::vector<std::string>{"Veri dosyasının son satırı eksik: 3. satır"_cp});
    EXPECT_EQ(readFile(data()), "0007..abc\r\n0041..Def\nXYZ\r\n");
    // the last line "XYZ" gives the R field "XYZ" -> no number -> counter 1
    EXPECT_EQ(op.events[3].defaultText, "1");
    // Label8 holds text built from the last record read back, which here is the short line XYZ.
    EXPECT_EQ(op.text("Label8"), "XYZ\r\r\r");
    // knownValueHas finds ABC and def although the file holds abc and Def, so the lookup does not
    // go by letter case.
    EXPECT_TRUE(knownValueHas(p, "ABC"));
    EXPECT_TRUE(knownValueHas(p, "def"));
    // Three known values are kept, one per read-back line, including the empty G field of XYZ.
    EXPECT_EQ(p.tables.KayitliDegerler.size(), 3u); // abc, Def, "" (from XYZ)
}

// The last R value 0041 makes 42 the proposed counter (events[2].defaultText). Accepting it
// numbers the new records 0042 and 0043, zero-padded to the field's width of 4. The count is 2
// read back plus 2 new, so 4.
TEST_F(OutputFilesTest, CounterContinuesFromLastRecord)
{
    layout({fieldLine(4, "R"), fieldLine(2, "K")});
    writeFile(data(), "0040AA\r\n0041BB\r\n");
    op.answer(Answer::Yes);
    op.type("42"); // accept the proposal
    sheet({{2, "CC"}});
    sheet({{2, "DD"}});
    ASSERT_EQ(read(), ReadResult::RunEnded);
    EXPECT_EQ(op.events[2].defaultText, "42");
    EXPECT_EQ(lines(data()), (std::vector<std::string>{"0040AA", "0041BB", "0042CC", "0043DD"}));
    EXPECT_EQ(p.state.KagitSayisi, 4);
}

// Reads back 40000 records, past the 16-bit range, and continues with 40001. Both the count and
// the next R field must carry the full value.
TEST_F(OutputFilesTest, MoreThan32767RecordsAreCountedAndContinued)
{
    layout({fieldLine(6, "R")});
    std::string big;
    // Each line is six digits plus CRLF, so 8 bytes, and 40000 lines need 320000 bytes.
    big.reserve(40000 * 8);
    for (int i = 1; i <= 40000; ++i) {
        std::string n = std::to_string(i);
        big += std::string(6 - n.size(), '0') + n + "\r\n";
    }
    writeFile(data(), big);
    op.answer(Answer::Yes);
    op.type("40001");
    // A sheet with no values: its only field, R, takes the counter, which gives 040001.
    sheet({});
    ASSERT_EQ(read(), ReadResult::RunEnded);
    EXPECT_EQ(op.questions()[0], kAppendQ1 + "40000\r" + kAppendQ2);
    EXPECT_EQ(p.state.KagitSayisi, 40001);
    EXPECT_EQ(op.text("Label2(0)"), "40001");
    EXPECT_EQ(lines(data()).back(), "040001");
}

// recordLine(p, true) puts Ayirici between the fields it writes. Q and q fields write nothing and
// take no separator of their own: a last Q leaves 12;AB;, and a middle q gives 12||7.
// recordLine(p, false) writes no separators and also leaves the Q fields out.
TEST(RecordFormat, SeparatorsAndQFields)
{
    struct Case {
        const char* name;
        std::vector<std::string> kinds;
        bool separators;
        std::string sep, line, errorLine;
    } cases[] = {
        {.name = "plain",
         .kinds = {"K", "K", "K"},
         .separators = false,
         .sep = ";",
         .line = "12AB7",
         .errorLine = "12AB7"},
        {.name = "separated",
         .kinds = {"K", "K", "K"},
         .separators = true,
         .sep = ";",
         .line = "12;AB;7",
         .errorLine = "12AB7"},
        {.name = "last Q",
         .kinds = {"K", "K", "Q"},
         .separators = true,
         .sep = ";",
         .line = "12;AB;",
         .errorLine = "12AB"},
        {.name = "middle Q",
         .kinds = {"K", "q", "K"},
         .separators = true,
         .sep = "||",
         .line = "12||7",
         .errorLine = "127"},
        {.name = "four-char",
         .kinds = {"K", "K", "K"},
         .separators = true,
         .sep = "<=>!",
         .line = "12<=>!AB<=>!7",
         .errorLine = "12AB7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built without the fixture. Only the field count, kinds, values and separator are set
        // before recordLine is called.
        Program p;
        p.layout.AlanSayisi = 3;
        const char* v[] = {"12", "AB", "7"};
        for (int i = 1; i <= 3; ++i) {
            // AlanTuru and AlanDegeri are indexed from 1, so field i takes kinds[i - 1] and v[i -
            // 1].
            p.layout.AlanTuru.set(i, c.kinds[static_cast<size_t>(i - 1)]);
            p.tables.AlanDegeri.set(i, v[i - 1]);
        }
        p.settings.Ayirici = c.sep;
        EXPECT_EQ(recordLine(p, c.separators), c.line);
        EXPECT_EQ(recordLine(p, false), c.errorLine);
    }
}

// Only a field 345 holding exactly E, not e or EE, turns fields 25, 33, … 337 (every eighth, 40
// fields) into a single space. Neighbours such as 24, 26 and 353 keep their values.
TEST(RecordFormat, BlankRuleOfFields24To349)
{
    for (const char* mark : {"E", "e", "EE"}) {
        SCOPED_TRACE(mark);
        Program p;
        // Fills 500 fields with v so that any field the rule touches, or wrongly leaves, is
        // visible.
        for (int i = 1; i <= 500; ++i) p.tables.AlanDegeri.set(i, "v");
        p.tables.AlanDegeri.set(345, mark);
        applyBlankRule(p);
        const bool blanks = std::string(mark) == "E";
        for (int f = 25; f <= 337; f += 8) {
            EXPECT_EQ(p.tables.AlanDegeri[f], blanks ? " " : "v") << f;
        }
        EXPECT_EQ(p.tables.AlanDegeri[24], "v");
        EXPECT_EQ(p.tables.AlanDegeri[345 + 8], "v");
        EXPECT_EQ(p.tables.AlanDegeri[26], "v");
    }
}

// Both sheets carry the same 345 values with E in field 345. The good record has spaces at indexes
// 24 and 336 (fields 25 and 337). The faulty sheet's error record keeps every x, ending in yE.
TEST_F(OutputFilesTest, BlankRuleAppliesToRecordsNotToErrorRecords)
{
    p.settings.CiftCikisTepsisi = 1;
    // fields 1..345, all kind K of width 1
    std::vector<std::string> f(345, fieldLine(1, "K"));
    layout(f);
    std::map<int, std::string> v;
    for (int i = 1; i <= 345; ++i) v[i] = "x";
    v[344] = "y";
    v[345] = "E";
    sheet(v);
    // The second sheet ends as Faulty, so with CiftCikisTepsisi = 1 its record goes to
    // EXAM.dat.hat instead of the data file.
    Sheet bad{v, SheetOutcome::Faulty, SheetOutcome::Validate, true};
    link.sheets.push_back(bad);
    ASSERT_EQ(read(), ReadResult::RunEnded);
    const std::string rec = lines(data())[0];
    ASSERT_EQ(rec.size(), 345u);
    EXPECT_EQ(rec[24], ' ');  // field 25
    EXPECT_EQ(rec[336], ' '); // field 337
    EXPECT_EQ(rec[23], 'x');
    EXPECT_EQ(lines(data("EXAM.dat.hat"))[0], std::string(343, 'x') + "yE");
}

// The chosen path lies in a folder that does not exist. The single message begins with the
// write-error text and the code 1, and must carry more text after it.
TEST_F(OutputFilesTest, DataFileThatCannotBeCreatedEndsTheProgram)
{
    layout({fieldLine(2, "K")});
    op.chooseFile((dir / "no_such_folder" / "EXAM").string());
    // Called directly with layout name L; the data file name comes from chooseFile.
    EXPECT_THROW(ReadCommand(p, op, link, "L"), ProgramEnd);
    ASSERT_EQ(op.messages().size(), 1u);
    EXPECT_EQ(op.messages()[0].rfind("Dosya yazma hatası 1 "_cp, 0), 0u);
    EXPECT_GT(op.messages()[0].size(), std::string("Dosya yazma hatası 1 "_cp).size());
}

// A run whose files cannot all be made ready ends or is refused before it changes
// anything: the data file stays whole, whatever the answer.
TEST_F(OutputFilesTest, ErrorFileThatCannotBeReplacedEndsTheProgram)
{
    p.settings.CiftCikisTepsisi = 1;
    layout({fieldLine(2, "K")});
    struct Case {
        const char* name;
        Answer answer;
        bool folderAsNote;   // a folder in place of the error file's note
        std::string message; // the start of the one message
    } cases[] = {
        {"note a folder, Yes", Answer::Yes, true, data("EXAM.dat.hat.jrn").string() + " bir dosya değil"_cp},
        {"note a folder, No", Answer::No, true, data("EXAM.dat.hat.jrn").string() + " bir dosya değil"_cp},
        // The folder's new entries (the notes beside the files) not on the device.
        {"folder not synced, Yes", Answer::Yes, false, "Dosya yazma hatası 2 "_cp},
        {"folder not synced, No", Answer::No, false, "Dosya yazma hatası 3 "_cp},
    };
    // In each case the data file holds one record, AA, which must survive unchanged whatever the
    // outcome.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(data(), "AA\r\n");
        // Clears the previous case's note path before this case decides whether a folder stands
        // there.
        std::filesystem::remove(data("EXAM.dat.hat.jrn"));
        if (c.folderAsNote) std::filesystem::create_directory(data("EXAM.dat.hat.jrn"));
        RecordingWatch watch;
        // Syncing fails only for the data folder itself, and only in the two non-folder cases.
        // Every other sync reports Device.
        watch.onSync = [&](const std::filesystem::path& path) {
            return !c.folderAsNote && path == dir ? FileWatch::Sync::Fail : FileWatch::Sync::Device;
        };
        // Points the program at a watch local to this loop pass, so the pointer is set back to
        // nullptr before the watch goes out of scope.
        p.fileWatch = &watch;
        op = ScriptedOperator{};
        op.answer(c.answer);
        if (c.answer == Answer::No) op.answer(Answer::Yes); // the old files kept aside
        if (c.folderAsNote) {
            // A folder where the error file's note belongs refuses the run before the append
            // question, whatever the answer.
            EXPECT_EQ(read(), ReadResult::DataFileRefused);
            EXPECT_TRUE(op.questions().empty());
        } else {
            EXPECT_THROW(read(), ProgramEnd);
        }
        p.fileWatch = nullptr;
        ASSERT_EQ(op.messages().size(), 1u);
        EXPECT_EQ(op.messages()[0].rfind(c.message, 0), 0u) << op.messages()[0];
        EXPECT_FALSE(holdsOpen(data()));
        EXPECT_EQ(readFile(data()), "AA\r\n");
        EXPECT_FALSE(std::filesystem::exists(data("EXAM.dat.1")));
        // remove_all, because the note path may be a folder.
        std::filesystem::remove_all(data("EXAM.dat.hat.jrn"));
    }
}

#ifndef _WIN32
// (Linux: a process's file-size limit stands in for a full disk.)
// Makes every write beyond `limit` bytes of any file fail with EFBIG, as a full disk
// would, for the lifetime of the object.
class FileSizeLimit {
public:
    // Saves the old limit and the SIGXFSZ handler, then ignores the signal before lowering the
    // limit. A write past the limit then returns EFBIG instead of the signal ending the test
    // process. Only the soft limit rlim_cur is changed.
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = m_old;
        r.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    // Puts back the saved limits first, then the old signal handler, so the signal comes back only
    // once writes no longer exceed the limit.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    // The limits read in the constructor, restored whole by the destructor.
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// The old file holds 12 bytes, and each record is 200 + 2 = 202 bytes. The limit is 12 + 202 + 101
// = 315, so record A fits (ending at byte 214) and only 101 of B's 202 bytes could. The file must
// end after A's CRLF, with no part of B.
TEST_F(OutputFilesTest, RecordThatCannotBeWrittenEndsTheRunWithoutPartialLine)
{
    layout({fieldLine(10, "K")});
    writeFile(data(), "0123456789\r\n");
    op.answer(Answer::Yes);
    // Values are written as they stand, so records of 200 characters: beyond the note
    // kept beside the file, which the limit must let through.
    const std::string a(200, 'A');
    sheet({{1, a}});
    sheet({{1, std::string(200, 'B')}}); // 12 + 202 bytes fit, this one only in part
    sheet({{1, std::string(200, 'C')}});
    ReadResult r;
    {
        // The limit holds only inside this block, so the file checks after it run without it.
        FileSizeLimit limit(12 + 202 + 101);
        r = read();
    }
    EXPECT_EQ(r, ReadResult::RunEnded);
    ASSERT_EQ(op.messages().size(), 1u);
    EXPECT_EQ(op.messages()[0].rfind("Dosya yazma hatası "_cp, 0), 0u);
    EXPECT_EQ(readFile(data()), "0123456789\r\n" + a + "\r\n");
    // The count is the one old record plus A, so 2, and B is not counted.
    EXPECT_EQ(p.state.KagitSayisi, 2);
    EXPECT_EQ(p.state.OkunanSayisi, 1);
    EXPECT_EQ(link.sheets.size(), 1u); // the run ended: sheet C never read
    EXPECT_FALSE(holdsOpen(data()));
    EXPECT_FALSE(op.running());
}

// The 300-character value is written as it stands, so the error record needs 302 bytes against a
// limit of 200. The error file stays empty and the faulty count stays 0, yet the sheet is still
// ejected once to tray 2.
TEST_F(OutputFilesTest, ErrorRecordThatCannotBeWrittenEndsTheRun)
{
    p.settings.CiftCikisTepsisi = 1;
    layout({fieldLine(20, "K")});
    link.sheets.push_back({{{1, std::string(300, 'E')}}, SheetOutcome::Faulty, {}, true});
    sheet({{1, "never"}});
    {
        FileSizeLimit limit(200);
        EXPECT_EQ(read(), ReadResult::RunEnded);
    }
    ASSERT_EQ(op.messages().size(), 1u);
    EXPECT_EQ(readFile(data("EXAM.dat.hat")), "");
    EXPECT_EQ(p.state.HataliSayisi, 0);
    EXPECT_EQ(link.count("eject 2"), 1); // the sheet still goes to the reject tray
    // The good sheet behind the faulty one is never read, because the run ends at the failed error
    // record.
    EXPECT_EQ(link.sheets.size(), 1u);
}
#endif

// Both files as a run killed inside a record leaves them: the unfinished bytes go to
// NAME.torn, the files are cut back to whole records, and the operator learns which.
TEST_F(OutputFilesTest, UnfinishedRecordsOfAKilledRunAreSetAsideAndNamed)
{
    p.settings.CiftCikisTepsisi = 1;
    layout({fieldLine(2, "K")});
    // Writes the note beside the file as a run leaves it while writing a record that starts at
    // byte start, keeping the bytes before that point.
    auto noteUnfinished = [](const std::filesystem::path& file, uint64_t start) {
        const std::string before = readFile(file).substr(0, start);
        writeFile(journalPathOf(file), journalText({start, 4, JournalNote::kNone, 0, before, std::nullopt}));
    };
    // The data file has two whole records; the C from byte 8 onward is unfinished. The error file
    // has one whole record; the F from byte 4 onward is unfinished.
    writeFile(data(), "AA\r\nBB\r\nC");
    noteUnfinished(data(), 8);
    writeFile(data("EXAM.dat.hat"), "EE\r\nF");
    noteUnfinished(data("EXAM.dat.hat"), 4);
    writeFile(data("EXAM.dat.torn"), "earlier");
    op.answer(Answer::Yes);
    sheet({{1, "ZZ"}});
    ASSERT_EQ(read(), ReadResult::RunEnded);

    // The error file's message comes first, then the data file's, which names record 3.
    ASSERT_EQ(op.messages().size(), 2u);
    EXPECT_EQ(op.messages()[0],
              "Hatalı kağıt dosyasının son kaydı yarım kalmış\r"
              "Yarım kayıt EXAM.dat.hat.torn dosyasına ayrıldı.\r"
              "Okuyucudan en son çıkan kağıdı yeniden okutunuz."_cp);
    EXPECT_EQ(op.messages()[1],
              "Veri dosyasının son kaydı yarım kalmış: 3. kayıt\r"
              "Yarım kayıt EXAM.dat.torn dosyasına ayrıldı.\r"
              "Okuyucudan en son çıkan kağıdı yeniden okutunuz."_cp);
    ASSERT_EQ(op.questions().size(), 1u);
    EXPECT_EQ(op.questions()[0], kAppendQ1 + "2\r" + kAppendQ2);
    // The count is the two whole records plus ZZ. The cut C is not counted, and the question
    // showed 2.
    EXPECT_EQ(p.state.KagitSayisi, 3);
    EXPECT_EQ(readFile(data()), "AA\r\nBB\r\nZZ\r\n");
    // The unfinished bytes are appended after what EXAM.dat.torn already held.
    EXPECT_EQ(readFile(data("EXAM.dat.torn")), "earlierC");
    EXPECT_EQ(readFile(data("EXAM.dat.hat")), "EE\r\n");
    EXPECT_EQ(readFile(data("EXAM.dat.hat.torn")), "F");
    EXPECT_FALSE(std::filesystem::exists(journalPathOf(data())));
    EXPECT_FALSE(std::filesystem::exists(journalPathOf(data("EXAM.dat.hat"))));
}

// A data or error file that another run holds, or that is no regular file: the run
// does not start, the operator reads why, and nothing is written or made.
TEST_F(OutputFilesTest, FilesInUseOrNotRegularRefuseTheRun)
{
    // Each message starts with the folder path and a trailing separator, then the file name, then
    // one of these two texts.
    const std::string inUse =
        " dosyası başka bir okumada kullanılıyor.\r"
        "Bir dosyaya aynı anda tek okuma yazabilir."_cp;
    const std::string notAFile =
        " bir dosya değil (bir klasör ya da özel bir dosya).\r"
        "Lütfen başka bir dosya adı seçiniz."_cp;
    enum class Block { Held, Folder, Pipe };
    struct Case {
        const char* name;
        const char* file;
        Block block;
        std::string message;
    } cases[] = {
        {.name = "data file held", .file = "EXAM.dat", .block = Block::Held, .message = "EXAM.dat" + inUse},
        {.name = "data file a folder", .file = "EXAM.dat", .block = Block::Folder, .message = "EXAM.dat" + notAFile},
        {.name = "data file a pipe", .file = "EXAM.dat", .block = Block::Pipe, .message = "EXAM.dat" + notAFile},
        {.name = "error file held", .file = "EXAM.dat.hat", .block = Block::Held, .message = "EXAM.dat.hat" + inUse},
        {.name = "error file a pipe",
         .file = "EXAM.dat.hat",
         .block = Block::Pipe,
         .message = "EXAM.dat.hat" + notAFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh folder, so the program, the layout file and the blocked file all
        // start anew.
        test::TempFolder other;
        p = Program{};
        p.folder = other.path();
        p.settings.Baglanti = 2;
        p.settings.CiftCikisTepsisi = 1;
        op = ScriptedOperator{};
        const auto in = [&](const std::string& name) { return other.path() / name; };
        // The layout is written into the new folder, because p.folder now points there: a header
        // line and one 2-wide K field.
        writeFile(in("L.fmt"), "50=48=12=N=*= =\r\n" + fieldLine(2, "K") + "\r\n");
        OsFile holder;
        if (c.block == Block::Held) {
            writeFile(in(c.file), "AA\r\n");
#ifdef _WIN32
            // Windows: a run holds its files by the share mode of an open for writing.
            ASSERT_FALSE(holder.open(in(c.file), OsFile::Access::ReadAppend, OsFile::Create::No));
#else
            // open and tryLock give a false value on success, as the ASSERT_FALSE checks require.
            // Holding this lock stands for another run using the file.
            ASSERT_FALSE(holder.open(in(c.file), OsFile::Access::Read, OsFile::Create::No));
#endif
            ASSERT_FALSE(holder.tryLock());
        } else if (c.block == Block::Folder) {
            std::filesystem::create_directory(in(c.file));
        } else {
#ifdef _WIN32
            // Skips the pipe cases on Windows without running any checks.
            continue; // no named pipes in folders on Windows
#else
            ASSERT_EQ(::mkfifo(in(c.file).c_str(), 0644), 0);
#endif
        }
        op.chooseFile((other.path() / "EXAM").string());
        op.answer(Answer::Yes);
        sheet({{1, "ZZ"}});
        // The refusal comes before any question or sheet read, so the scripted Yes and the ZZ
        // sheet stay unused.
        EXPECT_EQ(ReadCommand(p, op, link, "L"), ReadResult::DataFileRefused);
        ASSERT_EQ(op.messages().size(), 1u);
        EXPECT_EQ(op.messages()[0], (other.path() / "").string() + c.message);
        EXPECT_TRUE(op.questions().empty());
        EXPECT_FALSE(op.running());
        // Releases the lock before checking that the run itself does not hold the data file.
        holder.close();
        EXPECT_FALSE(holdsOpen(in("EXAM.dat")));
        if (c.block == Block::Held) {
            EXPECT_EQ(readFile(in(c.file)), "AA\r\n");
        }
        // When only the error file is blocked, the data file must not have been made, so both
        // files are checked before either is created.
        if (std::string(c.file) != "EXAM.dat") {
            EXPECT_FALSE(std::filesystem::exists(in("EXAM.dat"))) << "the data file was made";
        }
        link.sheets.clear();
    }
}

// The faulty count stays at INT32_MAX after one more faulty sheet instead of wrapping. The sheet's
// error record is still written.
TEST_F(OutputFilesTest, CountersStopAtTheirLargestValueInsteadOfWrapping)
{
    p.settings.CiftCikisTepsisi = 1;
    layout({fieldLine(2, "K")});
    p.state.HataliSayisi = INT32_MAX;
    link.sheets.push_back({{{1, "EE"}}, SheetOutcome::Faulty, {}, true});
    ASSERT_EQ(read(), ReadResult::RunEnded);
    EXPECT_EQ(p.state.HataliSayisi, INT32_MAX);
    EXPECT_EQ(readFile(data("EXAM.dat.hat")), "EE\r\n");
}

} // namespace
} // namespace tarvel::test
