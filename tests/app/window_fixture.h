#pragma once
// A main window on a fresh program folder, with its dialogs answered by the test.
#include "app/main_window.h"
#include "common/text1254.h"
#include "support/files.h"
#include "support/stub_link.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvel::test {

// The lines of a CR LF text file, without their ends.
inline std::vector<std::string> fileLines(const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    const std::string text = readFile(file);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

inline QString q(const char* utf8) { return QString::fromUtf8(utf8); }

class WindowTest : public ::testing::Test {
protected:
    std::filesystem::path folder() const { return m_dir.path().toStdString(); }

    // Makes the window on the folder as it stands (write files first). The link is a
    // stub unless a factory is given.
    MainWindow& open(ReaderLinkFactory factory = {})
    {
        if (!factory)
            factory = [this](Program& p, Operator&) {
                auto link = std::make_unique<StubLink>(p);
                link->sheets = sheets;
                return std::unique_ptr<ReaderLink>(std::move(link));
            };
        m_window = std::make_unique<MainWindow>(folder(), std::move(factory));
        MainWindow& w = *m_window;
        w.hooks().messageBox = [this](const QString& text, Buttons buttons, Icon) {
            shown.push_back(text);
            if (buttons == Buttons::Ok) return Answer::Ok;
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected question: " << text.toStdString();
                return Answer::No;
            }
            const Answer a = answers.front();
            answers.pop_front();
            return a;
        };
        w.hooks().inputBox = [this](const QString& prompt, const QString&,
                                    const QString& def) -> std::optional<QString> {
            prompts.push_back(prompt);
            if (typed.empty()) return def;
            const QString t = typed.front();
            typed.pop_front();
            return t;
        };
        w.show();
        QApplication::setActiveWindow(&w);
        return w;
    }

    template <typename T = QWidget>
    T* child(const char* name) const
    {
        T* w = m_window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QPushButton* button(const char* name) const { return child<QPushButton>(name); }
    QComboBox* combo() const { return child<QComboBox>("Combo1"); }
    QString textOf(const char* name) const
    {
        QWidget* w = child(name);
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
        if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return t->toPlainText();
        return {};
    }
    std::vector<std::string> settingsLines() const { return fileLines(folder() / "sekonic.ini"); }

    // Enabled state of Read, Stop, Settings, exit, Delete layout, layout list.
    std::vector<bool> enabling() const
    {
        return {button("Command1")->isEnabled(), button("Command12")->isEnabled(), button("Command3")->isEnabled(),
                button("Command2")->isEnabled(), button("Command5")->isEnabled(),  combo()->isEnabled()};
    }

    void TearDown() override
    {
        m_window.reset();
        QApplication::processEvents();
        // QTemporaryDir cannot remove names that are not UTF-8 (an older program's
        // Windows-1254 names), so the folder goes by the system's own names.
        std::error_code ec;
        std::filesystem::remove_all(folder(), ec);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_window;
    std::deque<Answer> answers;
    std::deque<QString> typed;
    std::vector<QString> shown;
    std::vector<QString> prompts;
    std::deque<std::vector<std::string>> sheets;
};

} // namespace tarvel::test
