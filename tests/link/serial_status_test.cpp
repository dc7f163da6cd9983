// Hata: the message of every status form, when it asks, and what No closes.
#include "link/serial/serial_status.h"

#include "common/text1254.h"
#include "serial_fake_port.h"
#include "support/scripted_operator.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

// The question line ending each asking text. It begins with CR and is ASCII only, so it needs no
// CP1254 conversion before comparing.
const std::string Q = "\rDevam edilecek mi?";

// Per-character table of durumMesaji and durumCiddi. Rows are given positionally as character,
// UTF-8 text, text for the second flag, and serious.
TEST(SerialStatusTable, CharacterMessages)
{
    struct Row {
        char c;
        const char* utf8;
        const char* single; // nullptr: the same
        // 4, 6, @ and A are not serious; every other row is.
        bool serious;
    } rows[] = {
        {'1', "Kağıt sıkıştı", nullptr, true},
        {'2', "Kağıt problemi", nullptr, true},
        {'3', "Kağıt besleme hatası", nullptr, true},
        {'4', "Okuma çizgisi hatası", nullptr, false},
        {'5', "Kağıt bitti.", nullptr, true},
        {'6', "Çift kağıt geçti", nullptr, false},
        {'@', "Okuma çizgisi hatası", nullptr, false},
        {'A', "Kağıt besleme zaman aşımı hatası", nullptr, false},
        {'B', "Tepsi boş", nullptr, true},
        {'C', "Kağıt mandalı hatası", nullptr, true},
        {'D', "Kapak açık", nullptr, true},
        {'P', "Gönderilen komut hatalı", nullptr, true},
        {'Q', "İletişim hatası", nullptr, true},
        {'p', "Donanım hatası", nullptr, true},
        {'q', "Donanım hatası", nullptr, true},
        {'r', "Okuma gözü yoğunluk hatası", "Donanım hatası", true},
        {'s', "Okuma gözü yoğunluk hatası", "Donanım hatası", true},
        {'t', "Barkod donanım hatası", "Donanım hatası", true},
        {'u', "Barkod donanım hatası", "Donanım hatası", true},
        {'v', "Ana gövde donanım hatası", "Donanım hatası", true},
        {'w', "Ana gövde sürücü sistemi donanım hatası", "Donanım hatası", true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(1, r.c));
        EXPECT_EQ(durumMesaji(r.c, false), utf8ToCp1254(r.utf8));
        // The second flag changes only r through w, which all fall to "Donanım hatası"; every
        // other row yields its full text either way.
        EXPECT_EQ(durumMesaji(r.c, true), utf8ToCp1254(r.single ? r.single : r.utf8));
        EXPECT_EQ(durumCiddi(r.c), r.serious);
    }
    // Twelve characters with no table entry must give empty text and never be serious. The
    // std::string wrapper keeps the NUL terminator out of the loop.
    for (char c : std::string("0789EZaxy?/ ")) {
        EXPECT_TRUE(durumMesaji(c, false).empty()) << c;
        EXPECT_FALSE(durumCiddi(c)) << c;
    }
}

// Doubled and 4/0 pairs at hatadaDur 0 all ask on both tray settings, and rr to ww take the short
// hardware text.
TEST(SerialStatusTable, TwoCharacterMessages)
{
    struct Row {
        const char* status;
        const char* utf8;
    } rows[] = {
        {"11", "Kağıt sıkıştı"},
        {"22", "Kağıt problemi"},
        {"33", "Kağıt besleme hatası"},
        {"55", "Kağıt bitti."},
        {"66", "Çift kağıt geçti"},
        {"AA", "Kağıt besleme zaman aşımı hatası"},
        {"BB", "Tepsi boş"},
        {"CC", "Kağıt mandalı hatası"},
        {"DD", "Kapak açık"},
        {"PP", "Gönderilen komut hatalı"},
        {"QQ", "İletişim hatası"},
        {"40", "Arka yüz Okuma çizgisi hatası"},
        {"04", "Ön yüz Okuma çizgisi hatası"},
        {"44", "Her iki yüz Okuma çizgisi hatası"},
        {"@@", "Okuma çizgisi hatası"},
        {"pp", "Donanım hatası"},
        {"qq", "Donanım hatası"},
        {"rr", "Donanım hatası"},
        {"ss", "Donanım hatası"},
        {"tt", "Donanım hatası"},
        {"uu", "Donanım hatası"},
        {"vv", "Donanım hatası"},
        {"ww", "Donanım hatası"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.status);
        for (int tray : {0, 1}) {
            const auto s = hataSorusu(r.status, tray == 1, 0);
            EXPECT_TRUE(s.ask);
            // Only 44 and @@ lose their text on the tray setting. "40" keeps "Arka yüz ..."
            // because the 4 sits first, which is the back position.
            const bool bare = tray == 1 && (std::string(r.status) == "44" || std::string(r.status) == "@@");
            EXPECT_EQ(s.text, bare ? Q : utf8ToCp1254(r.utf8) + Q);
        }
    }
}

// hataSorusu cases by form: single characters; mixed pairs, laid out as a front line from the
// second character and a back line from the first; and the lengths or characters that get the
// re-read request with no question.
TEST(SerialStatus, Questions)
{
    struct Case {
        const char* status;
        bool tray;
        // In these cases, 0 and 2 let a non-serious status pass on the tray setting, while 1
        // brings the question back.
        int hatadaDur;
        bool ask;
        std::string text; // UTF-8, CR as \r
    } cases[] = {
        {"1", false, 0, true, "Kağıt sıkıştı\rDevam edilecek mi?"},
        {"1", true, 0, true, "Kağıt sıkıştı\rDevam edilecek mi?"},
        {"6", true, 0, false, "Çift kağıt geçti\rDevam edilecek mi?"},
        {"6", true, 1, true, "Çift kağıt geçti\rDevam edilecek mi?"},
        {"6", false, 0, true, "Çift kağıt geçti\rDevam edilecek mi?"},
        {"@", false, 0, true, "Okuma çizgisi hatası\rDevam edilecek mi?"},
        {"@", true, 1, true, "\rDevam edilecek mi?"},
        {"@", true, 0, false, "\rDevam edilecek mi?"},
        {"41", false, 0, true, "Ön yüz : Kağıt sıkıştı\rArka yüz : Okuma çizgisi hatası \rDevam edilecek mi?"},
        {"60", false, 0, true, "Ön yüz : \rArka yüz : Çift kağıt geçti \rDevam edilecek mi?"},
        {"60", true, 0, true, "Ön yüz : \rArka yüz : Çift kağıt geçti \rDevam edilecek mi?"},
        {"r0", false, 0, true, "Ön yüz : \rArka yüz : Okuma gözü yoğunluk hatası \rDevam edilecek mi?"},
        {"r", false, 0, true, "Donanım hatası\rDevam edilecek mi?"},
        {"99", false, 0, true, "Lütfen bu kağıdı tekrar okutun"},
        {"99", true, 0, true, "Lütfen bu kağıdı tekrar okutun"},
        {"9", true, 0, true, "Lütfen bu kağıdı tekrar okutun"},
        {"X", false, 0, true, "Lütfen bu kağıdı tekrar okutun"},
        {"X", true, 0, true, "Lütfen bu kağıdı tekrar okutun"},
        {"", false, 0, true, "Lütfen bu kağıdı tekrar okutun"},
        {"123", true, 0, true, "Lütfen bu kağıdı tekrar okutun"},
        {"00", false, 0, true, "\rDevam edilecek mi?"},
        {"0X", true, 0, true, "\rDevam edilecek mi?"},
        {"44", true, 0, true, "\rDevam edilecek mi?"},
        {"A", true, 0, false, "Kağıt besleme zaman aşımı hatası\rDevam edilecek mi?"},
        {"4", true, 2, false, "Okuma çizgisi hatası\rDevam edilecek mi?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.status) + " tray " + std::to_string(c.tray) + " stop " +
                     std::to_string(c.hatadaDur));
        // For example, in "60" the 0 has no text, so the front line is an empty "Ön yüz : ". The
        // back line carries "Çift kağıt geçti" and a trailing space, and the pair asks on the tray
        // setting even though "6" alone would not.
        const auto s = hataSorusu(c.status, c.tray, c.hatadaDur);
        EXPECT_EQ(s.ask, c.ask);
        // "" and "123" show that lengths 0 and 3 both take the re-read text, not Q.
        EXPECT_EQ(s.text, utf8ToCp1254(c.text));
    }
}

// The raw reply becomes an "Okuyucudan gelen:" line, in readableBytes form, that sits under the
// message and above Q. It starts the text instead when the message is empty or dropped.
TEST(SerialStatus, BytesReceivedShownWhenTheySayMore)
{
    // The bytes behind a status the tables do not know, bytes beyond a status and the
    // count behind "@" go under the message, before the question line when there is one.
    struct Case {
        const char* name;
        // status is what the reply was read as; gelen is the bytes received.
        std::string status, gelen;
        bool tray;
        int hatadaDur;
        std::string text; // UTF-8, CR as \r
    } cases[] = {
        {"garbage", "\x7f", "\x7f#\x15", false, 0, "Lütfen bu kağıdı tekrar okutun\rOkuyucudan gelen: <DEL>#<NAK>"},
        {"unknown, alone", "X", "X", true, 0, "Lütfen bu kağıdı tekrar okutun\rOkuyucudan gelen: X"},
        {"accepted start, more behind", "0", "0#", false, 0, "Lütfen bu kağıdı tekrar okutun\rOkuyucudan gelen: 0#"},
        {"known with more", "1", "1\xFE", false, 0, "Kağıt sıkıştı\rOkuyucudan gelen: 1<xFE>\rDevam edilecek mi?"},
        {"known as it is", "1", "1", false, 0, "Kağıt sıkıştı\rDevam edilecek mi?"},
        {"known pair", "99", "99", false, 0, "Lütfen bu kağıdı tekrar okutun"},
        {"unknown pair", "\x7f#", "\x7f#", false, 0, "Okuyucudan gelen: <DEL>#\rDevam edilecek mi?"},
        {"count", "@", "049", false, 0, "Okuma çizgisi hatası\rOkuyucudan gelen: 049\rDevam edilecek mi?"},
        {"count, second tray", "@", "049", true, 1, "Okuyucudan gelen: 049\rDevam edilecek mi?"},
        {"nothing given", "X", "", false, 0, "Lütfen bu kağıdı tekrar okutun"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For example, "1" with "1\xFE" gets a reply line showing 1<xFE> because of the extra
        // byte, while "1" with "1" stays as the plain message and Q.
        const auto s = hataSorusu(c.status, c.tray, c.hatadaDur, c.gelen);
        EXPECT_TRUE(s.ask);
        EXPECT_EQ(s.text, utf8ToCp1254(c.text));
    }
    // What Hata asks carries them too.
    test::FakeSerialPort port;
    ScriptedOperator op;
    Settings settings;
    op.answer(Answer::Yes);
    // The same reply line reaches the operator through Hata, and Yes makes Hata return true.
    EXPECT_TRUE(Hata("\x7f", settings, op, port, {}, "\x7f#\x15"));
    EXPECT_EQ(op.questions(),
              std::vector<std::string>{utf8ToCp1254("Lütfen bu kağıdı tekrar okutun\rOkuyucudan gelen: <DEL>#<NAK>")});
}

TEST(SerialStatus, ReadableBytes)
{
    EXPECT_EQ(readableBytes("019/"), "019/");
    // The explicit length 8 keeps the leading NUL and everything after it in the string.
    EXPECT_EQ(readableBytes(std::string("\0\r\x06\x1f \x7f\x80\xff", 8)), "<NUL><CR><ACK><US> <DEL><x80><xFF>");
    // A reader that sent far more than a status is shown in part, with its length.
    const std::string shown = readableBytes(std::string(500, 'Z'));
    // Long replies are cut to 48 bytes and tagged with the full length, here 500.
    EXPECT_EQ(shown, std::string(48, 'Z') + " ... (500 bayt)");
}

// Yes carries on with the port open. No closes the port, runs the close action once and makes Hata
// return false.
TEST(SerialStatus, NoClosesPortAndFiles)
{
    test::FakeSerialPort port;
    ScriptedOperator op;
    Settings settings;
    int closed = 0;
    // One scripted answer per question, used in order.
    op.answers({Answer::Yes, Answer::No});
    EXPECT_TRUE(Hata("1", settings, op, port, [&] { ++closed; }));
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(Hata("1", settings, op, port, [&] { ++closed; }));
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(closed, 1);
    ASSERT_EQ(op.events.size(), 2u);
    // Events record each question; the second one carried Yes/No buttons.
    EXPECT_EQ(op.events[1].buttons, Buttons::YesNo);

    // Passed over: no question, nothing closed.
    settings.CiftCikisTepsisi = 1;
    // Reopened after the No so the next call sees an open port.
    port.opened = true;
    // Status 6 with CiftCikisTepsisi set to 1 raises no question and returns true.
    EXPECT_TRUE(Hata("6", settings, op, port, [&] { ++closed; }));
    EXPECT_EQ(op.events.size(), 2u);
}

} // namespace
} // namespace tarvel
