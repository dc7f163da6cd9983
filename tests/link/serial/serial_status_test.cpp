// Hata: the message of every status form, when it asks, and what No closes.
#include "link/serial/serial_status.h"

#include "common/text1254.h"
#include "support/scripted_operator.h"
#include "support/serial_fake_port.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

const std::string Q = "\rDevam edilecek mi?";

// Checks the per-character table. durumMesaji gives the CP1254 text for one status character; with
// its second argument true, r through w fold into the shared "Donanım hatası". durumCiddi tells
// which characters count as serious.
TEST(SerialStatusTable, CharacterMessages)
{
    struct Row {
        char c;
        const char* utf8;
        const char* single; // nullptr: the same
        // Expected durumCiddi result. 4, 6, @ and A are the only rows marked not serious, and each
        // of them appears in Questions as a status that can pass without asking.
        bool serious;
    } rows[] = {
        {.c = '1', .utf8 = "Kağıt sıkıştı", .single = nullptr, .serious = true},
        {.c = '2', .utf8 = "Kağıt problemi", .single = nullptr, .serious = true},
        {.c = '3', .utf8 = "Kağıt besleme hatası", .single = nullptr, .serious = true},
        {.c = '4', .utf8 = "Okuma çizgisi hatası", .single = nullptr, .serious = false},
        {.c = '5', .utf8 = "Kağıt bitti.", .single = nullptr, .serious = true},
        {.c = '6', .utf8 = "Çift kağıt geçti", .single = nullptr, .serious = false},
        {.c = '@', .utf8 = "Okuma çizgisi hatası", .single = nullptr, .serious = false},
        {.c = 'A', .utf8 = "Kağıt besleme zaman aşımı hatası", .single = nullptr, .serious = false},
        {.c = 'B', .utf8 = "Tepsi boş", .single = nullptr, .serious = true},
        {.c = 'C', .utf8 = "Kağıt mandalı hatası", .single = nullptr, .serious = true},
        {.c = 'D', .utf8 = "Kapak açık", .single = nullptr, .serious = true},
        {.c = 'P', .utf8 = "Gönderilen komut hatalı", .single = nullptr, .serious = true},
        {.c = 'Q', .utf8 = "İletişim hatası", .single = nullptr, .serious = true},
        {.c = 'p', .utf8 = "Donanım hatası", .single = nullptr, .serious = true},
        {.c = 'q', .utf8 = "Donanım hatası", .single = nullptr, .serious = true},
        {.c = 'r', .utf8 = "Okuma gözü yoğunluk hatası", .single = "Donanım hatası", .serious = true},
        {.c = 's', .utf8 = "Okuma gözü yoğunluk hatası", .single = "Donanım hatası", .serious = true},
        {.c = 't', .utf8 = "Barkod donanım hatası", .single = "Donanım hatası", .serious = true},
        {.c = 'u', .utf8 = "Barkod donanım hatası", .single = "Donanım hatası", .serious = true},
        {.c = 'v', .utf8 = "Ana gövde donanım hatası", .single = "Donanım hatası", .serious = true},
        {.c = 'w', .utf8 = "Ana gövde sürücü sistemi donanım hatası", .single = "Donanım hatası", .serious = true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(1, r.c));
        // Expected strings are written in UTF-8 and run through utf8ToCp1254, because
        // durumMesaji's output must match CP1254 bytes.
        EXPECT_EQ(durumMesaji(r.c, false), utf8ToCp1254(r.utf8));
        // Rows r through w are the only ones whose two forms differ. For example, 'w' gives the
        // long drive-system text with false and "Donanım hatası" with true.
        EXPECT_EQ(durumMesaji(r.c, true), utf8ToCp1254(r.single ? r.single : r.utf8));
        EXPECT_EQ(durumCiddi(r.c), r.serious);
    }
    // Characters with no table entry, such as 0 and 7 to 9, must give an empty message and not be
    // serious. Wrapping the literal in std::string makes the loop walk its 12 characters without
    // the terminating NUL.
    for (char c : std::string("0789EZaxy?/ ")) {
        EXPECT_TRUE(durumMesaji(c, false).empty()) << c;
        EXPECT_FALSE(durumCiddi(c)) << c;
    }
}

// Checks doubled characters plus the 4/0 mixes. Every one asks at hatadaDur 0 on both tray
// settings, and rr to ww take the short hardware text, the same as durumMesaji gives with its flag
// true.
TEST(SerialStatusTable, TwoCharacterMessages)
{
    struct Row {
        const char* status;
        const char* utf8;
    } rows[] = {
        {.status = "11", .utf8 = "Kağıt sıkıştı"},
        {.status = "22", .utf8 = "Kağıt problemi"},
        {.status = "33", .utf8 = "Kağıt besleme hatası"},
        {.status = "55", .utf8 = "Kağıt bitti."},
        {.status = "66", .utf8 = "Çift kağıt geçti"},
        {.status = "AA", .utf8 = "Kağıt besleme zaman aşımı hatası"},
        {.status = "BB", .utf8 = "Tepsi boş"},
        {.status = "CC", .utf8 = "Kağıt mandalı hatası"},
        {.status = "DD", .utf8 = "Kapak açık"},
        {.status = "PP", .utf8 = "Gönderilen komut hatalı"},
        {.status = "QQ", .utf8 = "İletişim hatası"},
        {.status = "40", .utf8 = "Arka yüz Okuma çizgisi hatası"},
        {.status = "04", .utf8 = "Ön yüz Okuma çizgisi hatası"},
        {.status = "44", .utf8 = "Her iki yüz Okuma çizgisi hatası"},
        {.status = "@@", .utf8 = "Okuma çizgisi hatası"},
        {.status = "pp", .utf8 = "Donanım hatası"},
        {.status = "qq", .utf8 = "Donanım hatası"},
        {.status = "rr", .utf8 = "Donanım hatası"},
        {.status = "ss", .utf8 = "Donanım hatası"},
        {.status = "tt", .utf8 = "Donanım hatası"},
        {.status = "uu", .utf8 = "Donanım hatası"},
        {.status = "vv", .utf8 = "Donanım hatası"},
        {.status = "ww", .utf8 = "Donanım hatası"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.status);
        for (int tray : {0, 1}) {
            // With tray true and hatadaDur 0, the single statuses 6, @ and A stay silent in
            // Questions, yet the pairs 66, @@ and AA still ask here.
            const auto s = hataSorusu(r.status, tray == 1, 0);
            EXPECT_TRUE(s.ask);
            // On the tray setting, only 44 and @@ drop their message and leave Q alone; the other
            // pairs keep theirs. For example, "44" gives "Her iki yüz Okuma çizgisi hatası" plus Q
            // with tray false, but bare Q with tray true.
            const bool bare = tray == 1 && (std::string(r.status) == "44" || std::string(r.status) == "@@");
            EXPECT_EQ(s.text, bare ? Q : utf8ToCp1254(r.utf8) + Q);
        }
    }
}

// Checks hataSorusu across status forms: single characters; pairs, where the second character
// fills the front line and the first the back line; and the cases that get only the re-read
// request with no question line (lengths 0 and 3, 9, 99 and X).
TEST(SerialStatus, Questions)
{
    struct Case {
        const char* status;
        bool tray;
        // Only 1 makes a non-serious status ask on the tray setting; 0 and 2 both let it pass, as
        // the 6, A and 4 cases show.
        int hatadaDur;
        // Whether the operator must be asked; the text is built and checked even when this is
        // false.
        bool ask;
        std::string text; // UTF-8, CR as \r
    } cases[] = {
        {.status = "1", .tray = false, .hatadaDur = 0, .ask = true, .text = "Kağıt sıkıştı\rDevam edilecek mi?"},
        {.status = "1", .tray = true, .hatadaDur = 0, .ask = true, .text = "Kağıt sıkıştı\rDevam edilecek mi?"},
        {.status = "6", .tray = true, .hatadaDur = 0, .ask = false, .text = "Çift kağıt geçti\rDevam edilecek mi?"},
        {.status = "6", .tray = true, .hatadaDur = 1, .ask = true, .text = "Çift kağıt geçti\rDevam edilecek mi?"},
        {.status = "6", .tray = false, .hatadaDur = 0, .ask = true, .text = "Çift kağıt geçti\rDevam edilecek mi?"},
        {.status = "@", .tray = false, .hatadaDur = 0, .ask = true, .text = "Okuma çizgisi hatası\rDevam edilecek mi?"},
        {.status = "@", .tray = true, .hatadaDur = 1, .ask = true, .text = "\rDevam edilecek mi?"},
        {.status = "@", .tray = true, .hatadaDur = 0, .ask = false, .text = "\rDevam edilecek mi?"},
        {.status = "41",
         .tray = false,
         .hatadaDur = 0,
         .ask = true,
         .text = "Ön yüz : Kağıt sıkıştı\rArka yüz : Okuma çizgisi hatası \rDevam edilecek mi?"},
        {.status = "60",
         .tray = false,
         .hatadaDur = 0,
         .ask = true,
         .text = "Ön yüz : \rArka yüz : Çift kağıt geçti \rDevam edilecek mi?"},
        {.status = "60",
         .tray = true,
         .hatadaDur = 0,
         .ask = true,
         .text = "Ön yüz : \rArka yüz : Çift kağıt geçti \rDevam edilecek mi?"},
        {.status = "r0",
         .tray = false,
         .hatadaDur = 0,
         .ask = true,
         .text = "Ön yüz : \rArka yüz : Okuma gözü yoğunluk hatası \rDevam edilecek mi?"},
        {.status = "r", .tray = false, .hatadaDur = 0, .ask = true, .text = "Donanım hatası\rDevam edilecek mi?"},
        {.status = "99", .tray = false, .hatadaDur = 0, .ask = true, .text = "Lütfen bu kağıdı tekrar okutun"},
        {.status = "99", .tray = true, .hatadaDur = 0, .ask = true, .text = "Lütfen bu kağıdı tekrar okutun"},
        {.status = "9", .tray = true, .hatadaDur = 0, .ask = true, .text = "Lütfen bu kağıdı tekrar okutun"},
        {.status = "X", .tray = false, .hatadaDur = 0, .ask = true, .text = "Lütfen bu kağıdı tekrar okutun"},
        {.status = "X", .tray = true, .hatadaDur = 0, .ask = true, .text = "Lütfen bu kağıdı tekrar okutun"},
        {.status = "", .tray = false, .hatadaDur = 0, .ask = true, .text = "Lütfen bu kağıdı tekrar okutun"},
        {.status = "123", .tray = true, .hatadaDur = 0, .ask = true, .text = "Lütfen bu kağıdı tekrar okutun"},
        {.status = "00", .tray = false, .hatadaDur = 0, .ask = true, .text = "\rDevam edilecek mi?"},
        {.status = "0X", .tray = true, .hatadaDur = 0, .ask = true, .text = "\rDevam edilecek mi?"},
        {.status = "44", .tray = true, .hatadaDur = 0, .ask = true, .text = "\rDevam edilecek mi?"},
        {.status = "A",
         .tray = true,
         .hatadaDur = 0,
         .ask = false,
         .text = "Kağıt besleme zaman aşımı hatası\rDevam edilecek mi?"},
        {.status = "4", .tray = true, .hatadaDur = 2, .ask = false, .text = "Okuma çizgisi hatası\rDevam edilecek mi?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.status) + " tray " + std::to_string(c.tray) + " stop " +
                     std::to_string(c.hatadaDur));
        // For example, with "41" the second character 1 gives the front line "Ön yüz : Kağıt
        // sıkıştı" and the first character 4 gives the back line with a trailing space. Such a
        // pair asks even where its parts alone would not, and "r0" shows that mixed pairs use the
        // long text for r.
        const auto s = hataSorusu(c.status, c.tray, c.hatadaDur);
        EXPECT_EQ(s.ask, c.ask);
        // "00" and "0X" give bare Q rather than empty face lines, so a pair whose two messages are
        // both empty reads as no message. "60" still prints "Ön yüz : " because its back line has
        // text.
        EXPECT_EQ(s.text, utf8ToCp1254(c.text));
    }
}

TEST(SerialStatus, BytesReceivedShownWhenTheySayMore)
{
    // The bytes behind a status the tables do not know, bytes beyond a status and the
    // count behind "@" go under the message, before the question line when there is one.
    struct Case {
        const char* name;
        // status is what the reply was read as and gelen is the raw reply; they can differ, as
        // with "@" read from "049".
        std::string status, gelen;
        bool tray;
        int hatadaDur;
        std::string text; // UTF-8, CR as \r
    } cases[] = {
        {.name = "garbage",
         .status = "\x7f",
         .gelen = "\x7f#\x15",
         .tray = false,
         .hatadaDur = 0,
         .text = "Lütfen bu kağıdı tekrar okutun\rOkuyucudan gelen: <DEL>#<NAK>"},
        {.name = "unknown, alone",
         .status = "X",
         .gelen = "X",
         .tray = true,
         .hatadaDur = 0,
         .text = "Lütfen bu kağıdı tekrar okutun\rOkuyucudan gelen: X"},
        {.name = "accepted start, more behind",
         .status = "0",
         .gelen = "0#",
         .tray = false,
         .hatadaDur = 0,
         .text = "Lütfen bu kağıdı tekrar okutun\rOkuyucudan gelen: 0#"},
        {.name = "known with more",
         .status = "1",
         .gelen = "1\xFE",
         .tray = false,
         .hatadaDur = 0,
         .text = "Kağıt sıkıştı\rOkuyucudan gelen: 1<xFE>\rDevam edilecek mi?"},
        {.name = "known as it is",
         .status = "1",
         .gelen = "1",
         .tray = false,
         .hatadaDur = 0,
         .text = "Kağıt sıkıştı\rDevam edilecek mi?"},
        {.name = "known pair",
         .status = "99",
         .gelen = "99",
         .tray = false,
         .hatadaDur = 0,
         .text = "Lütfen bu kağıdı tekrar okutun"},
        {.name = "unknown pair",
         .status = "\x7f#",
         .gelen = "\x7f#",
         .tray = false,
         .hatadaDur = 0,
         .text = "Okuyucudan gelen: <DEL>#\rDevam edilecek mi?"},
        {.name = "count",
         .status = "@",
         .gelen = "049",
         .tray = false,
         .hatadaDur = 0,
         .text = "Okuma çizgisi hatası\rOkuyucudan gelen: 049\rDevam edilecek mi?"},
        {.name = "count, second tray",
         .status = "@",
         .gelen = "049",
         .tray = true,
         .hatadaDur = 1,
         .text = "Okuyucudan gelen: 049\rDevam edilecek mi?"},
        {.name = "nothing given",
         .status = "X",
         .gelen = "",
         .tray = false,
         .hatadaDur = 0,
         .text = "Lütfen bu kağıdı tekrar okutun"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A reply equal to a known status adds nothing ("1"/"1", "99"/"99"), yet an unknown status
        // shows even an identical reply ("X"/"X"), and an empty reply shows nothing. When the
        // message is dropped, as for @ on the tray setting with hatadaDur 1, the reply line starts
        // the text with no leading CR.
        const auto s = hataSorusu(c.status, c.tray, c.hatadaDur, c.gelen);
        EXPECT_TRUE(s.ask);
        EXPECT_EQ(s.text, utf8ToCp1254(c.text));
    }
    // What Hata asks carries them too.
    test::FakeSerialPort port;
    ScriptedOperator op;
    Settings settings;
    op.answer(Answer::Yes);
    // {} passes no close action. Yes makes Hata return true, and op.questions() then holds the
    // text put to the operator, reply line included.
    EXPECT_TRUE(Hata("\x7f", settings, op, port, {}, "\x7f#\x15"));
    EXPECT_EQ(op.questions(),
              std::vector<std::string>{utf8ToCp1254("Lütfen bu kağıdı tekrar okutun\rOkuyucudan gelen: <DEL>#<NAK>")});
}

TEST(SerialStatus, ReadableBytes)
{
    EXPECT_EQ(readableBytes("019/"), "019/");
    // The explicit length 8 is needed because the literal holds a NUL where the const char*
    // constructor would stop. Control bytes get names, 0x7F becomes <DEL>, and bytes from 0x80 up
    // become uppercase hex such as <xFF>; space and printable ASCII pass through.
    EXPECT_EQ(readableBytes(std::string("\0\r\x06\x1f \x7f\x80\xff", 8)), "<NUL><CR><ACK><US> <DEL><x80><xFF>");
    // A reader that sent far more than a status is shown in part, with its length.
    const std::string shown = readableBytes(std::string(500, 'Z'));
    // 500 bytes show as the first 48, followed by " ... (500 bayt)" with the full count.
    EXPECT_EQ(shown, std::string(48, 'Z') + " ... (500 bayt)");
}

// Yes returns true and leaves both the port and the close action untouched; No returns false,
// closes the port and runs the close action once.
TEST(SerialStatus, NoClosesPortAndFiles)
{
    test::FakeSerialPort port;
    ScriptedOperator op;
    Settings settings;
    int closed = 0;
    // The scripted answers are used in order, so the first Hata call gets Yes and the second gets
    // No.
    op.answers({Answer::Yes, Answer::No});
    EXPECT_TRUE(Hata("1", settings, op, port, [&] { ++closed; }));
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(Hata("1", settings, op, port, [&] { ++closed; }));
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(closed, 1);
    ASSERT_EQ(op.events.size(), 2u);
    // The second question offered Yes and No, so No was a choice the operator was actually given.
    EXPECT_EQ(op.events[1].buttons, Buttons::YesNo);

    // Passed over: no question, nothing closed.
    settings.CiftCikisTepsisi = 1;
    // The No closed the port, so it is marked open again for the next call to start from.
    port.opened = true;
    // With CiftCikisTepsisi at 1, the non-serious status 6 returns true without a question, the
    // same outcome hataSorusu gives for 6 with tray true and hatadaDur 0.
    EXPECT_TRUE(Hata("6", settings, op, port, [&] { ++closed; }));
    // No new event: events still holds only the two earlier questions.
    EXPECT_EQ(op.events.size(), 2u);
}

} // namespace
} // namespace tarvel
