/*
 * Implements the scripted operator. Every dialog call appends its Event before it looks for a
 * reply, so a question that throws AnswersExhausted still shows in questions(). Replies come from
 * three separate queues. Display calls keep only the latest text or visibility per control name.
 * messages, questions and prompts filter events by kind.
 */
#include "support/scripted_operator.h"

namespace tarvel {

void ScriptedOperator::message(const std::string& text, Icon icon)
{
    events.push_back({Event::Kind::Message, text, {}, {}, Buttons::Ok, icon});
}

Answer ScriptedOperator::question(const std::string& text, Buttons buttons, Icon icon)
{
    events.push_back({Event::Kind::Question, text, {}, {}, buttons, icon});
    // Throwing instead of returning a default stops a run at the first unscripted question, with
    // its text carried in the exception.
    if (m_answers.empty()) throw AnswersExhausted{text};
    const Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

std::string ScriptedOperator::inputBox(const std::string& prompt, const std::string& title,
                                       const std::string& defaultText)
{
    events.push_back({Event::Kind::Input, prompt, title, defaultText, Buttons::Ok, Icon::None});
    if (m_texts.empty()) throw AnswersExhausted{prompt};
    std::string t = m_texts.front();
    m_texts.pop_front();
    return t;
}

std::filesystem::path ScriptedOperator::chooseDataFile(const FileChoiceRequest& request)
{
    // The whole request is kept, not just the title recorded in events, so a test can check what
    // the chooser was given.
    lastFileRequest = request;
    events.push_back({Event::Kind::FileChoice, request.title, {}, {}, Buttons::Ok, Icon::None});
    if (m_files.empty()) throw AnswersExhausted{request.title};
    std::filesystem::path f = m_files.front();
    m_files.pop_front();
    return f;
}

void ScriptedOperator::setText(const std::string& control, const std::string& text) { m_labels[control] = text; }

void ScriptedOperator::setVisible(const std::string& control, bool visible) { m_visible[control] = visible; }

void ScriptedOperator::pumpEvents()
{
    ++m_pumps;
    // The code under test calls pumpEvents during a run, so onPump lets a test act mid-run, for
    // example pressing Stop after some number of pumps.
    if (onPump) onPump();
}

std::vector<std::string> ScriptedOperator::messages() const
{
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e.kind == Event::Kind::Message) out.push_back(e.text);
    return out;
}

std::vector<std::string> ScriptedOperator::questions() const
{
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e.kind == Event::Kind::Question) out.push_back(e.text);
    return out;
}

std::vector<std::string> ScriptedOperator::prompts() const
{
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e.kind == Event::Kind::Input) out.push_back(e.text);
    return out;
}

std::string ScriptedOperator::text(const std::string& control) const
{
    const auto it = m_labels.find(control);
    return it == m_labels.end() ? std::string() : it->second;
}

bool ScriptedOperator::visible(const std::string& control) const
{
    const auto it = m_visible.find(control);
    // A control never shown or hidden counts as not visible.
    return it != m_visible.end() && it->second;
}

} // namespace tarvel
