/*
 * Drives the main window for the shared window cases through Qt's own input and reads back what
 * the widgets show. Every action finds a widget by its object name, where "Form1" stands for the
 * window itself. Actions refuse a widget that is disabled or hidden in the window, then click it,
 * type into it, pick from it or send keys to it. Focus visibility is judged by grabbing the
 * widget's picture before and after it takes focus. Sizes are given in the window's own pixels at
 * the design's dots per inch, without Qt's scale factor; the window is held by reference, so it
 * must outlive the driver.
 */
#pragma once
// WindowDriver for the Qt window: Qt's own clicks, typing and keys on the widgets, and
// what the widgets show.
#include "app/main_window.h"
#include "app/qt_controls.h"
#include "support/visible_change.h"
#include "window/window_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <cstdint>
#include <vector>

namespace tarvel::test {

class QtWindowDriver : public WindowDriver {
public:
    explicit QtWindowDriver(MainWindow& w) : m_w(w) {}

    bool press(std::string_view control) override
    {
        // Returns false only when the control is missing, disabled or hidden.
        QWidget* w = usable(control);
        if (w == nullptr) return false;
        // Buttons take click(), so their clicked signal fires with no mouse position; any other
        // widget gets a real left-button click at its centre.
        if (auto* b = qobject_cast<QAbstractButton*>(w)) b->click();
        else QTest::mouseClick(w, Qt::LeftButton);
        return true;
    }
    bool type(std::string_view control, std::string_view text) override
    {
        QWidget* w = usable(control);
        if (w == nullptr) return false;
        // An editable combo box is typed into through its line edit; a combo without one, or any
        // widget that is neither, gives false.
        QLineEdit* edit = qobject_cast<QLineEdit*>(w);
        if (auto* combo = qobject_cast<QComboBox*>(w)) edit = combo->lineEdit();
        if (edit == nullptr) return false;
        // Focus, select all and Delete clear the old text with key events, so the edit's handlers
        // see the same keys an operator would press before the new text is typed.
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, qs(text));
        return true;
    }
    bool pick(std::string_view control, std::string_view entry) override
    {
        auto* combo = qobject_cast<QComboBox*>(usable(control));
        if (combo == nullptr) return false;
        // findText matches the whole entry; an absent entry gives -1 and the pick fails, leaving
        // the list unchanged.
        const int i = combo->findText(qs(entry));
        if (i < 0) return false;
        combo->setCurrentIndex(i);
        // setCurrentIndex alone does not emit activated, the signal an operator's own choice
        // emits, so it is emitted by hand.
        Q_EMIT combo->activated(i);
        return true;
    }
    void key(int key, bool ctrl = false, bool shift = false) override
    {
        // The driver's codes for Escape, Enter and Tab become Qt's keys; any other value is taken
        // as a Qt key code as it stands.
        const Qt::Key k = key == kKeyEscape  ? Qt::Key_Escape
                          : key == kKeyEnter ? Qt::Key_Return
                          : key == kKeyTab   ? Qt::Key_Tab
                                             : Qt::Key(key);
        Qt::KeyboardModifiers m;
        if (ctrl) m |= Qt::ControlModifier;
        if (shift) m |= Qt::ShiftModifier;
        // Keys go where a real key would: to the focused widget in the window, or to the window
        // when nothing in it has focus.
        QWidget* target = m_w.focusWidget() != nullptr ? m_w.focusWidget() : &m_w;
        QTest::keyClick(target, k, m);
    }
    void focus(std::string_view control) override
    {
        if (QWidget* w = widget(control)) w->setFocus(Qt::TabFocusReason);
    }
    bool focusIsVisible(std::string_view control) override
    {
        QWidget* w = widget(control);
        if (w == nullptr) return false;
        // The picture is taken before focus moves, and processEvents lets the focus repaint happen
        // before the second grab.
        const std::vector<uint32_t> before = drawn(*w);
        focus(control);
        QApplication::processEvents();
        const QWidget* f = QApplication::focusWidget();
        // Focus must land on the widget or on a child of it, such as a combo box's line edit;
        // focus anywhere else counts as not visible.
        if (f == nullptr || (f != w && !w->isAncestorOf(f))) return false;
        return visiblyChanged(before, drawn(*w));
    }
    std::string text(std::string_view control) const override
    {
        QWidget* w = widget(control);
        // "Form1" reads the window title; otherwise the widget's type chooses the text, and a
        // missing or other widget gives an empty string.
        if (w == &m_w) return utf8(m_w.windowTitle());
        if (auto* l = qobject_cast<QLabel*>(w)) return utf8(l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) return utf8(b->text());
        if (auto* g = qobject_cast<QGroupBox*>(w)) return utf8(g->title());
        if (auto* e = qobject_cast<QLineEdit*>(w)) return utf8(e->text());
        if (auto* c = qobject_cast<QComboBox*>(w)) return utf8(c->currentText());
        if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return utf8(t->toPlainText());
        return {};
    }
    bool isEnabled(std::string_view control) const override
    {
        QWidget* w = widget(control);
        return w != nullptr && w->isEnabled();
    }
    bool isVisible(std::string_view control) const override
    {
        QWidget* w = widget(control);
        // isVisibleTo asks whether the widget would show when the window does, so the answer holds
        // even while the window itself is hidden.
        return w != nullptr && w->isVisibleTo(&m_w);
    }
    std::string focused() const override
    {
        // The control itself, or the control a part of it belongs to (a list's edit box).
        for (const QWidget* w = QApplication::focusWidget(); w != nullptr && w != &m_w; w = w->parentWidget()) {
            const std::string name = utf8(w->objectName());
            // Walks from the focused widget up through its parents and stops at the window; the
            // first name found in the window's control table wins, so unnamed inner parts are
            // passed over.
            if (findControl(mainWindowTable(), name) != nullptr) return name;
        }
        return {};
    }
    bool isChecked(std::string_view control) const override
    {
        auto* b = qobject_cast<QAbstractButton*>(widget(control));
        return b != nullptr && b->isChecked();
    }
    // Qt's own scaling multiplies these pixels on the screen: the window's are those of
    // 96 dots per inch.
    PixelRect pixels(std::string_view control) const override
    {
        QWidget* w = widget(control);
        if (w == nullptr) return {};
        // geometry() is relative to the parent widget, so a control inside a frame reports the
        // frame's coordinates, not the window's.
        const QRect g = w->geometry();
        return {g.x(), g.y(), g.width(), g.height()};
    }
    int dpi() const override { return kDesignDpi; }
    // Ended means the window reports that it ended and is also hidden.
    bool ended() const override { return m_w.ended() && !m_w.isVisible(); }
    std::filesystem::path folder() const override { return m_w.model().folder(); }

private:
    // The widget as it paints itself, as 0xRRGGBB pixels.
    static std::vector<uint32_t> drawn(QWidget& w)
    {
        // Rows are copied one by one, width pixels each, giving width × height values in row
        // order.
        const QImage image = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        std::vector<uint32_t> out;
        out.reserve(static_cast<size_t>(image.width()) * static_cast<size_t>(image.height()));
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
            out.insert(out.end(), row, row + image.width());
        }
        return out;
    }
    QWidget* widget(std::string_view control) const
    {
        // Other names are searched among all the window's descendants; the result is null when no
        // widget has that name.
        if (control == "Form1") return &m_w;
        return m_w.findChild<QWidget*>(qs(control));
    }
    // Disabled or hidden as the window shows it: refused.
    QWidget* usable(std::string_view control) const
    {
        QWidget* w = widget(control);
        if (w == nullptr || !w->isEnabled() || !w->isVisibleTo(&m_w)) return nullptr;
        return w;
    }

    // A reference, so every call acts on the same live window.
    MainWindow& m_w;
};

} // namespace tarvel::test
