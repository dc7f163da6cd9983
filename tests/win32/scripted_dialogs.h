#pragma once
// Dialogs for the window tests: every box the model asks for is recorded, and answered
// from lines in the form of tarvel-run's answers file (y/e, n/h, c/i for a question,
// the text itself for an input box), so a window run and a terminal run can take the
// same answers. An OK message takes no line. Running out throws AnswersExhausted,
// which the model takes as an operator who has gone.
#include "common/operator.h"
#include "window/dialogs.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvel::test {

class ScriptedDialogs final : public Dialogs {
public:
    struct Asked {
        enum class Kind { Message, Question, Input, File, Browser } kind;
        std::string text; // message text, prompt, title of the file dialog, or the page
        Buttons buttons = Buttons::Ok;
        std::vector<std::string> captions; // message buttons, or OK and Cancel of an input box
        std::string title;
        std::string defaultText;
    };

    std::deque<std::string> lines;
    std::deque<std::optional<std::filesystem::path>> files;
    std::vector<Asked> asked;
    // Runs when a box is asked for, before it is answered: the test looks at the
    // window as it stands under the box.
    std::function<void(const Asked&)> onAsk;

    Answer message(const MessageBoxRequest& request) override;
    std::optional<std::string> inputBox(const InputBoxRequest& request) override;
    std::optional<std::filesystem::path> chooseOpenFile(const OpenFileRequest& request) override;
    bool openInBrowser(const std::filesystem::path& file) override;

    std::vector<std::string> texts(Asked::Kind kind) const;

private:
    std::string nextLine(const std::string& asking);
    void note(Asked a);
};

// The lines of an answers file (CR LF or LF), as tarvel-run reads them.
std::deque<std::string> answerLines(const std::string& contents);

} // namespace tarvel::test
