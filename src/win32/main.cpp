// Tarvel495D.exe and Tarvel483D.exe (the older edition): the window program for
// Windows, native controls over the window model.
//   Tarvel495D [--folder DIR] [--replay FILE] [--no-capture] [--screenshot FILE]
//              [--screenshot-settings FILE] [--screenshot-about FILE]
// --folder: the program folder (sekonic.ini, layouts); default the executable's
// folder, or the user's own folder for an installed program. --replay: Read takes its
// sheets from that capture instead of the reader; --no-capture: runs keep no capture.
// The screenshot options save pictures (PNG) of the window, of the window with the
// settings panel open and of the about box, and leave without saving the settings.
#include "edition.h"
#include "platform/program_folder.h"
#include "win32/dpi.h"
#include "win32/main_window.h"
#include "win32/text.h"
#include "win32/win32_dialogs.h"
#include "win32/window_picture.h"
#include "window/standard_link_factory.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

namespace {

namespace fs = std::filesystem;
using namespace tarvel::win32;

const wchar_t* programName() { return tarvel::kOlderEdition ? L"Tarvel483D" : L"Tarvel495D"; }

struct Options {
    std::optional<fs::path> folder;
    std::optional<fs::path> replay;
    bool capture = true;
    std::optional<fs::path> shot;
    std::optional<fs::path> settingsShot;
    std::optional<fs::path> aboutShot;
};

constexpr wchar_t kUsage[] =
    L"[--folder DIR] [--replay FILE] [--no-capture] [--screenshot FILE] [--screenshot-settings FILE] "
    L"[--screenshot-about FILE]";

// The command line; nothing for a bad one.
std::optional<Options> parse(const std::vector<std::wstring>& args)
{
    Options o;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::wstring& a = args[i];
        if (a == L"--no-capture") {
            o.capture = false;
            continue;
        }
        std::optional<fs::path>* target = a == L"--folder"                ? &o.folder
                                          : a == L"--replay"              ? &o.replay
                                          : a == L"--screenshot"          ? &o.shot
                                          : a == L"--screenshot-settings" ? &o.settingsShot
                                          : a == L"--screenshot-about"    ? &o.aboutShot
                                                                          : nullptr;
        if (target == nullptr || i + 1 >= args.size()) return std::nullopt;
        *target = fs::path(args[++i]);
    }
    return o;
}

std::vector<std::wstring> commandLine()
{
    std::vector<std::wstring> args;
    int count = 0;
    if (wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i) args.emplace_back(argv[i]);
        LocalFree(argv);
    }
    return args;
}

fs::path executableFolder()
{
    std::wstring name(32768, L'\0');
    name.resize(GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size())));
    return fs::path(name).parent_path();
}

void complain(const std::wstring& text) { MessageBoxW(nullptr, text.c_str(), programName(), MB_OK | MB_ICONERROR); }

// Lets the windows paint for a while (the screenshots are taken from the screen).
void settle(MainWindowView& view, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        view.pumpEvents();
        Sleep(10);
    }
}

bool saveShot(HWND window, const fs::path& file) { return window != nullptr && savePng(grabClientArea(window), file); }

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    declareDpiAwareness();
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    const std::optional<Options> options = parse(commandLine());
    if (!options) {
        complain(std::wstring(programName()) + L" " + kUsage);
        return 2;
    }
    std::error_code ec;
    fs::path folder = options->folder ? *options->folder : tarvel::defaultProgramFolder(executableFolder());
    if (!fs::is_directory(folder, ec)) {
        complain(L"No such folder: " + folder.wstring());
        return 2;
    }
    folder = fs::absolute(folder, ec);

    try {
        HWND mainWindow = nullptr;
        // An error no part of the program expected: shown, and the window goes on.
        const ErrorSink errors = [&mainWindow](const std::string& what) {
            const std::wstring text = L"Beklenmeyen hata: " + toWide(what);
            MessageBoxW(mainWindow, text.c_str(), programName(), MB_OK | MB_ICONERROR);
        };
        Win32Dialogs dialogs(errors);
        auto view = std::make_unique<MainWindowView>(folder, dialogs,
                                                     tarvel::standardReaderLinkFactory(options->capture), errors);
        mainWindow = view->window();
        dialogs.setOwner(view->window());
        // The capture is named relative to the folder the program was started in.
        if (options->replay) view->model().setReplay(fs::absolute(*options->replay, ec));
        view->start();
        view->show();

        if (options->shot || options->settingsShot || options->aboutShot) {
            bool ok = true;
            settle(*view, 700);
            if (options->shot) ok = saveShot(view->window(), *options->shot) && ok;
            if (options->settingsShot) {
                view->model().press("Command3");
                settle(*view, 400);
                ok = saveShot(view->window(), *options->settingsShot) && ok;
            }
            if (options->aboutShot) {
                view->model().openAboutBox();
                settle(*view, 400);
                ok = saveShot(view->aboutWindow(), *options->aboutShot) && ok;
            }
            return ok ? 0 : 1;
        }
        return view->run();
    } catch (const std::exception& e) {
        complain(L"Beklenmeyen hata: " + toWide(e.what()));
        return 1;
    }
}
