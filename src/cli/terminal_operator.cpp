#include "cli/terminal_operator.h"

#include "common/file_names.h"
#include "common/text1254.h"
#include "common/textutil.h"

namespace tarvel {

namespace {

// A typed line that stands for the input box's Cancel at a terminal, where Enter takes
// the default.
constexpr std::string_view kCancelLine = "-";

// An answer's Windows-1254 text: an answer that is not UTF-8 was saved in the system's
// code page (Windows-1254) and is taken as it is.
std::string answerText(const std::string& line) { return isValidUtf8(line) ? utf8ToCp1254(line) : line; }

} // namespace

TerminalOperator::TerminalOperator(LineInput& answers, TextOutput& out, std::filesystem::path startFolder)
    : m_answers(answers), m_out(out), m_startFolder(std::move(startFolder))
{
}

void TerminalOperator::print(const std::string& text, const std::string& tail)
{
    std::string lines;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            lines += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i; // CR LF is one break
        } else {
            lines += text[i];
        }
    }
    m_out.write(cp1254ToUtf8(lines) + tail + "\n");
}

std::string TerminalOperator::nextLine(const std::string& asked, const std::string& prompt)
{
    if (m_answers.interactive()) m_out.write(prompt);
    std::optional<std::string> line = m_answers.readLine();
    if (!line) throw AnswersExhausted{asked};
    return std::move(*line);
}

void TerminalOperator::message(const std::string& text, Icon) { print(text, ""); }

Answer TerminalOperator::question(const std::string& text, Buttons buttons, Icon)
{
    const bool cancel = buttons == Buttons::YesNoCancel;
    if (buttons == Buttons::Ok) {
        message(text);
        return Answer::Ok;
    }
    for (;;) {
        print(text, cancel ? " [y/n/c]" : " [y/n]");
        const std::string a = upper(answerText(trim(nextLine(text))));
        if (a == "Y" || a == "E") return Answer::Yes;
        if (a == "N" || a == "H") return Answer::No;
        // "i" and "İ" both stand for İptal.
        if (cancel && (a == "C" || a == "I" || a == "İ"_cp)) return Answer::Cancel;
    }
}

std::string TerminalOperator::inputBox(const std::string& prompt, const std::string& title,
                                       const std::string& defaultText)
{
    (void)title;
    const std::string shownDefault = cp1254ToUtf8(defaultText);
    print(prompt, defaultText.empty() ? "" : " [" + shownDefault + "]");
    // A person at a terminal takes the default with Enter, as OK does on the window's
    // filled box; an answers file or a pipe gives its empty line as it is.
    if (!m_answers.interactive() || defaultText.empty()) return answerText(nextLine(prompt));
    const std::string line =
        nextLine(prompt, "(Enter = " + shownDefault + ", " + std::string(kCancelLine) + " = İptal/Cancel) > ");
    if (line.empty()) return defaultText;
    if (line == kCancelLine) return {};
    return answerText(line);
}

std::filesystem::path TerminalOperator::chooseDataFile(const FileChoiceRequest& request)
{
    std::string filters;
    for (const auto& f : request.filters) filters += (filters.empty() ? "" : ", ") + f.caption;
    print(request.title, " (" + cp1254ToUtf8(filters) + ")");
    // A file name stays as typed: it names a file of this system, not a text of the run.
    const std::string line = nextLine(request.title);
    if (line.empty()) return {};
    const std::filesystem::path path = utf8Name(line);
    return path.is_absolute() ? path : m_startFolder / path;
}

} // namespace tarvel
