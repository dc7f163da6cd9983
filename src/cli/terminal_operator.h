#pragma once
// The operator of tarvel-run: messages and questions on standard error in UTF-8, the
// answers from a file or standard input, one line each.
#include "common/operator.h"

#include <cstdio>
#include <filesystem>
#include <istream>
#include <ostream>
#include <string>

namespace tarvel {

class TerminalOperator : public Operator {
public:
    // answers: the answers file or standard input; out: standard error. prompt: show a
    // prompt before each answer (standard input on a terminal). startFolder: the folder
    // relative data-file answers are taken in.
    TerminalOperator(std::istream& answers, std::ostream& out, bool prompt, std::filesystem::path startFolder);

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
    // The next answer line, as typed (UTF-8, line end removed); AnswersExhausted at the
    // end of the answers, naming `asked`.
    std::string nextLine(const std::string& asked);

    std::istream& m_answers;
    std::ostream& m_out;
    bool m_prompt;
    std::filesystem::path m_startFolder;
};

} // namespace tarvel
