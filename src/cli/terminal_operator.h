#pragma once
// The operator of tarvel-run: messages and questions on standard error, the answers
// from a file or standard input, one line each (UTF-8, or the console's own text).
#include "common/operator.h"
#include "platform/console.h"

#include <filesystem>
#include <string>

namespace tarvel {

class TerminalOperator : public Operator {
public:
    // answers: the answers file or standard input; out: standard error. When a person
    // types the answers, each is prompted for and Enter takes an input box's default.
    // startFolder: the folder relative data-file answers are taken in.
    TerminalOperator(LineInput& answers, TextOutput& out, std::filesystem::path startFolder);

    void message(const std::string& text, Icon icon = Icon::None) override;
    Answer question(const std::string& text, Buttons buttons, Icon icon = Icon::None) override;
    std::string inputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override;
    std::filesystem::path chooseDataFile(const FileChoiceRequest& request) override;
    void setText(const std::string&, const std::string&) override {}
    void setVisible(const std::string&, bool) override {}
    void setRunning(bool) override {}
    void clearPreview() override {}
    void plot(int, int, Rgb) override {}
    int previewWidthTwips() const override { return 6000; }
    int previewHeightTwips() const override { return 8000; }
    void pumpEvents() override {}
    // A text that asks nothing (the end-of-run summary), printed as messages are.
    void note(const std::string& text) { print(text, ""); }

private:
    // Prints a Windows-1254 text, each CR-separated line on a line of its own; the last
    // line ends with `tail` (the choices, the default) and a line feed.
    void print(const std::string& text, const std::string& tail);
    // The next answer line, as typed (UTF-8, line end removed) after `prompt` when a
    // person types; AnswersExhausted at the end of the answers, naming `asked`.
    std::string nextLine(const std::string& asked, const std::string& prompt = "> ");

    LineInput& m_answers;
    TextOutput& m_out;
    std::filesystem::path m_startFolder;
};

} // namespace tarvel
