/*
 * Lays out the main window and the about box as compile-time tables: one ControlRow per control,
 * with its parent's name, kind, rectangle in twips, font, two colours, text, length limit and
 * flags, and for a few rows a cue text or a list of items. Small constructor functions give each
 * kind of control its usual font, colours and height, so most rows need only a name, a place and a
 * text. withEditionControls copies the shared rows and adds the edition's own control after
 * Picture3, keeping parents ahead of children. The tables are reached through mainWindowTable and
 * aboutBoxTable, and findControl looks up a row by name.
 */
#include "window/controls.h"

#include "edition.h"
#include "window/about_notice.h"

#include <array>

namespace tarvel {

namespace {

// Design sizes of the main window in twips; the older edition is narrower and never
// narrowed.
constexpr int kDesignWidth = kOlderEdition ? 14385 : 17550;
// The design height grows by a strip under the original controls for this run's status
// and summary.
constexpr int kDesignHeight = 7920;
// This is the width the window is used at. In the current edition it is 11880, the left edge of
// Frame23 and Command14, so the right-hand strip lies beyond it. The older edition keeps its full
// 14385, which the strip fits inside (11880 + 2415 = 14295).
constexpr int kActiveWidth = kOlderEdition ? kDesignWidth : 11880;

// kSmall serves options, check boxes, edit boxes and panel labels, and kSmallBold serves buttons
// and the panel's frames, through the constructors below.
constexpr FontChoice kSmall{"MS Sans Serif", 825, false};
constexpr FontChoice kSmallBold{"MS Sans Serif", 825, true};
constexpr FontChoice kBlueLabelFont{"Arial", 975, true};
constexpr FontChoice kTitleStripFont{"MS Sans Serif", 975, true};
constexpr FontChoice kCountCaptionFont{"Arial", 1125, true};
constexpr FontChoice kCounterFont{"Arial", 1200, true};
constexpr FontChoice kResultFont{"Courier New", 1200, true};
constexpr FontChoice kPanelFont{"Arial", 975, true};
// Used only by the about box's notice, and not bold.
constexpr FontChoice kNoticeFont{"Arial", 975, false};

// The items of Combo3's drop-down list; its row starts the list at "02".
constexpr std::string_view kStars[] = {"01", "02", "03", "04", "05", "06"};

// A top-level label. kNoPrefix is always added, so an "&" in its text shows as itself instead of
// marking an access key.
constexpr ControlRow blueLabel(std::string_view name, std::string_view text, TwipsRect r,
                               FontChoice font = kBlueLabelFont, unsigned flags = 0)
{
    return {name, "", ControlKind::Label, r, font, kSekonicBlue, kYellow, text, 0, flags | kNoPrefix};
}
// A top-level button. The flags mark the default or cancel button, as Command1 and Command12 show,
// and these match the form row's own pair.
constexpr ControlRow button(std::string_view name, std::string_view text, TwipsRect r, unsigned flags = 0)
{
    return {name, "", ControlKind::Button, r, kSmallBold, kCyan, kBlack, text, 0, flags};
}
// Every frame made here sits in Frame4, the settings panel; Frame4 itself and the window's own
// frames are written out in full.
constexpr ControlRow frame(std::string_view name, std::string_view text, TwipsRect r)
{
    return {name, "Frame4", ControlKind::Frame, r, kSmallBold, kPanelColour, kBlack, text};
}
// left and top are measured inside the parent, as the 120-twip offsets of controls in frames far
// to the right show. The height is always 255.
constexpr ControlRow option(std::string_view name, std::string_view parent, std::string_view text, int left, int top,
                            int width, unsigned flags = 0)
{
    return {name, parent, ControlKind::Option, {left, top, width, 255}, kSmall, {}, {}, text, 0, flags};
}
constexpr ControlRow check(std::string_view name, std::string_view parent, std::string_view text, int left, int top,
                           int width)
{
    return {name, parent, ControlKind::CheckBox, {left, top, width, 255}, kSmall, {}, {}, text};
}
// Edit boxes are 300 twips high, 45 more than options and checks, and they start empty unless a
// text is given.
constexpr ControlRow edit(std::string_view name, std::string_view parent, int maxLength, int left, int top, int width,
                          std::string_view text = {})
{
    return {name, parent, ControlKind::TextBox, {left, top, width, 300}, kSmall, {}, {}, text, maxLength};
}
// Word wrap is the default; Label15(0) passes 0 to keep its caption on one line.
constexpr ControlRow label(std::string_view name, std::string_view parent, std::string_view text, int left, int top,
                           int width, int height = 255, unsigned flags = kWordWrap)
{
    return {name, parent, ControlKind::Label, {left, top, width, height}, kSmall, {}, {}, text, 0, flags};
}

// The result area: a picture holding Text14 in the current edition; in the older one a
// picture printed into.
constexpr ControlRow kPicture3{"Picture3", "",    ControlKind::Picture, {360, 240, 7935, 4935}, kResultFont,
                               kCyan,      kBlack};
// Placed at 0, 0 with Picture3's own size, so it covers the whole of the picture that is its
// parent; it starts hidden.
constexpr ControlRow kText14{"Text14",
                             "Picture3",
                             ControlKind::TextArea,
                             {0, 0, 7935, 4935},
                             kResultFont,
                             kCyan,
                             kBlack,
                             {},
                             0,
                             kHidden | kReadOnly | kScrollBars};
// Only the older edition takes this row, and it has no size of its own in the table.
constexpr ControlRow kBrowser{"WebBrowser1", "", ControlKind::Browser, {0, 0, 0, 0}, kSmall, {}, {}, {}, 0, kHidden};

// Everything but the edition's own controls (Text14, WebBrowser1), in creation order:
// parents first.
constexpr ControlRow kCommon[] = {
    blueLabel("Label13", "", {360, 0, 6615, 300}, kTitleStripFont),
    blueLabel("Label14", "", {6960, 0, 1335, 300}, kTitleStripFont),
    kPicture3,
    blueLabel("Label5", "Form Dosyası ", {8400, 0, 1575, 375}),
    {"Combo1", "", ControlKind::Combo, {8400, 240, 3255, 315}, kSmall},
    blueLabel("Label12", "", {8400, 600, 1575, 375}),
    button("Command13", "&English", {8400, 1080, 1575, 495}),
    {"Frame14",
     "",
     ControlKind::Frame,
     {8400, 1560, 1575, 855},
     kSmallBold,
     kSekonicBlue,
     kYellow,
     kOlderEdition ? "Cetvel" : "Alan Adları"},
    {"Check6",
     "Frame14",
     ControlKind::CheckBox,
     {120, 360, 1335, 255},
     kSmallBold,
     kSekonicBlue,
     kYellow,
     kOlderEdition ? "Kullanılsın" : "Görünsün"},
    button("Command5", "FMT Dosyasını &Sil", {8400, 2520, 1575, 495}),
    {"Picture1", "", ControlKind::Picture, {10080, 600, 1575, 2295}, kSmall, kWhite, kBlack},
    {"Picture2", "", ControlKind::Picture, {10080, 600, 1575, 2295}, kSmall, kWhite, kBlack, {}, 0, kHidden},
    {"Label9",
     "",
     ControlKind::Label,
     {9480, 3120, 1455, 255},
     kSmall,
     kPaleYellow,
     kBlack,
     "Son Kaydedilen",
     0,
     kBorder | kAlignCentre},
    {"Line1", "", ControlKind::Line, {9720, 3360, 15, 120}, kSmall, kPaleYellow, kPaleYellow},
    {"Line2", "", ControlKind::Line, {10680, 3360, 15, 120}, kSmall, kPaleYellow, kPaleYellow},
    // The last-record panel scrolls both ways without wrapping, so that a long record
    // shows whole.
    {"Label8",
     "",
     ControlKind::TextArea,
     {8400, 3480, 3375, 2535},
     kSmall,
     kPaleYellow,
     kBlack,
     {},
     0,
     kBorder | kNoPrefix | kReadOnly | kScrollBars},
    // Which data file the shown record came from.
    {"RecordSource",
     "",
     ControlKind::Label,
     {8400, 6060, 3375, 555},
     kSmall,
     kPaleYellow,
     kBlack,
     {},
     0,
     kNoPrefix | kWordWrap},
    blueLabel("Label2(4)", "Okunan Kağıt Sayısı", {480, 5280, 2055, 375}),
    {"Text13", "", ControlKind::TextBox, {2640, 5280, 495, 285}, kSmall, {}, {}, "0", 3},
    blueLabel("Label2(5)", "olunca dur.", {3240, 5280, 2055, 375}),
    blueLabel("Label2(1)", "Kağıt Sayısı", {480, 5640, 1455, 375}, kCountCaptionFont),
    blueLabel("Label2(0)", "0", {1920, 5640, 1095, 375}, kCounterFont, kAlignRight),
    blueLabel("Label2(2)", "Hatalı Sayısı", {480, 6000, 1455, 375}, kCountCaptionFont, kHidden),
    blueLabel("Label2(3)", "0", {1920, 6000, 1095, 375}, kCounterFont, kAlignRight | kHidden),
    // What the two counters count: the records of the data file, and the bad sheets
    // since the program started (not the error file's count).
    blueLabel("CountsNote", "", {3120, 6180, 5175, 495}, kSmall, kWordWrap),
    button("Command12", "&Dur", {3600, 5640, 1095, 495}, kDisabled | kCancelButton),
    button("Command1", "&Oku", {4800, 5640, 1095, 495}, kDefaultButton),
    button("Command3", "&Ayarlar", {6000, 5640, 1095, 495}),
    button("Command2", "Çı&kış", {7200, 5640, 1095, 495}),
    // This run's numbers while it goes on, its summary once it has ended; reading a
    // capture again, and its levels page.
    {"RunStatus",
     "",
     ControlKind::TextArea,
     {360, 6720, 9615, 1095},
     kSmall,
     kWhite,
     kBlack,
     {},
     0,
     kBorder | kNoPrefix | kReadOnly | kVScrollBar},
    button("ReplayButton", "Ka&yıttan Oku", {10080, 6720, 1695, 495}),
    // The darkness of the marks of the last Read's capture, as a page in the browser.
    button("LevelsButton", "Koyu&luk Raporu", {10080, 7320, 1695, 495}),
    // Working storage of the reading run, never shown.
    {"Text6", "", ControlKind::TextBox, {0, 0, 1215, 285}, kSmall, {}, {}, {}, 0, kHidden},
    {"Text7", "", ControlKind::TextBox, {0, 0, 1215, 285}, kSmall, {}, {}, {}, 0, kHidden},
    {"Text8", "", ControlKind::TextBox, {0, 0, 1215, 285}, kSmall, {}, {}, {}, 0, kHidden},
    {"List1", "", ControlKind::ListBox, {0, 0, 1215, 645}, kSmall, {}, {}, {}, 0, kHidden},
    // The right-hand strip, outside the narrowed window.
    {"Frame23", "", ControlKind::Frame, {11880, 120, 2415, 2295}, kSmall, kCyan, kBlack},
    {"Picture4", "Frame23", ControlKind::Picture, {0, 0, 2415, 2295}, kSmall, kCyan, kBlack, {}, 0, kClickable},
    button("Command14", "Hakkımızda", {11880, 2160, 2415, 255}),

    // The settings panel, outside the window until it is opened.
    {"Frame4",
     "",
     ControlKind::Frame,
     {kDesignWidth, 0, 11535, 5775},
     kPanelFont,
     kPanelColour,
     kBlack,
     "Ayarlar",
     0,
     kHidden},
    frame("Frame15", "Optik Okuyucu Seçimi", {120, 240, 3015, 735}),
    option("Option2(9)", "Frame15", "Sekonic", 120, 300, 1335),
    // Nanhao is chosen through the settings file only.
    option("Option2(8)", "Frame15", "Nanhao", 1560, 300, 1335, kHidden),
    frame("Frame16", "SR 410", {3240, 240, 3015, 735}),
    check("Check7", "Frame16", "SR-410", 120, 300, 1800),
    frame("Frame21", "Ayırma", {6360, 240, 3015, 735}),
    check("Check9", "Frame21", "Kullanılsın", 120, 300, 1500),
    edit("Text10", "Frame21", 4, 1740, 270, 855),
    frame("Frame1", "Bağlantı Noktası", {120, 1080, 1455, 1695}),
    option("Option1(0)", "Frame1", "Com1", 120, 300, 800),
    option("Option1(1)", "Frame1", "Com2", 120, 630, 1215),
    option("Option1(2)", "Frame1", "USB", 120, 960, 1215),
    option("Option1(3)", "Frame1", "USB 731", 120, 1290, 1215),
    edit("Text11", "Frame1", 0, 960, 270, 375),
    frame("Frame2", "Okuma Sürati", {1680, 1080, 1455, 1335}),
    option("Option2(0)", "Frame2", "38400", 120, 360, 1215),
    option("Option2(1)", "Frame2", "19200", 120, 720, 1215),
    frame("Frame3", "Çift Çıkış Tepsisi", {3240, 1080, 1455, 1335}),
    option("Option2(3)", "Frame3", "Yok", 120, 360, 1215),
    option("Option2(2)", "Frame3", "Var", 120, 720, 1215),
    // A little wider than its neighbours, so that its caption in Arial bold is never cut.
    frame("Frame5", "Çift Yüzlü Makine", {4800, 1080, 1515, 1335}),
    option("Option2(5)", "Frame5", "Hayır", 120, 360, 1215),
    option("Option2(4)", "Frame5", "Evet", 120, 720, 1215),
    frame("Frame6", "Çift Yüzlü Kağıt", {6360, 1080, 1455, 1335}),
    option("Option2(7)", "Frame6", "Hayır", 120, 360, 1215),
    option("Option2(6)", "Frame6", "Evet", 120, 720, 1215),
    frame("Frame10", "Hata Durumunda", {7920, 1080, 1455, 1335}),
    check("Check2", "Frame10", "Dursun", 120, 360, 1215),
    // The maker Nanhao's four groups lie on top of one another at the right edge.
    frame("Frame17", "Yıldız Ayarı", {10920, 360, 1455, 1335}),
    {"Combo3", "Frame17", ControlKind::DropDownList, {120, 360, 1095, 315}, kSmall, {}, {}, "02", 0, 0, {}, kStars},
    frame("Frame18", "Gecici.txt", {10920, 360, 1455, 1335}),
    check("Check8", "Frame18", "Diğerini kullan", 120, 360, 1215),
    frame("Frame19", "Okuma Hızı", {10920, 480, 1455, 1335}),
    option("Option3(0)", "Frame19", "Hızlı", 120, 360, 1215),
    option("Option3(1)", "Frame19", "Normal", 120, 720, 1215),
    frame("Frame20", "13 cm mesafe", {10920, 480, 1455, 1335}),
    label("Label16", "Frame20", "Okuma Çizgisi", 120, 360, 1215),
    edit("Text9", "Frame20", 2, 120, 720, 495),
    frame("Frame7", "Elle Besleme Optik Okuyucu", {2280, 2520, 2655, 1335}),
    label("Label4", "Frame7", "Form Bekleme Süresi (sn)", 120, 360, 1695, 495),
    edit("Text2", "Frame7", 2, 1920, 390, 495),
    frame("Frame8", "Koyuluk Ayarı", {5040, 2520, 2775, 1335}),
    label("Label6", "Frame8", "Kullanılacak mı?", 120, 360, 1575),
    // The box stands beside its label, without a caption of its own.
    check("Check1", "Frame8", "", 1800, 360, 255),
    label("Label7", "Frame8", "Üst Sınır", 120, 780, 1575),
    edit("Text3", "Frame8", 1, 1800, 750, 375),
    frame("Frame12", "Barkod", {7920, 2520, 1455, 1335}),
    check("Check3", "Frame12", "Var", 120, 360, 1215),
    label("Label3", "Frame4", "Dosya Uzantısı", 240, 2880, 1335),
    {"Text1", "Frame4", ControlKind::TextBox, {1575, 2850, 555, 300}, kSmall, {}, {}, "dat", 3, 0, "dat, txt veya csv"},
    {"Command4", "Frame4", ControlKind::Button, {240, 3360, 1095, 495}, kSmallBold, kCyan, kBlack, "&Tamam"},
    frame("Frame22", "Lisan", {2280, 3960, 2655, 1335}),
    option("Option4(0)", "Frame22", "Türkçe", 120, 360, 1215),
    option("Option4(1)", "Frame22", "English", 120, 720, 1215),
    frame("Frame13", "Printer", {5040, 3960, 4335, 1335}),
    check("Check4", "Frame13", "Kullanılsın", 120, 300, 1335),
    label("Label15(0)", "Frame13", "Pozisyon (mm)", 120, 620, 1200, 255, 0),
    edit("Text5", "Frame13", 4, 1260, 590, 495),
    label("Label15(1)", "Frame13", "Metin", 120, 950, 1095),
    edit("Text12", "Frame13", 6, 1260, 920, 690),
    check("Check5(0)", "Frame13", "Sıra No", 1980, 300, 1215),
    check("Check5(1)", "Frame13", "Okundu", 1980, 620, 1215),
    check("Check5(2)", "Frame13", "Tarih && Saat", 1980, 950, 1215),
    check("Check5(3)", "Frame13", "Okunmadi", 3240, 300, 1095),
    check("Check5(4)", "Frame13", "Dosya Adı", 3240, 620, 1095),
};

// Builds the full list at compile time in N + 1 slots, because kCommon holds Picture3 exactly once
// and one row is added after it.
template <size_t N>
constexpr auto withEditionControls(const ControlRow (&common)[N])
{
    // The {} gives every slot a value, which building the array in a constant expression needs.
    std::array<ControlRow, N + 1> all{};
    size_t out = 0;
    for (const ControlRow& c : common) {
        // Rows are copied in order, so the result keeps the parents-first order of kCommon.
        all[out++] = c;
        // Text14 right after the picture that holds it; the browser, hidden, after it.
        if (c.name == "Picture3") all[out++] = kOlderEdition ? kBrowser : kText14;
    }
    return all;
}

// This is kCommon plus one row. If no row were named Picture3, the last slot would stay empty and
// the edition's control would be missing.
constexpr auto kMainControls = withEditionControls(kCommon);

// The about box reuses the names Text1 and Command1, which stay apart because each table is
// searched on its own. The notice fills a 12015 by 6615 area with a vertical scroll bar, and
// Command1 is the default button.
constexpr ControlRow kAboutControls[] = {
    {"Text1", "", ControlKind::TextArea, {240, 240, 12015, 6615}, kNoticeFont, {}, {}, kAboutNotice, 0, kVScrollBar},
    {"Command1", "", ControlKind::Button, {5400, 6960, 1935, 375}, kSmall, {}, {}, "&Kapat", 0, kDefaultButton},
};

// The form row names Command1 and Command12, the same buttons flagged kDefaultButton and
// kCancelButton above. Its two titles match the caption tables' "Form1" rows for each edition. The
// design height of 7920 holds RunStatus, which ends at 6720 + 1095 = 7815.
const FormTable kMainTable{
    {"Form1", kOlderEdition ? "Okuma Programı Sürüm 4.83D" : "Tarvel Okuma Programı Sürüm 4.95D", kDesignWidth,
     kDesignHeight, kNanhaoGreen, false, "Command1", "Command12"},
    kMainControls,
};

// The about box names no cancel button and has no colour of its own. Its 12480 by 7560 design
// holds Text1, which ends at 240 + 12015 = 12255 across, and Command1, which ends at 6960 + 375 =
// 7335 down.
const FormTable kAboutTable{
    {"frmhakkimizda", "Hakkımızda", 12480, 7560, std::nullopt, true, "Command1", ""},
    kAboutControls,
};

} // namespace

// Both tables are namespace-scope constants, so these references stay valid for the whole program.
const FormTable& mainWindowTable() { return kMainTable; }
const FormTable& aboutBoxTable() { return kAboutTable; }

// A linear search that returns the first row with the name, or nullptr if none matches; the
// pointer points into the static table. Only the given table is searched, so Text1 finds the
// settings field in the main table and the notice in the about box.
const ControlRow* findControl(const FormTable& table, std::string_view name)
{
    for (const ControlRow& c : table.controls)
        if (c.name == name) return &c;
    return nullptr;
}

// Exposes the compile-time width, so callers need not see the edition switch.
int activeWindowWidth() { return kActiveWidth; }

} // namespace tarvel
