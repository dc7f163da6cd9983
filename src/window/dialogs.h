#pragma once
// The modal boxes a view shows for the model: a message with the program's own button
// captions, an input box, the open-file chooser, and a file opened in the system's
// browser. Each view implements them with its platform's boxes; tests put a scripted
// one in their place. Every text here is UTF-8 with lines separated by "\n".
#include "common/operator.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarvel {

struct MessageBoxRequest {
    std::string title; // the program's name: the boxes have no title of their own
    std::string text;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    // One caption per button, in the order Ok, or Yes No, or Yes No Cancel
    // ("Tamam"; "&Evet", "&Hayır", "İptal").
    std::vector<std::string> captions;
};

struct InputBoxRequest {
    std::string title; // never empty: the program's name when the run gives none
    std::string prompt;
    std::string defaultText;
    std::string okCaption;     // "Tamam"
    std::string cancelCaption; // "İptal"
};

struct OpenFileRequest {
    std::string title;               // "Dosya Aç"
    std::vector<FileFilter> filters; // UTF-8 captions and patterns ("*.dat; *.txt"); the first selected
    // Where the chooser opens: a folder, or a file (the last one chosen), whose folder
    // it opens with that name selected.
    std::filesystem::path start;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Which button was pressed: Ok for Buttons::Ok; Yes or No (a closed box is No) for
    // YesNo; Yes, No or Cancel (a closed box is Cancel) for YesNoCancel.
    virtual Answer message(const MessageBoxRequest& request) = 0;
    // The text given, or nothing for Cancel.
    virtual std::optional<std::string> inputBox(const InputBoxRequest& request) = 0;
    // The name chosen, as the system names it, or nothing for Cancel or a failure. A
    // name of a file that does not exist yet is accepted.
    virtual std::optional<std::filesystem::path> chooseOpenFile(const OpenFileRequest& request) = 0;
    // Opens the file with the program the system has for it (a browser for a page);
    // false when that could not be started. Does not wait for it.
    virtual bool openInBrowser(const std::filesystem::path& file) = 0;
};

} // namespace tarvel
