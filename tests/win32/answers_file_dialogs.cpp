/*
 * Extends ScriptedDialogs with replies taken line by line from an answers file. Each question or
 * input box takes the next line and queues it as a reply. The base class then records the box and
 * answers it.
 */
#include "answers_file_dialogs.h"

#include <gtest/gtest.h>

namespace tarvel::test {

std::string AnswersFileDialogs::nextLine(const std::string& asking)
{
    if (lines.empty()) throw AnswersExhausted{asking};
    std::string line = lines.front();
    lines.pop_front();
    return line;
}

Answer AnswersFileDialogs::message(const MessageBoxRequest& request)
{
    if (request.buttons != Buttons::Ok) {
        const std::string line = nextLine(request.text);
        // The first letter decides: y or e gives Yes, n or h gives No, and c or i gives Cancel
        // only in a three-button box. Any other line fails the test, and the box is declined.
        const char c = line.empty() ? '\0' : line[0];
        if (c == 'y' || c == 'e') answer(Answer::Yes);
        else if (c == 'n' || c == 'h') answer(Answer::No);
        else if ((c == 'c' || c == 'i') && request.buttons == Buttons::YesNoCancel) answer(Answer::Cancel);
        else ADD_FAILURE() << "no answer for \"" << request.text << "\" in the line \"" << line << '"';
    }
    const Answer a = ScriptedDialogs::message(request);
    if (onAsk) onAsk();
    return a;
}

std::optional<std::string> AnswersFileDialogs::inputBox(const InputBoxRequest& request)
{
    type(nextLine(request.prompt));
    std::optional<std::string> typed = ScriptedDialogs::inputBox(request);
    if (onAsk) onAsk();
    return typed;
}

std::deque<std::string> answerLines(const std::string& contents)
{
    std::deque<std::string> out;
    size_t start = 0;
    while (start < contents.size()) {
        size_t end = contents.find('\n', start);
        if (end == std::string::npos) end = contents.size();
        std::string line = contents.substr(start, end - start);
        // Dropping a trailing carriage return makes CRLF files give the same lines, and a final
        // newline adds no empty line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
        start = end + 1;
    }
    return out;
}

} // namespace tarvel::test
