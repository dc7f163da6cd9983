#pragma once
// An Operator for tests: replays queued answers and records every message, question,
// input box and display update with its exact text.
#include "common/operator.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tarvel {

class ScriptedOperator : public Operator {
public:
    struct Event {
        enum class Kind { Message, Question, Input, FileChoice };
        Kind kind;
        std::string text;  // message / question / prompt text, or dialog title
        std::string title; // input box title
        std::string defaultText;
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
    };
    struct Point {
        int x, y;
        Rgb colour;
    };

    // Answers are taken in order: Yes/No/Cancel for questions, texts for input boxes
    // and file choices. Running out throws AnswersExhausted.
    void answer(Answer a) { m_answers.push_back(a); }
    void answers(std::initializer_list<Answer> as) { m_answers.insert(m_answers.end(), as); }
    void type(const std::string& text) { m_texts.push_back(text); }
    void chooseFile(const std::filesystem::path& path) { m_files.push_back(path); }

    void message(const std::string& text, Icon icon = Icon::None) override;
    Answer question(const std::string& text, Buttons buttons, Icon icon = Icon::None) override;
    std::string inputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override;
    std::filesystem::path chooseDataFile(const FileChoiceRequest& request) override;
    void setText(const std::string& control, const std::string& text) override;
    void setVisible(const std::string& control, bool visible) override;
    void setRunning(bool running) override { m_running = running; }
    void clearPreview() override { m_points.clear(); }
    void plot(int x, int y, Rgb colour) override { m_points.push_back({x, y, colour}); }
    int previewWidthTwips() const override { return m_width; }
    int previewHeightTwips() const override { return m_height; }
    void pumpEvents() override;
    void runTallied() override { ++tallies; }

    // A hook run at every pump: tests press Stop from here.
    std::function<void()> onPump;
    int tallies = 0; // runTallied calls

    std::vector<Event> events;
    std::vector<std::string> messages() const;  // texts of OK-only messages, in order
    std::vector<std::string> questions() const; // texts of questions, in order
    std::vector<std::string> prompts() const;   // prompts of input boxes, in order
    std::string text(const std::string& control) const;
    bool visible(const std::string& control) const;
    bool running() const { return m_running; }
    const std::vector<Point>& points() const { return m_points; }
    int pumps() const { return m_pumps; }
    FileChoiceRequest lastFileRequest;
    size_t answersLeft() const { return m_answers.size() + m_texts.size() + m_files.size(); }

    int m_width = 6000;
    int m_height = 8000;

private:
    std::deque<Answer> m_answers;
    std::deque<std::string> m_texts;
    std::deque<std::filesystem::path> m_files;
    std::map<std::string, std::string> m_labels;
    std::map<std::string, bool> m_visible;
    std::vector<Point> m_points;
    bool m_running = false;
    int m_pumps = 0;
};

} // namespace tarvel
