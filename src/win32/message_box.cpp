#include "win32/message_box.h"

#include <string_view>

namespace tarvel::win32 {

namespace {

// What the hook of one box needs; the CBT hook procedure has no parameter of its own,
// so the box being opened on this thread is found here.
struct Pending {
    HHOOK hook = nullptr;
    const MessageBoxContent* desc = nullptr;
    const ErrorSink* errors = nullptr;
    bool done = false;
};
thread_local Pending* t_pending = nullptr;

// The control identifiers of the box's buttons, in the order of MessageBoxContent::captions.
std::vector<int> buttonIds(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return {IDOK};
    case Buttons::YesNo: return {IDYES, IDNO};
    case Buttons::YesNoCancel: return {IDYES, IDNO, IDCANCEL};
    }
    return {IDOK};
}

LRESULT CALLBACK captionHook(int code, WPARAM wParam, LPARAM lParam)
{
    Pending* pending = t_pending;
    if (pending == nullptr) return 0;
    // The box's first activation: its buttons exist, it is not shown painted yet.
    if (code == HCBT_ACTIVATE && !pending->done) {
        pending->done = true;
        guard(*pending->errors, [&] {
            const auto box = reinterpret_cast<HWND>(wParam);
            wchar_t className[16] = {};
            GetClassNameW(box, className, 16);
            if (std::wstring_view(className) != L"#32770") return; // not a dialog box
            const std::vector<int> ids = buttonIds(pending->desc->buttons);
            for (size_t i = 0; i < ids.size() && i < pending->desc->captions.size(); ++i)
                SetDlgItemTextW(box, ids[i], pending->desc->captions[i].c_str());
        });
    }
    return CallNextHookEx(pending->hook, code, wParam, lParam);
}

UINT style(const MessageBoxContent& desc)
{
    UINT s = MB_APPLMODAL | MB_SETFOREGROUND;
    switch (desc.buttons) {
    case Buttons::Ok: s |= MB_OK; break;
    case Buttons::YesNo: s |= MB_YESNO; break;
    case Buttons::YesNoCancel: s |= MB_YESNOCANCEL; break;
    }
    switch (desc.icon) {
    case Icon::Stop: s |= MB_ICONHAND; break;
    case Icon::Question: s |= MB_ICONQUESTION; break;
    case Icon::Exclamation: s |= MB_ICONEXCLAMATION; break;
    case Icon::Information: s |= MB_ICONASTERISK; break;
    case Icon::None: break;
    }
    return s;
}

} // namespace

Answer showMessageBox(HWND owner, const MessageBoxContent& desc, const ErrorSink& errors)
{
    Pending pending;
    pending.desc = &desc;
    pending.errors = &errors;
    Pending* const outer = t_pending; // a box opened from inside another box's wait
    t_pending = &pending;
    pending.hook = SetWindowsHookExW(WH_CBT, captionHook, nullptr, GetCurrentThreadId());
    const int pressed = MessageBoxW(owner, desc.text.c_str(), desc.title.c_str(), style(desc));
    if (pending.hook != nullptr) UnhookWindowsHookEx(pending.hook);
    t_pending = outer;

    switch (desc.buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return pressed == IDYES ? Answer::Yes : Answer::No;
    case Buttons::YesNoCancel:
        if (pressed == IDYES) return Answer::Yes;
        if (pressed == IDNO) return Answer::No;
        return Answer::Cancel;
    }
    return Answer::Ok;
}

} // namespace tarvel::win32
