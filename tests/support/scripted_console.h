#pragma once
// A console for tests, standing in for a person at a terminal or a Windows console:
// the lines typed in advance, and everything shown, as UTF-8.
#include "platform/console.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace tarvel::test {

class ScriptedConsole : public LineInput, public TextOutput {
public:
    explicit ScriptedConsole(std::vector<std::string> typed, bool interactive = true)
        : m_typed(typed.begin(), typed.end()), m_interactive(interactive)
    {
    }
    std::optional<std::string> readLine() override
    {
        if (m_typed.empty()) return std::nullopt;
        std::string line = std::move(m_typed.front());
        m_typed.pop_front();
        return line;
    }
    bool interactive() const override { return m_interactive; }
    void write(std::string_view utf8) override { shown += utf8; }

    std::string shown;

private:
    std::deque<std::string> m_typed;
    bool m_interactive;
};

} // namespace tarvel::test
