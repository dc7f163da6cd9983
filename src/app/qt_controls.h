#pragma once
// The Qt side of the control tables: widgets made from the rows of window/controls.h
// (named by objectName as in the tables), their events handed to whoever acts on them,
// and the properties the model sets written onto them.
#include "window/controls.h"
#include "window/window_view.h"

#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QString>

#include <string_view>

class QWidget;

namespace tarvel {

class PixelPicture;

// A text box whose length limit stops the operator's typing only: a text set by the
// program (a settings line) is shown whole, as the stored settings may be longer.
class LimitedLineEdit : public QLineEdit {
public:
    LimitedLineEdit(int limit, QWidget* parent);
    int limit() const { return m_limit; }

private:
    int m_limit;
};

// Where the widgets' events go: the window's model, or the settings panel's own model
// when the panel stands alone.
class ControlEvents {
public:
    virtual ~ControlEvents() = default;
    virtual void press(std::string_view control) = 0;
    virtual void checkChanged(std::string_view control, bool checked) = 0;
    virtual void textChanged(std::string_view control, std::string_view text) = 0;
    virtual void picked(std::string_view control, std::string_view entry) = 0;
};

QString qs(std::string_view utf8);
std::string utf8(const QString& text);
QColor qtColour(Rgb c);
QFont qtFont(const FontChoice& font);
QRect pixels(const TwipsRect& r);

// Names, places, colours and the design state of a widget as its row gives them.
void styleControl(QWidget& w, const ControlRow& row);

// Makes the widgets of the rows whose parent is parentName (and, below them, their own
// children) under parentWidget, in the table's order, wired to events. The settings
// panel Frame4 is made by the SettingsPanel widget itself.
void createControls(const FormTable& table, QWidget& parentWidget, std::string_view parentName, ControlEvents& events);

// Silences every widget under root: their signals would reach objects that go before
// them.
void blockChildSignals(QWidget& root);

// WindowView's control properties on the widgets under a root, found by their names.
// The timers, the about box, the event loop and quitting are the window's; here they
// do nothing.
class QtControlView : public WindowView {
public:
    explicit QtControlView(QWidget& root) : m_root(root) {}

    void setText(std::string_view control, std::string_view text) override;
    void setEnabled(std::string_view control, bool enabled) override;
    void setVisible(std::string_view control, bool visible) override;
    void setChecked(std::string_view control, bool checked) override;
    void setColours(std::string_view control, Rgb background, Rgb text) override;
    void setRect(std::string_view control, const TwipsRect& rect) override;
    void setItems(std::string_view control, const std::vector<std::string>& items) override;
    void setFocus(std::string_view control) override;
    void setDefaultButton(std::string_view control) override;
    void repaint(std::string_view picture, const PixelPicture& contents) override;
    void startTimer(std::string_view, int) override {}
    void stopTimer(std::string_view) override {}
    void showAboutBox() override {}
    void closeAboutBox() override {}
    void pumpEvents() override {}
    void quit() override {}

    // The reason the view gives Qt when it moves the focus.
    Qt::FocusReason focusReason = Qt::OtherFocusReason;

protected:
    QWidget* widget(std::string_view control) const;
    QWidget& root() const { return m_root; }

private:
    QWidget& m_root;
};

} // namespace tarvel
