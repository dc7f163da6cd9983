#include "cli/terminal_operator.h"

#include "common/file_names.h"
#include "common/text1254.h"
#include "common/textutil.h"

namespace tarvel {

TerminalOperator::TerminalOperator(std::istream& answers, std::ostream& out, bool prompt,
                                   std::filesystem::path startFolder)
    : m_answers(answers), m_out(out), m_prompt(prompt), m_startFolder(std::move(startFolder))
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
    m_out << cp1254ToUtf8(lines) << tail << '\n';
    m_out.flush();
}

std::string TerminalOperator::nextLine(const std::string& asked)
{
    if (m_prompt) {
        m_out << "> ";
        m_out.flush();
    }
    std::string line;
    if (!std::getline(m_answers, line)) throw AnswersExhausted{asked};
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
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
        const std::string a = upper(utf8ToCp1254(trim(nextLine(text))));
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
    print(prompt, defaultText.empty() ? "" : " [" + cp1254ToUtf8(defaultText) + "]");
    return utf8ToCp1254(nextLine(prompt));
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
