#pragma once
// Dialogs for window tests, whatever view shows them: replays queued answers and keeps
// every box it was asked to show, with its exact texts (UTF-8).
#include "window/dialogs.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvel {

class ScriptedDialogs : public Dialogs {
public:
    // Answers in order: one per question (a message with Ok only takes none), one text
    // per input box (nothing: Cancel), one name per file chooser (nothing: Cancel). A
    // question without an answer queued is answered No (Cancel with three buttons) and
    // noted in unexpected.
    void answer(Answer a) { m_answers.push_back(a); }
    void type(std::optional<std::string> text) { m_texts.push_back(std::move(text)); }
    void chooseFile(std::optional<std::filesystem::path> name) { m_files.push_back(std::move(name)); }

    Answer message(const MessageBoxRequest& request) override;
    std::optional<std::string> inputBox(const InputBoxRequest& request) override;
    std::optional<std::filesystem::path> chooseOpenFile(const OpenFileRequest& request) override;
    bool openInBrowser(const std::filesystem::path& file) override;

    // Runs as each box is asked for, before it is answered: a test looks at the window
    // as the operator would then.
    std::function<void()> onAsk;

    std::vector<MessageBoxRequest> messages; // every box, in order
    std::vector<InputBoxRequest> inputs;
    std::vector<OpenFileRequest> fileRequests;
    std::vector<std::filesystem::path> opened; // files opened in the browser
    std::vector<std::string> unexpected;       // questions and boxes nothing was queued for
    bool browserWorks = true;

    // The texts of the boxes shown, in order.
    std::vector<std::string> texts() const;
    bool allAnswered() const { return m_answers.empty() && m_texts.empty() && m_files.empty(); }

private:
    std::deque<Answer> m_answers;
    std::deque<std::optional<std::string>> m_texts;
    std::deque<std::optional<std::filesystem::path>> m_files;
};

} // namespace tarvel
