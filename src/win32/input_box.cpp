/*
 * Asks the operator for one line of text in a modal box. showInputBox builds an in-memory dialog
 * template (prompt, edit box, OK and Cancel, placed in dialog units) and runs it with a State kept
 * on its own stack. inputProc finds that State again through DWLP_USER. When the box opens, the
 * prompt is measured and the box grows to fit it. OK copies the edit box's text into the State, so
 * the caller gets text only when the result is IDOK.
 */
#include "win32/input_box.h"

#include "win32/dialog_template.h"

#include <vector>

namespace tarvel::win32 {

namespace {

// Lives on showInputBox's stack for the whole modal loop; answer stays empty unless OK was
// pressed.
struct State {
    const InputBoxContent* desc;
    const ErrorSink* errors;
    std::optional<std::wstring> answer;
};

std::wstring windowText(HWND w)
{
    // One extra character leaves room for the terminating null that GetWindowTextW writes; the
    // string is then cut to the count it returns.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(w)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(w, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Moves a control down by dy pixels (within the dialog's client area).
void moveDown(HWND dialog, int id, int dy)
{
    HWND control = GetDlgItem(dialog, id);
    RECT r;
    GetWindowRect(control, &r);
    // GetWindowRect gives screen coordinates; mapping both corners into the dialog's client area
    // lets SetWindowPos keep the left edge and add only dy.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    SetWindowPos(control, nullptr, r.left, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A prompt longer than its place makes the box taller, the line moving down with it.
void fitPrompt(HWND dialog)
{
    HWND prompt = GetDlgItem(dialog, kInputPromptId);
    RECT place;
    GetClientRect(prompt, &place);
    RECT needed = place;
    HDC dc = GetDC(prompt);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(prompt, WM_GETFONT, 0, 0)));
    const std::wstring text = windowText(prompt);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(prompt, dc);
    // dy is the height the wrapped text needs beyond the prompt's place; a place 70 pixels high
    // and text needing 88 gives dy 18.
    const int dy = needed.bottom - place.bottom;
    if (dy <= 0) return;

    SetWindowPos(prompt, nullptr, 0, 0, place.right, needed.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    moveDown(dialog, kInputEditId, dy);
    RECT box;
    GetWindowRect(dialog, &box);
    // Centred again on the same point, now that it is taller.
    SetWindowPos(dialog, nullptr, box.left, box.top - dy / 2, box.right - box.left, box.bottom - box.top + dy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK inputProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // Stored first, so every later message can find the State, which only WM_INITDIALOG
        // carries in lParam.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        auto* state = reinterpret_cast<State*>(lParam);
        return guard(*state->errors, INT_PTR{TRUE}, [&] {
            fitPrompt(dialog);
            HWND edit = GetDlgItem(dialog, kInputEditId);
            SendMessageW(edit, EM_SETSEL, 0, -1);
            SetFocus(edit);
            return INT_PTR{FALSE}; // the focus is set
        });
    }
    // Messages that come before WM_INITDIALOG find DWLP_USER still zero, hence the null check.
    auto* state = reinterpret_cast<State*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (state == nullptr || message != WM_COMMAND) return FALSE;
    return guard(*state->errors, INT_PTR{FALSE}, [&] {
        switch (LOWORD(wParam)) {
        case IDOK:
            // The text is copied into the State because only the State outlives the dialog.
            state->answer = windowText(GetDlgItem(dialog, kInputEditId));
            EndDialog(dialog, IDOK);
            return INT_PTR{TRUE};
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return INT_PTR{TRUE};
        default: return INT_PTR{FALSE};
        }
    });
}

} // namespace

std::optional<std::wstring> showInputBox(HWND owner, const InputBoxContent& desc, const ErrorSink& errors)
{
    using C = DialogTemplate::Class;
    DialogTemplate t(DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 240, 76, desc.title, 8,
                     L"MS Shell Dlg");
    // In the order the Tab key visits them.
    t.add(C::Static, kInputPromptId, SS_LEFT | SS_NOPREFIX, 7, 7, 170, 44, desc.prompt);
    t.add(C::Edit, kInputEditId, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 56, 226, 13, desc.defaultText);
    t.add(C::Button, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 183, 7, 50, 14, desc.okCaption);
    t.add(C::Button, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 183, 25, 50, 14, desc.cancelCaption);

    State state{&desc, &errors, std::nullopt};
    const INT_PTR result =
        DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.get(), owner, inputProc, reinterpret_cast<LPARAM>(&state));
    // Cancel and closing the box both end with something other than IDOK, giving no answer.
    if (result != IDOK) return std::nullopt;
    return state.answer;
}

} // namespace tarvel::win32
