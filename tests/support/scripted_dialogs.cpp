/*
 * Implements the scripted dialogs. Each box first runs onAsk, then is recorded in its own list,
 * then takes the next reply from its own queue. The three queues are separate, so only the order
 * within each kind of box matters. An empty queue puts the box's text in unexpected and the box is
 * declined.
 */
#include "support/scripted_dialogs.h"

namespace tarvel {

Answer ScriptedDialogs::message(const MessageBoxRequest& request)
{
    if (onAsk) onAsk();
    messages.push_back(request);
    // Ok-only messages take no queued answer, so they never land in unexpected.
    if (request.buttons == Buttons::Ok) return Answer::Ok;
    if (m_answers.empty()) {
        unexpected.push_back(request.text);
        // Declining is No for a YesNo box and Cancel for any other button set.
        return request.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
    const Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

std::optional<std::string> ScriptedDialogs::inputBox(const InputBoxRequest& request)
{
    if (onAsk) onAsk();
    inputs.push_back(request);
    if (m_texts.empty()) {
        unexpected.push_back(request.prompt);
        return std::nullopt;
    }
    std::optional<std::string> t = m_texts.front();
    m_texts.pop_front();
    return t;
}

std::optional<std::filesystem::path> ScriptedDialogs::chooseOpenFile(const OpenFileRequest& request)
{
    if (onAsk) onAsk();
    fileRequests.push_back(request);
    if (m_files.empty()) {
        unexpected.push_back(request.title);
        return std::nullopt;
    }
    std::optional<std::filesystem::path> f = m_files.front();
    m_files.pop_front();
    return f;
}

bool ScriptedDialogs::openInBrowser(const std::filesystem::path& file)
{
    opened.push_back(file);
    return browserWorks;
}

std::vector<std::string> ScriptedDialogs::texts() const
{
    std::vector<std::string> out;
    for (const MessageBoxRequest& m : messages) out.push_back(m.text);
    return out;
}

} // namespace tarvel
