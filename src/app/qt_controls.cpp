/*
 * Builds the window's widgets from the control table and writes the model's later changes onto
 * them. createControls walks the rows recursively. For each row, makeWidget makes the Qt widget
 * for its kind and wires its signals to a ControlEvents sink under the row's name, and
 * styleControl then applies the row's design. QtControlView finds widgets by objectName under one
 * root and sets their texts, states, colours, geometry and pictures. Colours are set per widget
 * type because each kind reads different palette roles, and disabled text gets a colour from the
 * model that keeps its contrast.
 */
#include "app/qt_controls.h"

#include "app/preview_picture.h"
#include "app/result_picture.h"
#include "app/settings_panel.h"
#include "window/contrast.h"
#include "window/pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QValidator>

namespace tarvel {

namespace {

// Rejects an edit that would make the text longer than the limit; a text that is
// already longer (set by the program) may still be shortened.
class LengthValidator : public QValidator {
public:
    LengthValidator(int limit, QObject* parent) : QValidator(parent), m_limit(limit) {}
    // The whole proposed text is compared with the limit; the cursor position is ignored.
    State validate(QString& input, int&) const override { return input.size() <= m_limit ? Acceptable : Invalid; }

private:
    int m_limit;
};

// A click on a picture that acts as a button (the logo).
class ClickFilter : public QObject {
public:
    ClickFilter(ControlEvents& events, std::string name, QObject* parent)
        : QObject(parent), m_events(events), m_name(std::move(name))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only a mouse press counts as the click; every other event goes on to the default
        // handling.
        if (event->type() != QEvent::MouseButtonPress) return QObject::eventFilter(watched, event);
        m_events.press(m_name);
        // Returning true swallows the press, so the logo widget itself never receives it.
        return true;
    }

private:
    ControlEvents& m_events;
    std::string m_name;
};

Rgb rgbOf(const QColor& c)
{
    // Alpha is dropped, because the model's colours carry only red, green and blue.
    return {static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue())};
}

// Text that a rule or the state turned off: dimmed towards its background, yet at the
// contrast the model keeps for disabled text, so that Read, Stop and a greyed caption
// stay readable.
QColor disabledText(const QColor& background, const QColor& text)
{
    const Rgb c = disabledTextColour(rgbOf(background), rgbOf(text));
    return QColor(c.r, c.g, c.b);
}

void paintFrame(QWidget* w, const QColor& background, const QColor& text)
{
    // Group boxes use this: Window fills the frame and WindowText colours its title in the active
    // and inactive states.
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::Active, QPalette::WindowText, text);
    p.setColor(QPalette::Inactive, QPalette::WindowText, text);
    // A caption whose box is off is greyed like it: its own colour only while enabled.
    const QColor dim = disabledText(background, text);
    p.setColor(QPalette::Disabled, QPalette::WindowText, dim);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, dim);
    w->setPalette(p);
    // Without auto-fill, the Window colour set above would not be painted behind the frame.
    w->setAutoFillBackground(true);
}

void applyColours(QWidget* w, const QColor& background, const QColor& text)
{
    // A group box gets the frame colouring and nothing else.
    if (qobject_cast<QGroupBox*>(w) != nullptr) {
        paintFrame(w, background, text);
        return;
    }
    QPalette p = w->palette();
    if (qobject_cast<QPushButton*>(w) != nullptr) {
        // For a push button only the face colour changes. The text argument is not used, and the
        // disabled text is derived from the button's current ButtonText instead.
        p.setColor(QPalette::Button, background);
        p.setColor(QPalette::Disabled, QPalette::Button, background);
        p.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText(background, p.color(QPalette::ButtonText)));
        w->setPalette(p);
        return;
    }
    // A plain text area draws through Base and Text, and its viewport has its own palette, so both
    // must be set.
    if (auto* area = qobject_cast<QPlainTextEdit*>(w)) {
        p.setColor(QPalette::Base, background);
        p.setColor(QPalette::Text, text);
        p.setColor(QPalette::Disabled, QPalette::Base, background);
        p.setColor(QPalette::Disabled, QPalette::Text, disabledText(background, text));
        w->setPalette(p);
        QPalette v = area->viewport()->palette();
        v.setColor(QPalette::Window, background);
        area->viewport()->setPalette(v);
        return;
    }
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabledText(background, text));
    // Check boxes fill their background with Button.
    if (qobject_cast<QCheckBox*>(w) != nullptr) p.setColor(QPalette::Button, background);
    w->setPalette(p);
    // Only child widgets are set to auto-fill; a top-level window is left as it is.
    if (!w->isWindow()) w->setAutoFillBackground(true);
}

Qt::Alignment alignment(const ControlRow& c)
{
    // When a row has both flags, centre wins over right; any other row is aligned top-left.
    if (c.has(kAlignCentre)) return Qt::AlignCenter;
    if (c.has(kAlignRight)) return Qt::AlignRight | Qt::AlignTop;
    return Qt::AlignLeft | Qt::AlignTop;
}

bool hasChildren(const FormTable& table, std::string_view name)
{
    // Scans the whole table on every call; the result is true as soon as any row names this
    // control as its parent.
    for (const ControlRow& c : table.controls)
        if (c.parent == name) return true;
    return false;
}

QWidget* makeWidget(const FormTable& table, const ControlRow& c, QWidget& parent, ControlEvents& events)
{
    const QString name = qs(c.name);
    // key is a std::string copy of the name, so the lambdas below do not point into the table row.
    const std::string key(c.name);
    switch (c.kind) {
    case ControlKind::Label: {
        auto* l = new QLabel(qs(c.text), &parent);
        l->setAlignment(alignment(c));
        l->setWordWrap(c.has(kWordWrap));
        if (c.has(kNoPrefix)) l->setTextFormat(Qt::PlainText);
        if (c.has(kBorder)) l->setFrameStyle(QFrame::Box | QFrame::Plain);
        return l;
    }
    case ControlKind::Button: {
        auto* b = new QPushButton(qs(c.text), &parent);
        if (c.has(kDefaultButton)) b->setDefault(true);
        // The button is the connection's context object, so the connection ends when the button is
        // destroyed; events is captured by reference and must outlive every widget.
        QObject::connect(b, &QPushButton::clicked, b, [&events, key] { events.press(key); });
        return b;
    }
    case ControlKind::CheckBox: {
        auto* b = new QCheckBox(qs(c.text), &parent);
        // toggled is emitted both for the operator's clicks and for the program's setChecked,
        // unless the box's signals are blocked.
        QObject::connect(b, &QCheckBox::toggled, b, [&events, key](bool on) { events.checkChanged(key, on); });
        return b;
    }
    case ControlKind::Option: {
        auto* b = new QRadioButton(qs(c.text), &parent);
        // clicked is not emitted by setChecked, so an option the model ticks does not come back as
        // a press.
        QObject::connect(b, &QRadioButton::clicked, b, [&events, key] { events.press(key); });
        return b;
    }
    case ControlKind::TextBox: {
        // A row without a maxLength gets a limit of 32767 characters.
        auto* e = new LimitedLineEdit(c.maxLength > 0 ? c.maxLength : 32767, &parent);
        // A box that a rule locked (the separator ";" of a CSV file) stays readable.
        QPalette p = e->palette();
        p.setColor(QPalette::Disabled, QPalette::Base, p.color(QPalette::Active, QPalette::Base));
        p.setColor(QPalette::Disabled, QPalette::Text,
                   disabledText(p.color(QPalette::Active, QPalette::Base), p.color(QPalette::Active, QPalette::Text)));
        e->setPalette(p);
        e->setText(qs(c.text));
        if (!c.tooltip.empty()) e->setToolTip(qs(c.tooltip));
        // Any change of the text, typed or set: the model passes over what it set itself.
        QObject::connect(e, &QLineEdit::textChanged, e,
                         [&events, key](const QString& text) { events.textChanged(key, utf8(text)); });
        return e;
    }
    case ControlKind::TextArea: {
        auto* t = new QPlainTextEdit(qs(c.text), &parent);
        t->setReadOnly(c.has(kReadOnly));
        if (c.has(kScrollBars)) {
            t->setLineWrapMode(QPlainTextEdit::NoWrap);
            t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        }
        if (c.has(kVScrollBar)) t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return t;
    }
    case ControlKind::Combo: {
        auto* combo = new QComboBox(&parent);
        combo->setEditable(true);
        // The combo is editable, yet typed entries are never added to its list; the list comes
        // only from setItems.
        combo->setInsertPolicy(QComboBox::NoInsert);
        QObject::connect(combo, &QComboBox::editTextChanged, combo,
                         [&events, key](const QString& text) { events.textChanged(key, utf8(text)); });
        QObject::connect(combo, &QComboBox::activated, combo,
                         [&events, key, combo](int i) { events.picked(key, utf8(combo->itemText(i))); });
        return combo;
    }
    case ControlKind::DropDownList: {
        auto* combo = new QComboBox(&parent);
        for (std::string_view item : c.items) combo->addItem(qs(item));
        // findText gives -1 when the row's text is not one of the items, and that leaves no entry
        // selected.
        combo->setCurrentIndex(combo->findText(qs(c.text)));
        QObject::connect(combo, &QComboBox::activated, combo,
                         [&events, key, combo](int i) { events.picked(key, utf8(combo->itemText(i))); });
        return combo;
    }
    case ControlKind::ListBox: return new QListWidget(&parent);
    case ControlKind::Frame:
        // Frame4 becomes the settings panel, and createControls does not descend into it.
        if (c.name == "Frame4") return new SettingsPanel(&parent, events);
        // A frame without a caption is a bare QFrame; a frame with a caption is a titled group
        // box.
        if (c.text.empty()) return new QFrame(&parent);
        return new QGroupBox(qs(c.text), &parent);
    case ControlKind::Picture: {
        // A picture that has child rows serves only as a container, so it gets a plain frame, not
        // a picture widget.
        if (hasChildren(table, c.name)) return new QFrame(&parent);
        if (c.name == "Picture3") return new ResultPicture(c.rect.width, c.rect.height, &parent);
        if (c.name == "Picture4") {
            auto* logo = new PictureBox(&parent);
            // The filter is parented to the logo, so it is deleted together with the logo.
            logo->installEventFilter(new ClickFilter(events, key, logo));
            return logo;
        }
        return new PreviewPicture(c.rect.width, c.rect.height, &parent);
    }
    case ControlKind::Line: return new QFrame(&parent);
    case ControlKind::Browser: return new QWidget(&parent);
    }
    (void)name;
    return new QWidget(&parent);
}

} // namespace

LimitedLineEdit::LimitedLineEdit(int limit, QWidget* parent) : QLineEdit(parent), m_limit(limit)
{
    // The validator is owned by the line edit through its QObject parent.
    setValidator(new LengthValidator(limit, this));
}

QString qs(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// toStdString gives the text as UTF-8, the counterpart of qs.
std::string utf8(const QString& text) { return text.toStdString(); }

QColor qtColour(Rgb c) { return QColor(c.r, c.g, c.b); }

QFont qtFont(const FontChoice& font)
{
    // The design's faces by metric-compatible ones that every Linux has.
    QFont f(font.face == "Courier New" ? QStringLiteral("Liberation Mono") : QStringLiteral("Liberation Sans"));
    // Points at 96 dots per inch, as the design's twips are.
    f.setPixelSize((font.centipoints * 96 + 3600) / 7200);
    f.setBold(font.bold);
    return f;
}

QRect pixels(const TwipsRect& r)
{
    // Each field goes through twipsToPx on its own, so the width and height are converted from
    // their own twips, not from right minus left.
    return {twipsToPx(r.left), twipsToPx(r.top), twipsToPx(r.width), twipsToPx(r.height)};
}

void styleControl(QWidget& w, const ControlRow& c)
{
    w.setObjectName(qs(c.name));
    w.setGeometry(pixels(c.rect));
    w.setFont(qtFont(c.font));
    // Colours are applied only when the row has a background; a row without a foreground then gets
    // black text.
    if (c.background) applyColours(&w, qtColour(*c.background), qtColour(c.foreground.value_or(kBlack)));
    if (c.has(kDisabled)) w.setEnabled(false);
    if (c.has(kHidden)) w.setVisible(false);
}

void createControls(const FormTable& table, QWidget& parentWidget, std::string_view parentName, ControlEvents& events)
{
    for (const ControlRow& c : table.controls) {
        // Every call scans the whole table, so a child row may stand before or after its parent
        // row. A row whose parent is never made is never created.
        if (c.parent != parentName) continue;
        QWidget* w = makeWidget(table, c, parentWidget, events);
        styleControl(*w, c);
        // The settings panel makes its own controls.
        if (dynamic_cast<SettingsPanel*>(w) == nullptr) createControls(table, *w, c.name, events);
    }
}

void blockChildSignals(QWidget& root)
{
    // findChildren searches recursively, so every descendant QObject stops emitting, validators
    // and filters included. Nothing here turns them back on.
    for (QObject* child : root.findChildren<QObject*>()) child->blockSignals(true);
}

QWidget* QtControlView::widget(std::string_view control) const
{
    const QString name = qs(control);
    // The root is matched by its own objectName first, because findChild searches only
    // descendants.
    if (m_root.objectName() == name) return &m_root;
    return m_root.findChild<QWidget*>(name);
}

void QtControlView::setText(std::string_view control, std::string_view text)
{
    QWidget* w = widget(control);
    if (w == nullptr) return;
    const QString shown = qs(text);
    // The root window's text is its title; a root that is not a window falls through to the type
    // checks.
    if (w == &m_root && w->isWindow()) w->setWindowTitle(shown);
    else if (auto* label = qobject_cast<QLabel*>(w)) label->setText(shown);
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(shown);
    else if (auto* group = qobject_cast<QGroupBox*>(w)) group->setTitle(shown);
    else if (auto* area = qobject_cast<QPlainTextEdit*>(w)) area->setPlainText(shown);
    else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        // Unchanged text is not set again, so no textChanged is sent back to the model for it.
        if (line->text() != shown) line->setText(shown);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // An editable combo takes any text; a list-only combo selects the matching entry, or none
        // when findText gives -1.
        if (combo->isEditable()) combo->setEditText(shown);
        else combo->setCurrentIndex(combo->findText(shown));
    }
}

void QtControlView::setEnabled(std::string_view control, bool enabled)
{
    if (QWidget* w = widget(control)) w->setEnabled(enabled);
}

void QtControlView::setVisible(std::string_view control, bool visible)
{
    QWidget* w = widget(control);
    // Top-level windows are never shown or hidden here.
    if (w == nullptr || w->isWindow()) return;
    w->setVisible(visible);
    // A widget being shown is raised above its siblings, so of two controls in the same place, the
    // one just shown is on top.
    if (visible) w->raise();
}

void QtControlView::setChecked(std::string_view control, bool checked)
{
    auto* b = qobject_cast<QAbstractButton*>(widget(control));
    // Only buttons can be checked. Returning when the state already matches also avoids setting it
    // again.
    if (b == nullptr || b->isChecked() == checked) return;
    // An option of an exclusive group can only be cleared with the group loosened.
    const bool exclusive = b->autoExclusive();
    if (!checked && exclusive) b->setAutoExclusive(false);
    b->setChecked(checked);
    if (!checked && exclusive) b->setAutoExclusive(true);
}

void QtControlView::setColours(std::string_view control, Rgb background, Rgb text)
{
    if (QWidget* w = widget(control)) applyColours(w, qtColour(background), qtColour(text));
}

void QtControlView::setRect(std::string_view control, const TwipsRect& rect)
{
    QWidget* w = widget(control);
    if (w == nullptr) return;
    // A window only takes the size, fixed so it cannot be resized; the rect's left and top are not
    // used.
    if (w->isWindow()) w->setFixedSize(twipsToPx(rect.width), twipsToPx(rect.height));
    else w->setGeometry(pixels(rect));
}

void QtControlView::setItems(std::string_view control, const std::vector<std::string>& items)
{
    auto* combo = qobject_cast<QComboBox*>(widget(control));
    if (combo == nullptr) return;
    // The entries change, the text stays: nothing here is the operator's doing.
    const QSignalBlocker quiet(combo);
    const QString text = combo->currentText();
    combo->clear();
    for (const std::string& item : items) combo->addItem(qs(item));
    // With no current index, no entry is selected after the refill. The old text is written back
    // only to an editable combo; a list-only one is left with nothing selected.
    combo->setCurrentIndex(-1);
    if (combo->isEditable()) combo->setEditText(text);
}

void QtControlView::setFocus(std::string_view control)
{
    // focusReason is a public field, so the caller decides which reason Qt is given.
    if (QWidget* w = widget(control)) w->setFocus(focusReason);
}

void QtControlView::setDefaultButton(std::string_view control)
{
    if (auto* b = qobject_cast<QPushButton*>(widget(control))) b->setDefault(true);
}

void QtControlView::repaint(std::string_view picture, const PixelPicture& contents)
{
    // Only PictureBox widgets take a picture. The box keeps the address of contents, so contents
    // must stay alive while it is shown.
    if (auto* box = dynamic_cast<PictureBox*>(widget(picture))) box->showPicture(contents);
}

} // namespace tarvel
