// The older edition's reading run core: the sheet display printed into Picture3, the
// layout's first line, the bare file-write message and the Turkish-only USB status
// messages.
#include "common/program_end.h"
#include "common/text1254.h"
#include "core_support.h"
#include "edition.h"
#include "layout/layout_loader.h"
#include "link/usb/usb_status.h"
#include "run/display_text.h"
#include "support/file_watch.h"
#include "support/temp_folder.h"
#include "support/usb_sim.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace tarvel::test {
namespace {

static_assert(kOlderEdition, "these tests run against the older edition's libraries");

const std::string kWriteError = "Dosya yazma hatası"_cp;

using OlderDisplay = RunFixture;

TEST_F(OlderDisplay, FiftyColumnRulersAndValuesEndedByCrArePrintedIntoPicture3WithoutNames)
{
    p.state.AlanAdlariGoster = true; // Check6 switches ruler lines here, never names
    layout({fieldLine(2, "X", "AD"), fieldLine(3, "Q", "GIZLI"), fieldLine(3, "X", "SOYAD")});
    sheet({{1, "12"}, {2, "xyz"}, {3, "A B"}});
    sheet({{1, "34"}, {2, "xyz"}, {3, "CD "}});
    ASSERT_EQ(read(), ReadResult::RunEnded);

    EXPECT_EQ(lines(data()), (std::vector<std::string>{"12A B", "34CD "}));
    const std::string rulers =
        "         1         2         3         4         5\r"
        "12345678901234567890123456789012345678901234567890\r";
    EXPECT_EQ(op.text("Picture3"), rulers + "34\rCD \r"); // the last good sheet
    EXPECT_EQ(op.text("Label8"), visibleBlanks(rulers) + "34\rCD_\r");
    EXPECT_EQ(op.text("Text14"), "");
    EXPECT_FALSE(op.visible("Text14")); // the edition has none to show
}

TEST_F(OlderDisplay, ExistingDataFileShowsItsLastRecordInLabel8AsTheCurrentEditionDoes)
{
    layout({fieldLine(2, "X"), fieldLine(3, "X")});
    writeFile(data(), "11AAA\r\n22B C\r\n");
    op.answer(Answer::Yes);
    ASSERT_EQ(read(), ReadResult::RunEnded);
    EXPECT_EQ(op.text("Label8"), "22\rB C\r");
    EXPECT_EQ(op.text("Picture3"), ""); // no good sheet yet
}

struct HeaderCase {
    const char* name;
    std::string bytes;
    LoadResult result;
    int16_t CizgiSayisi;
    std::string KoyulukEsigi;
    std::string OkumaYonu;
};

TEST(OlderLayoutHeader, Utf16MarkIsDroppedFromLineOneAndUtf8MarkIsStillRefused)
{
    const std::string body = "50=48=12=T=*= =\r\n01=01=01=02=0=D=0123456789=X=AD==\r\n";
    const HeaderCase cases[] = {
        {"FF FE before line 1", "\xFF\xFE" + body, LoadResult::Loaded, 50, "C", "T"},
        {"no mark", body, LoadResult::Loaded, 50, "C", "T"},
        // A UTF-8 mark glued to the first value would silently break every sheet.
        {"UTF-8 mark", "\xEF\xBB\xBF" + body, LoadResult::Refused, 7, "1", "N"},
    };
    const test::TempFolder tmp;
    const std::filesystem::path& dir = tmp.path();
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir / "L.fmt", c.bytes);
        Layout L;
        L.CizgiSayisi = 7;
        L.KoyulukEsigi = "1";
        L.OkumaYonu = "N";
        ScriptedOperator op;
        EXPECT_EQ(FmtYukle(dir / "L.fmt", L, op, {}), c.result);
        EXPECT_EQ(L.CizgiSayisi, c.CizgiSayisi);
        EXPECT_EQ(L.KoyulukEsigi, c.KoyulukEsigi);
        EXPECT_EQ(L.OkumaYonu, c.OkumaYonu);
        if (c.result == LoadResult::Loaded) {
            EXPECT_EQ(L.SutunSayisi, 48);
            EXPECT_EQ(L.AlanSayisi, 1);
            EXPECT_EQ(L.KayitUzunlugu[1], "2");
            EXPECT_TRUE(op.messages().empty());
        } else {
            EXPECT_EQ(op.messages().size(), 1u);
        }

        // The preview reads the same first line: threshold and direction.
        Layout preview;
        ScriptedOperator previewOp;
        FmtOnizle(dir, "L", preview, previewOp);
        if (c.result == LoadResult::Loaded) {
            EXPECT_EQ(preview.OkumaYonu, "T");
            EXPECT_EQ(preview.KoyulukEsigi, "C");
            EXPECT_EQ(preview.OnizlemeSayisi, 1);
        }
    }
}

using OlderFileErrors = RunFixture;

TEST_F(OlderFileErrors, EachOpeningFailureShowsOnlyTheBareMessageAndEndsTheProgram)
{
    layout({fieldLine(2, "X")});
    {
        SCOPED_TRACE("1: the data file cannot be created");
        op.chooseFile((dir / "no_such_folder" / "EXAM").string());
        EXPECT_THROW(ReadCommand(p, op, link, "L"), ProgramEnd);
        EXPECT_EQ(op.messages(), std::vector<std::string>{kWriteError});
    }
    p.settings.CiftCikisTepsisi = 1;
    writeFile(data(), "AA\r\n");
    // The notes made beside the files cannot be put on the device: the files cannot be
    // opened for the run.
    test::RecordingWatch watch;
    watch.onSync = [&](const std::filesystem::path& path) {
        return path == dir ? FileWatch::Sync::Fail : FileWatch::Sync::Device;
    };
    p.fileWatch = &watch;
    for (Answer a : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(a == Answer::Yes ? "2: appending" : "3: replacing");
        op = ScriptedOperator{};
        op.answer(a);
        if (a == Answer::No) op.answer(Answer::Yes); // the old data file kept aside
        EXPECT_THROW(read(), ProgramEnd);
        EXPECT_EQ(op.messages(), std::vector<std::string>{kWriteError});
        EXPECT_FALSE(holdsOpen(data()));
        EXPECT_EQ(readFile(data()), "AA\r\n");
    }
    p.fileWatch = nullptr;
}

TEST_F(OlderFileErrors, RecordThatCannotBeWrittenShowsTheBareMessageAndEndsTheRun)
{
    struct Case {
        const char* name;
        SheetOutcome outcome; // the record goes to the data file or to the error file
    };
    for (const Case& c : {Case{"good sheet", SheetOutcome::Validate}, Case{"bad sheet", SheetOutcome::Faulty}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(data());
        std::filesystem::remove(data("EXAM.dat.hat"));
        p.settings.CiftCikisTepsisi = 1;
        p.state.HataliSayisi = 0;
        layout({fieldLine(2, "X")});
        op = ScriptedOperator{};
        link.sheets.clear();
        // A record of 600 characters where every file may hold 500 bytes at most (room
        // for the notes kept beside the files), as on a full device.
        link.sheets.push_back({{{1, std::string(600, 'A')}}, c.outcome, SheetOutcome::Validate, true});
        link.sheets.push_back({{{1, "CD"}}});
        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = old;
        limited.rlim_cur = 500;
        setrlimit(RLIMIT_FSIZE, &limited);
        const ReadResult r = read();
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, handler);
        EXPECT_EQ(r, ReadResult::RunEnded);
        EXPECT_EQ(op.messages(), std::vector<std::string>{kWriteError});
        EXPECT_EQ(link.sheets.size(), 1u); // the run ended with the failed record
        EXPECT_EQ(p.state.KagitSayisi, 0);
        EXPECT_EQ(p.state.HataliSayisi, 0);
    }
}

TEST(OlderUsbStatus, MessagesAreTurkishInBothLanguagesWithTheEditionsOwnTexts)
{
    struct Case {
        int32_t code;
        const char* turkish; // UTF-8
    };
    const Case cases[] = {
        {0x40120001, "Ana Gövde : Extract Hatası"},
        {0x41130000, "Ön Okuma Beyaz Etiket Hatası"},
        {0x41130001, "Ön Okuma Siyah Etiket Hatası"},
        {0x42130000, "Arka Okuma Beyaz Etiket Hatası"},
        {0x42130001, "Arka Okuma Siyah Etiket Hatası"},
        {0x40120004, "Ön Okuma : Konfigürasyon Hatası"},
        // Codes the edition does not change keep the common Turkish text.
        {0x40110000, "Tepsi Boş "},
        {0x40110001, "Çift kağıt geçti"},
        {0x41120004, "Ön / Arka Okuma: Konfigürasyon Hatası"},
        {0x12345, "12345 nolu hata"},
    };
    for (const Case& c : cases) {
        for (int lisan : {0, 1}) {
            SCOPED_TRACE(std::string(c.turkish) + (lisan == 1 ? " (English interface)" : ""));
            EXPECT_EQ(usbStatusMessage(c.code, lisan), utf8ToCp1254(c.turkish));
        }
    }
}

TEST(OlderUsbStatus, QuestionLineIsTurkishInTheEnglishInterface)
{
    SimSession sim;
    sim.start();
    OmrApi api(SimSession::binFolder());
    Settings s;
    s.Lisan = 1;
    s.CiftCikisTepsisi = 1;
    s.HatadaDur = 1;
    ScriptedOperator op;
    op.answer(Answer::No);
    std::string name;
    bool back = false;
    int closed = 0;
    EXPECT_EQ(USB_Hata(0x40110001, api, s, op, name, back, [&] { ++closed; }), kEndRun);
    EXPECT_EQ(op.questions(), std::vector<std::string>{utf8ToCp1254("Çift kağıt geçti\rDevam edilecek mi?")});
    EXPECT_EQ(closed, 1);
}

} // namespace
} // namespace tarvel::test
