#pragma once
// Scripted dialogs that take their answers in the form of tarvel-run's answers file
// (y/e, n/h, c/i for a question, the text itself for an input box; an OK message takes
// none), so a window run and a terminal run answer alike from the same file. A test
// can look at the window from onAsk, which runs as each box is asked for, before it is
// answered. Running out throws AnswersExhausted, the model's operator who has gone.
#include "support/scripted_dialogs.h"

#include <deque>
#include <functional>
#include <string>

namespace tarvel::test {

class AnswersFileDialogs final : public ScriptedDialogs {
public:
    std::deque<std::string> lines;
    std::function<void()> onAsk;

    Answer message(const MessageBoxRequest& request) override;
    std::optional<std::string> inputBox(const InputBoxRequest& request) override;

private:
    std::string nextLine(const std::string& asking);
};

// The lines of an answers file (CR LF or LF), as tarvel-run reads them.
std::deque<std::string> answerLines(const std::string& contents);

} // namespace tarvel::test
