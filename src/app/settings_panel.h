#pragma once
// The settings panel Frame4: a framed area of the main window in which the operator
// chooses the reader maker, the connection, the reader's options, the extension, the
// separator, the imprinter and the language. Its controls are a view of one Settings
// record: what the operator changes goes into the record through the panel's rules
// (settings_rules.h), and refresh() shows the record, with the groups and boxes the
// rules leave shown and enabled. Only the OK action (the window's) turns the controls
// into mirrors and the settings file.
#include "settings/settings.h"
#include "window/controls.h"

#include <QGroupBox>
#include <QLineEdit>

#include <functional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tarvel {

// A text box whose length limit stops the operator's typing only: a text set by the
// program (a settings line) is shown whole, as the stored settings may be longer.
class LimitedLineEdit : public QLineEdit {
public:
    LimitedLineEdit(int limit, QWidget* parent);
    int limit() const { return m_limit; }

private:
    int m_limit;
};

class SettingsPanel : public QGroupBox {
public:
    SettingsPanel(Settings& settings, QWidget* parent);

    // Shows the record: values, the groups the rules show, the boxes they enable.
    void refresh();

    // Opening: the separator and density rules, placed at 360, 240 of the window and
    // shown, then the extension rule. The window disables its commands itself.
    void open();
    // OK (Command4) runs this; the window saves and re-enables.
    std::function<void()> onOk;

    // The window's activation: the four Nanhao groups are hidden while "Sekonic" is
    // selected, so they do not lie over the Sekonic groups.
    void windowActivated();

private:
    template <typename W>
    W* add(W* widget, const char* name, int left, int top, int width, int height);
    QGroupBox* group(const char* name, const char* title, int left, int top, int width, int height);
    QRadioButton* option(QButtonGroup* members, int id, QGroupBox* frame, const char* name, const char* caption,
                         int left, int top, int width);
    QCheckBox* check(QWidget* frame, const char* name, const char* caption, int left, int top, int width);
    LimitedLineEdit* edit(QWidget* frame, const char* name, int limit, int left, int top, int width);
    QLabel* label(QWidget* frame, const char* name, const char* caption, int left, int top, int width,
                  int height = 255);

    // A new exclusive group of options: a click runs the rule with the member's id;
    // refresh() selects the member that shown() gives for the record.
    QButtonGroup* options(void (*rule)(Settings&, int member), int (*shown)(const Settings&));

    struct OptionGroup {
        QButtonGroup* members;
        int (*shown)(const Settings&);
    };

    Settings& m_s;

    QButtonGroup* m_connection = nullptr; // Option1: ids 0..3
    // The members of Option2 lie in five frames, each its own exclusive group; ids
    // are the member numbers.
    QButtonGroup* m_maker = nullptr;       // 9 "Sekonic", 8 "Nanhao"
    QButtonGroup* m_speed = nullptr;       // 0 "38400", 1 "19200"
    QButtonGroup* m_tray = nullptr;        // 3 "Yok", 2 "Var"
    QButtonGroup* m_machine = nullptr;     // 5 "Hayır", 4 "Evet"
    QButtonGroup* m_paper = nullptr;       // 7 "Hayır", 6 "Evet"
    QButtonGroup* m_nanhaoSpeed = nullptr; // Option3(0) id 0 "Hızlı", Option3(1) id 1
    QButtonGroup* m_language = nullptr;    // Option4(0) id 0, Option4(1) id 1
    std::vector<OptionGroup> m_options;    // the groups above, in the order made
};

} // namespace tarvel
