// The Win32 view worked through its controls: where they lie, what they show, which of
// them act, the keys, the colours the themes would drop, the about box, and a command
// that fails inside a window callback.
#include "view_fixture.h"

#include "win32/fonts.h"
#include "win32/text.h"
#include "window/about_notice.h"
#include "window/captions.h"
#include "window/controls.h"
#include "window/window_model.h"

#include <cstdlib>
#include <stdexcept>

namespace tarvel::test {
namespace {

// The lines of the folder's settings file, and one of them replaced.
std::vector<std::string> settingsLines(const std::filesystem::path& folder)
{
    return crlfLines(readFile(folder / "sekonic.ini"));
}

void setSettingsLine(const std::filesystem::path& folder, size_t line, const std::string& value)
{
    std::vector<std::string> lines = settingsLines(folder);
    lines.resize(std::max(lines.size(), line));
    lines[line - 1] = value;
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    writeFile(folder / "sekonic.ini", text);
}

// The colours a control is drawn in, as the window answers its WM_CTLCOLOR message.
struct Drawn {
    COLORREF background;
    COLORREF text;
};

Drawn coloursOf(HWND window, HWND control, UINT message = WM_CTLCOLORSTATIC)
{
    HDC dc = CreateCompatibleDC(nullptr);
    SetTextColor(dc, RGB(1, 2, 3));
    const auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(window, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
    LOGBRUSH lb{};
    if (brush != nullptr) GetObjectW(brush, sizeof(lb), &lb);
    const Drawn d{brush != nullptr ? lb.lbColor : CLR_INVALID, GetTextColor(dc)};
    DeleteDC(dc);
    return d;
}

constexpr COLORREF ref(Rgb c) { return RGB(c.r, c.g, c.b); }

class Win32View : public Win32ViewTest {};

TEST_F(Win32View, EveryControlLiesWhereItsTableSaysAtTheScreensDpi)
{
    open();
    // The screen's DPI is the view's: at 120 (the test run in a prefix of that DPI)
    // every twips length is a fifth longer in pixels than at 96.
    if (const char* wanted = std::getenv("TARVEL_WINE_DPI")) {
        EXPECT_EQ(view->dpi(), std::atoi(wanted));
    }
    SCOPED_TRACE("DPI " + std::to_string(view->dpi()));

    const FormTable& table = mainWindowTable();
    for (const ControlRow& c : table.controls) {
        SCOPED_TRACE(std::string(c.name));
        ASSERT_NE(view->control(c.name), nullptr);
        EXPECT_EQ(driver->rect(c.name), shown(c.rect));
    }
    // Narrowed by the activation, as high as designed.
    EXPECT_EQ(driver->rect("Form1"), shown({0, 0, activeWindowWidth(), table.form.height}));

    // The settings panel is moved into the window when it opens, over what lies there.
    ASSERT_TRUE(driver->press("Command3"));
    EXPECT_EQ(driver->rect("Frame4"), shown({360, 240, 11535, 5775}));
    HWND panel = view->control("Frame4");
    POINT inside{win32::twipsToPixels(5000, view->dpi()), win32::twipsToPixels(2000, view->dpi())};
    ClientToScreen(view->window(), &inside);
    HWND top = WindowFromPoint(inside);
    EXPECT_TRUE(top == panel || IsChild(panel, top)) << "the panel lies under another control";

    ASSERT_TRUE(driver->press("Command14"));
    for (const ControlRow& c : aboutBoxTable().controls) {
        SCOPED_TRACE("about box " + std::string(c.name));
        EXPECT_EQ(driver->aboutRect(c.name), shown(c.rect));
    }
    // The box at its design size, unless that is wider than the screen allows a window
    // (Wine's null display is 1024 pixels wide: the box at 120 DPI is not).
    const FormTraits& about = aboutBoxTable().form;
    HWND box = view->aboutWindow();
    const int designed = win32::twipsToPixels(about.width, view->dpi());
    RECT frame{0, 0, designed, 100};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(box, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(box, GWL_EXSTYLE)));
    const int room = GetSystemMetrics(SM_CXMAXTRACK) - (frame.right - frame.left - designed);
    const TwipsRect client = driver->rectOf(box);
    EXPECT_EQ(client.height, shown({0, 0, 0, about.height}).height);
    EXPECT_EQ(client.width, win32::pixelsToTwips(std::min(designed, room), view->dpi()));
}

TEST_F(Win32View, ShowsEveryCaptionInTheLanguageOfTheSettingsAndTheLanguageButtonSwitches)
{
    open();
    auto expectCaptions = [&](int lisan) {
        for (const CaptionRow& row : kCaptions) {
            SCOPED_TRACE(std::string(row.control) + " in language " + std::to_string(lisan));
            EXPECT_EQ(driver->text(row.control),
                      row.control == kWindowControl ? model().title() : std::string(caption(row.control, lisan)));
        }
    };
    expectCaptions(0);
    EXPECT_EQ(driver->text("Label2(4)"), "Okunan Kağıt Sayısı");
    EXPECT_EQ(driver->text("Combo1"), "SINAV");

    ASSERT_TRUE(driver->press("Command13"));
    expectCaptions(1);
    EXPECT_TRUE(driver->isVisible("Frame4"));
    EXPECT_TRUE(driver->isChecked("Option4(1)"));
    EXPECT_EQ(driver->text("Label2(5)"), "olunca dur.") << "not in the caption table: the same in English";
    ASSERT_TRUE(driver->press("Command4"));
    EXPECT_FALSE(driver->isVisible("Frame4"));
    EXPECT_EQ(settingsLines(folder.path()).at(26), " 1 ") << "a number as the settings file writes one";
}

TEST_F(Win32View, DisabledOrHiddenControlsRefuseTheDriverAndTheirMessagesAreIgnored)
{
    open();
    // Stop is disabled while idle, the panel's boxes are hidden while it is shut.
    EXPECT_FALSE(driver->press("Command12"));
    EXPECT_FALSE(driver->press("Check9"));
    EXPECT_FALSE(driver->type("Text1", "csv"));

    // A click message that reaches them anyway changes nothing: the model drops those
    // of disabled controls, the view those of hidden ones.
    SendMessageW(view->control("Command12"), BM_CLICK, 0, 0);
    SendMessageW(view->window(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(view->control("Command12")), BN_CLICKED),
                 reinterpret_cast<LPARAM>(view->control("Command12")));
    driver->settle();
    EXPECT_EQ(model().program().state.DurIstegi, 0);
    const bool separator = model().program().settings.AyirmaKullan != 0;
    SendMessageW(view->window(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(view->control("Check9")), BN_CLICKED),
                 reinterpret_cast<LPARAM>(view->control("Check9")));
    EXPECT_EQ(model().program().settings.AyirmaKullan != 0, separator);

    // While the panel is open the window's commands are refused, its own boxes act.
    ASSERT_TRUE(driver->press("Command3"));
    for (const char* command : {"Command1", "Command12", "Command3", "Command2", "Command5", "Combo1"}) {
        SCOPED_TRACE(command);
        EXPECT_FALSE(driver->isEnabled(command));
        EXPECT_FALSE(driver->press(command));
    }
    EXPECT_TRUE(driver->press("Check9"));
    EXPECT_EQ(driver->isChecked("Check9"), !separator);
}

TEST_F(Win32View, TheExtensionBoxTakesTypingUpToItsLimitAndLocksTheSeparatorForCsv)
{
    open();
    ASSERT_TRUE(driver->press("Command3"));
    ASSERT_TRUE(driver->type("Text1", "CsVx"));
    EXPECT_EQ(driver->text("Text1"), "CsV");
    EXPECT_TRUE(driver->isChecked("Check9"));
    EXPECT_FALSE(driver->isEnabled("Check9"));
    EXPECT_EQ(driver->text("Text10"), ";");
    ASSERT_TRUE(driver->type("Text1", "txt"));
    EXPECT_TRUE(driver->isEnabled("Check9"));
    EXPECT_EQ(driver->text("Text10"), ";");
}

TEST_F(Win32View, EscEnterAndCtrl4ComeThroughTheMessageLoop)
{
    open();
    driver->focus("Combo1");
    driver->key(kKeyEscape);
    EXPECT_EQ(model().program().state.DurIstegi, 0) << "Stop is disabled while idle";

    // Enter presses Read, which asks for the data file; Cancel leaves the window idle.
    dialogs.chooseFile(std::nullopt);
    driver->key(kKeyEnter);
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].title, "Dosya Aç");
    EXPECT_TRUE(driver->isEnabled("Command1"));

    driver->focus("Text13");
    driver->key(kKey4, true);
    EXPECT_FALSE(model().program().state.HamGoster) << "Ctrl+4 counts in the layout list only";
    driver->focus("Combo1");
    driver->key(kKey4, true);
    EXPECT_TRUE(model().program().state.HamGoster);
}

TEST_F(Win32View, TheStopAfterBoxSavesTheSettingsWhenTheFocusLeavesIt)
{
    open();
    ASSERT_TRUE(driver->type("Text13", "12345"));
    EXPECT_EQ(driver->text("Text13"), "123") << "at most three characters";
    EXPECT_NE(settingsLines(folder.path()).at(30), "123");
    driver->focus("Combo1");
    EXPECT_EQ(settingsLines(folder.path()).at(30), "123");
    EXPECT_EQ(model().program().settings.DurSayisi, 123);
}

TEST_F(Win32View, KeepsTheTablesColoursWhereThemesWouldDropThem)
{
    setSettingsLine(folder.path(), 18, "1"); // the maker Nanhao: the window dark green
    open();
    HWND w = view->window();
    const Drawn counter = coloursOf(w, view->control("Label2(0)"));
    EXPECT_EQ(counter.background, ref(kNanhaoGreen));
    EXPECT_EQ(counter.text, ref(kYellow));
    EXPECT_EQ(coloursOf(w, view->control("Label2(4)")).background, ref(kSekonicBlue)) << "stays blue";
    EXPECT_EQ(coloursOf(w, view->control("Label9")).background, ref(kPaleYellow));
    // Option and check boxes draw in their frame's colours, with the theme off.
    const Drawn option = coloursOf(w, view->control("Option1(2)"));
    EXPECT_EQ(option.background, ref(kPanelColour));
    EXPECT_EQ(option.text, ref(kBlack));
    EXPECT_EQ(coloursOf(w, view->control("Check6")).text, ref(kYellow));
    // Coloured buttons are drawn by the program.
    EXPECT_EQ(GetWindowLongW(view->control("Command1"), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    // Labels that show data show an "&" as it is.
    for (const char* label : {"Label13", "Label14", "Label8", "Label12"}) {
        SCOPED_TRACE(label);
        EXPECT_NE(GetWindowLongW(view->control(label), GWL_STYLE) & SS_NOPREFIX, 0);
    }
}

TEST(Win32Fonts, AMissingFaceGivesWayToTheFirstInstalledFallbackThenToTheDialogFont)
{
    // Some face of the fallbacks is installed (Wine has no Arial and no MS Sans Serif).
    std::wstring installed;
    for (std::string_view face : kSansFallbacks)
        if (installed.empty() && win32::hasFontFace(win32::widen(face))) installed = win32::widen(face);
    ASSERT_FALSE(installed.empty());
    EXPECT_FALSE(win32::hasFontFace(L"No Such Face 4.95"));

    using Faces = std::vector<std::wstring>;
    EXPECT_EQ(win32::availableFace(L"No Such Face 4.95", Faces{L"Nor This One", installed}), installed);
    EXPECT_EQ(win32::availableFace(installed, Faces{L"Nor This One"}), installed);
    EXPECT_EQ(win32::availableFace(L"No Such Face 4.95", Faces{L"Nor This One"}), L"MS Shell Dlg");
}

TEST_F(Win32View, EveryControlIsLetteredInAnInstalledFaceOfItsTablesSize)
{
    open();
    for (const char* name : {"Label5", "Label13", "Command1", "Text14", "Option2(9)", "Label2(0)"}) {
        SCOPED_TRACE(name);
        const ControlRow* desc = findControl(mainWindowTable(), name);
        ASSERT_NE(desc, nullptr);
        HWND w = view->control(name);
        // An owner-drawn button and a frame letter themselves in the same font.
        LOGFONTW font{};
        ASSERT_NE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)), sizeof(font), &font), 0);
        EXPECT_TRUE(win32::hasFontFace(font.lfFaceName));
        EXPECT_EQ(font.lfHeight, -MulDiv(desc->font.centipoints, view->dpi(), 7200));
        EXPECT_EQ(font.lfWeight >= FW_BOLD, desc->font.bold);
    }
}

TEST_F(Win32View, TheAboutBoxOpensFromItsButtonAndTheLogoAndClosesWithEnter)
{
    open();
    ASSERT_TRUE(driver->press("Command14"));
    HWND box = view->aboutWindow();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(windowTextOf(box), "Hakkımızda");
    EXPECT_EQ(driver->aboutText("Text1"), kAboutNotice);
    // Its lines end in CR LF, as a multi-line box needs.
    const std::string raw = win32::narrow([&] {
        HWND text = view->aboutControl("Text1");
        std::wstring t(static_cast<size_t>(GetWindowTextLengthW(text)) + 1, L'\0');
        t.resize(static_cast<size_t>(GetWindowTextW(text, t.data(), static_cast<int>(t.size()))));
        return t;
    }());
    EXPECT_NE(raw.find("\r\n\r\n"), std::string::npos);

    ASSERT_TRUE(driver->press("Command14"));
    EXPECT_EQ(view->aboutWindow(), box) << "a second opening brings the same box forward";

    driver->key(kKeyEnter);
    EXPECT_EQ(view->aboutWindow(), nullptr) << "Enter presses its default button, Kapat";
    EXPECT_FALSE(model().aboutBoxOpen());

    ASSERT_TRUE(driver->press("Picture4"));
    ASSERT_NE(view->aboutWindow(), nullptr) << "the logo opens it too";
    SendMessageW(view->aboutWindow(), WM_CLOSE, 0, 0);
    driver->settle();
    EXPECT_EQ(view->aboutWindow(), nullptr);
    EXPECT_FALSE(model().aboutBoxOpen());
}

TEST_F(Win32View, ACommandThatThrowsIsReportedAndTheWindowGoesOn)
{
    int made = 0;
    open([&made](Program&, Operator&) -> std::unique_ptr<ReaderLink> {
        ++made;
        throw std::runtime_error("the reader link could not be made");
    });
    ASSERT_TRUE(driver->press("Command1"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front(), "the reader link could not be made");
    EXPECT_TRUE(IsWindow(view->window()));
    EXPECT_TRUE(driver->press("Command1")) << "the window still takes commands";
    EXPECT_EQ(made, 2);
    errors.clear();
}

TEST_F(Win32View, ExitSavesTheSettingsAndDestroysTheWindow)
{
    open();
    ASSERT_TRUE(driver->type("Text13", "9"));
    ASSERT_TRUE(driver->press("Command2"));
    EXPECT_TRUE(driver->ended());
    EXPECT_EQ(settingsLines(folder.path()).at(30), "9");
}

} // namespace
} // namespace tarvel::test
