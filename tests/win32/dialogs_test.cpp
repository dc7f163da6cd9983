// The system's boxes as the Win32 view shows them: the message box with the program's
// button captions, the input box built in memory, the open-file dialog. Each box is
// worked from a timer while it waits, as an operator would work it.
#include "win32/input_box.h"
#include "win32/message_box.h"
#include "win32/open_file_dialog.h"
#include "win32/text.h"
#include "win32_driver.h"

#include "support/files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <windows.h>

namespace tarvel::test {
namespace {

// Runs act on the box once it is shown: the first enabled dialog window of this thread
// other than the owner. The box's own wait serves the timer.
class WhileShown {
public:
    // Makes this the thread's current worker and starts a windowless thread timer that ticks every
    // 50 ms. Its WM_TIMER reaches tick through whatever message loop runs next, which is the box's
    // modal loop. t_current holds only one WhileShown per thread, so a new worker must be made
    // after the last one is gone.
    WhileShown(HWND owner, std::function<void(HWND box)> act) : m_owner(owner), m_act(std::move(act))
    {
        t_current = this;
        m_timer = SetTimer(nullptr, 0, 50, tick);
    }
    // Stops the ticks and clears t_current, so a later WhileShown on this thread starts clean.
    ~WhileShown()
    {
        KillTimer(nullptr, m_timer);
        t_current = nullptr;
    }
    bool acted() const { return m_acted; }

private:
    // Skips the owner and every window that is hidden, disabled or not of the standard dialog
    // class "#32770". Returning FALSE stops the enumeration at the first window that passes.
    static BOOL CALLBACK findBox(HWND w, LPARAM self)
    {
        auto* me = reinterpret_cast<WhileShown*>(self);
        wchar_t className[16] = {};
        GetClassNameW(w, className, 16);
        if (w == me->m_owner || !IsWindowVisible(w) || !IsWindowEnabled(w) || std::wstring_view(className) != L"#32770")
            return TRUE;
        me->m_box = w;
        return FALSE;
    }
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD)
    {
        WhileShown* me = t_current;
        // Does nothing until a box is found or once it has been acted on, so the action runs
        // exactly once however many ticks arrive.
        if (me == nullptr || me->m_acted) return;
        // Cleared first, so a search that finds nothing leaves it null.
        me->m_box = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), findBox, reinterpret_cast<LPARAM>(me));
        if (me->m_box == nullptr) return;
        // Set before the action runs, so a tick that comes in while it runs returns at once.
        me->m_acted = true;
        me->m_act(me->m_box);
    }

    // The worker that ticks reach. A windowless timer's callback is given no pointer to an object.
    static thread_local WhileShown* t_current;
    HWND m_owner;
    std::function<void(HWND)> m_act;
    UINT_PTR m_timer = 0;
    HWND m_box = nullptr;
    bool m_acted = false;
};
thread_local WhileShown* WhileShown::t_current = nullptr;

void pressButton(HWND box, int id)
{
    // Posts the BN_CLICKED notice a button sends its dialog. The box then handles it from its own
    // loop after the action returns, not inside it.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
}

class Win32Boxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A plain visible STATIC window is the owner the boxes are modal to.
        owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(owner, nullptr);
    }
    void TearDown() override { DestroyWindow(owner); }

    HWND owner = nullptr;
    std::vector<std::string> errors;
    // Every error the box functions report lands here, and each test expects none.
    win32::ErrorSink sink = [this](const std::string& e) { errors.push_back(e); };
};

TEST_F(Win32Boxes, MessageBoxShowsTheProgramsCaptionsAndAnswersByTheButtonPressed)
{
    struct Case {
        Buttons buttons;
        std::vector<std::wstring> captions;
        // A value of 0 closes the box with WM_CLOSE instead of a button; the last case expects
        // that to answer Cancel.
        int pressed; // IDOK, IDYES, IDNO, IDCANCEL, or 0 to close the box
        Answer expected;
    };
    const Case cases[] = {
        {Buttons::Ok, {L"Tamam"}, IDOK, Answer::Ok},
        {Buttons::YesNo, {L"&Evet", L"&Hayır"}, IDYES, Answer::Yes},
        {Buttons::YesNo, {L"&Yes", L"&No"}, IDNO, Answer::No},
        {Buttons::YesNoCancel, {L"&Evet", L"&Hayır", L"İptal"}, IDNO, Answer::No},
        {Buttons::YesNoCancel, {L"&Evet", L"&Hayır", L"İptal"}, IDCANCEL, Answer::Cancel},
        {Buttons::YesNoCancel, {L"&Evet", L"&Hayır", L"İptal"}, 0, Answer::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "buttons " << static_cast<int>(c.buttons) << ", pressed " << c.pressed);
        std::vector<std::wstring> shown;
        std::string text;
        bool ownerDisabled = false;
        WhileShown worker(owner, [&](HWND box) {
            // The ids of the buttons each Buttons value shows, in caption order: one for Ok, two
            // for YesNo, three for YesNoCancel.
            const std::vector<int> ids = c.buttons == Buttons::Ok      ? std::vector<int>{IDOK}
                                         : c.buttons == Buttons::YesNo ? std::vector<int>{IDYES, IDNO}
                                                                       : std::vector<int>{IDYES, IDNO, IDCANCEL};
            for (int id : ids) shown.push_back(win32::widen(windowTextOf(GetDlgItem(box, id))));
            text = windowTextOf(GetDlgItem(box, 0xFFFF)); // the box's text
            // Read while the box is up. The owner must be disabled then and enabled again once
            // showMessageBox returns.
            ownerDisabled = !IsWindowEnabled(owner);
            if (c.pressed == 0) PostMessageW(box, WM_CLOSE, 0, 0);
            else pressButton(box, c.pressed);
        });
        const Answer a = win32::showMessageBox(
            owner, {L"Tarvel495D", L"Birinci satır\r\nDevam edilecek mi?", c.buttons, Icon::Question, c.captions},
            sink);
        EXPECT_TRUE(worker.acted());
        EXPECT_EQ(a, c.expected);
        EXPECT_EQ(shown, c.captions);
        // The request puts CR LF between its lines; the text read back is expected with LF alone.
        EXPECT_EQ(text, "Birinci satır\nDevam edilecek mi?");
        EXPECT_TRUE(ownerDisabled) << "the box is modal to its owner";
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(Win32Boxes, InputBoxGivesTheTypedTextForOkAndNothingForCancel)
{
    const win32::InputBoxContent desc{L"Tarvel495D", L"Oturum adını girin:", L"2026-GÜZ", L"Tamam", L"İptal"};
    std::string shownDefault;
    std::vector<std::string> buttons;
    {
        // The default and the button captions are read before any typing.
        WhileShown worker(owner, [&](HWND box) {
            HWND edit = GetDlgItem(box, win32::kInputEditId);
            shownDefault = windowTextOf(edit);
            buttons = {windowTextOf(GetDlgItem(box, IDOK)), windowTextOf(GetDlgItem(box, IDCANCEL))};
            // Typed over the default, which is selected.
            for (wchar_t ch : std::wstring(L"BAHAR-İ")) SendMessageW(edit, WM_CHAR, ch, 1);
            pressButton(box, IDOK);
        });
        // OK gives the edit's text as typed, not the default.
        const std::optional<std::wstring> typed = win32::showInputBox(owner, desc, sink);
        ASSERT_TRUE(typed.has_value());
        EXPECT_EQ(*typed, L"BAHAR-İ");
    }
    EXPECT_EQ(shownDefault, "2026-GÜZ");
    EXPECT_EQ(buttons, (std::vector<std::string>{"Tamam", "İptal"}));

    // The block above has already ended the first worker, so this one is current. It cancels, and
    // the box must give no text.
    WhileShown cancel(owner, [](HWND box) { pressButton(box, IDCANCEL); });
    EXPECT_FALSE(win32::showInputBox(owner, desc, sink).has_value());
    EXPECT_TRUE(errors.empty());
}

TEST_F(Win32Boxes, InputBoxGrowsForALongPromptAndShowsItsAmpersands)
{
    std::wstring prompt;
    // Twelve prompt lines, each with an ampersand that must show as itself and not underline the
    // next letter.
    for (int i = 1; i <= 12; ++i) prompt += L"Satır " + std::to_wstring(i) + L" & devamı\r\n";
    int promptHeight = 0;
    int lineHeight = 0;
    int editTop = 0;
    std::string shown;
    WhileShown worker(owner, [&](HWND box) {
        HWND promptBox = GetDlgItem(box, win32::kInputPromptId);
        // A DC from GetDC starts with the system font, so the prompt's own font is selected in to
        // measure its line height. The old font is restored before the DC is released.
        HDC dc = GetDC(promptBox);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(promptBox, WM_GETFONT, 0, 0)));
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(promptBox, dc);
        lineHeight = tm.tmHeight;
        RECT p;
        RECT e;
        GetWindowRect(promptBox, &p);
        GetWindowRect(GetDlgItem(box, win32::kInputEditId), &e);
        promptHeight = p.bottom - p.top;
        // The distance in screen pixels from the prompt's bottom to the edit's top; a negative
        // value would mean they overlap.
        editTop = e.top - p.bottom;
        shown = windowTextOf(GetDlgItem(box, win32::kInputPromptId));
        pressButton(box, IDCANCEL);
    });
    win32::showInputBox(owner, {L"T", prompt, L"", L"Tamam", L"İptal"}, sink);
    ASSERT_GT(lineHeight, 0);
    // With a font 16 pixels high, for instance, the prompt must be at least 192 pixels tall.
    EXPECT_GE(promptHeight, 12 * lineHeight) << "all twelve lines fit";
    EXPECT_GE(editTop, 0) << "the line to type in lies below the prompt";
    EXPECT_NE(shown.find("Satır 1 & devamı"), std::string::npos);
}

TEST(Win32OpenFile, FilterListHasCaptionsAndPatternsEndedByNulsAndNoBlanksBetweenPatterns)
{
    using namespace std::string_literals;
    // The blank after ';' is removed, each caption and pattern ends in NUL, and the list ends in
    // one more NUL, as the common dialog's filter string is laid out.
    EXPECT_EQ(win32::filterList({{L"Veri Dosyaları", L"*.dat; *.txt"}, {L"Tüm Dosyalar", L"*.*"}}),
              L"Veri Dosyaları\0*.dat;*.txt\0Tüm Dosyalar\0*.*\0\0"s);
    // An empty list gives a single NUL.
    EXPECT_EQ(win32::filterList({}), L"\0"s);
}

TEST_F(Win32Boxes, OpenFileDialogReturnsANewFilesWholeNameAndNothingForCancel)
{
    TempFolder dir;
    writeFile(dir / "old.dat", "x");
    // Title, one filter, and the file to start on, which is written beforehand so it exists.
    const win32::OpenFileDialogOptions desc{L"Dosya Aç", {{L"Veri Dosyaları", L"*.dat; *.txt"}}, dir / "old.dat"};
    std::string title;
    std::string startName;
    {
        WhileShown worker(owner, [&](HWND box) {
            title = windowTextOf(box);
            // The file name box of the dialog (cmb13, or edt1 in the old style).
            HWND name = GetDlgItem(box, 0x47C);
            if (name == nullptr) name = GetDlgItem(box, 0x480);
            startName = windowTextOf(name);
            // The typed name does not exist yet, but the dialog must still accept it and give back
            // its whole path in the start file's folder.
            SetWindowTextW(name, L"yeni sınav.dat");
            pressButton(box, IDOK);
        });
        const std::optional<std::filesystem::path> chosen = win32::showOpenFileDialog(owner, desc);
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(*chosen, dir.path() / L"yeni sınav.dat");
    }
    EXPECT_EQ(title, "Dosya Aç");
    EXPECT_EQ(startName, "old.dat") << "opens at the last file chosen";

    // Made only after the block's worker is gone, since t_current holds a single worker.
    WhileShown cancel(owner, [](HWND box) { pressButton(box, IDCANCEL); });
    EXPECT_FALSE(win32::showOpenFileDialog(owner, desc).has_value());
}

} // namespace
} // namespace tarvel::test
