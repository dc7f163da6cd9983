/*
 * Answers the model's boxes from queues a test fills, and records each box in asked. Every request
 * first goes through note, which stores it and then calls onAsk with the stored entry, so the test
 * sees the window before the box is answered. Questions and input boxes take the next of lines,
 * file dialogs the next of files; an OK message and a browser request take nothing. When a needed
 * queue is empty, AnswersExhausted is thrown with the text that was asked.
 */
#include "scripted_dialogs.h"

#include <gtest/gtest.h>

namespace tarvel::test {

void ScriptedDialogs::note(Asked a)
{
    asked.push_back(std::move(a));
    // onAsk gets the entry only after it is added, so asked already holds this box and no answer
    // line has been taken yet.
    if (onAsk) onAsk(asked.back());
}

std::string ScriptedDialogs::nextLine(const std::string& asking)
{
    // The text that was asked goes into the exception, so a test can tell which box ran out.
    if (lines.empty()) throw AnswersExhausted{asking};
    std::string line = lines.front();
    lines.pop_front();
    return line;
}

Answer ScriptedDialogs::message(const MessageBoxRequest& request)
{
    const bool question = request.buttons != Buttons::Ok;
    note({question ? Asked::Kind::Question : Asked::Kind::Message,
          request.text,
          request.buttons,
          request.captions,
          request.title,
          {}});
    if (!question) return Answer::Ok;
    const std::string line = nextLine(request.text);
    // Only the first character counts, so "evet" answers Yes and "hayır" answers No. An empty line
    // gives '\0', which matches nothing.
    const char c = line.empty() ? '\0' : line[0];
    if (c == 'y' || c == 'e') return Answer::Yes;
    if (c == 'n' || c == 'h') return Answer::No;
    // c or i means Cancel only on a box that has a Cancel button; on a YesNo box a "c" line fails
    // the test.
    if ((c == 'c' || c == 'i') && request.buttons == Buttons::YesNoCancel) return Answer::Cancel;
    // A line that matches nothing is still used up, and the test fails without stopping.
    ADD_FAILURE() << "no answer for \"" << request.text << "\" in the line \"" << line << '"';
    return request.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

std::optional<std::string> ScriptedDialogs::inputBox(const InputBoxRequest& request)
{
    note({Asked::Kind::Input,
          request.prompt,
          Buttons::Ok,
          {request.okCaption, request.cancelCaption},
          request.title,
          request.defaultText});
    // The line is the typed text as it stands, even when it is empty, so an input box is never
    // cancelled here.
    return nextLine(request.prompt);
}

std::optional<std::filesystem::path> ScriptedDialogs::chooseOpenFile(const OpenFileRequest& request)
{
    note({Asked::Kind::File, request.title, Buttons::Ok, {}, {}, {}});
    if (files.empty()) throw AnswersExhausted{request.title};
    // A queued nullopt is handed back as is, which answers the dialog as cancelled.
    std::optional<std::filesystem::path> f = files.front();
    files.pop_front();
    return f;
}

bool ScriptedDialogs::openInBrowser(const std::filesystem::path& file)
{
    note({Asked::Kind::Browser, file.string(), Buttons::Ok, {}, {}, {}});
    return true;
}

std::vector<std::string> ScriptedDialogs::texts(Asked::Kind kind) const
{
    std::vector<std::string> out;
    for (const Asked& a : asked)
        if (a.kind == kind) out.push_back(a.text);
    return out;
}

std::deque<std::string> answerLines(const std::string& contents)
{
    std::deque<std::string> out;
    size_t start = 0;
    while (start < contents.size()) {
        // For example "y\r\n\r\nkitap" gives "y", "", "kitap"; a final line end adds no empty line
        // after it.
        size_t end = contents.find('\n', start);
        if (end == std::string::npos) end = contents.size();
        std::string line = contents.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
        start = end + 1;
    }
    return out;
}

} // namespace tarvel::test
