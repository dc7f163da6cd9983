/*
 * Writes caption texts onto Qt widgets found by object name, either in the chosen language or as
 * designed. The setter is picked from the widget's type.
 */
#include "app/qt_captions.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace tarvel {

namespace {

QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void setCaption(QWidget& root, std::string_view control, std::string_view text)
{
    const QString caption = toQString(text);
    // kWindowControl names the window itself, and its caption is the window title, not a child
    // widget's text.
    if (control == kWindowControl) {
        root.window()->setWindowTitle(caption);
        return;
    }
    auto* w = root.findChild<QWidget*>(toQString(control));
    // A name with no widget under root is skipped, and so is any widget that is not a button,
    // group box or label.
    if (w == nullptr) return;
    if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(caption);
    else if (auto* group = qobject_cast<QGroupBox*>(w)) group->setTitle(caption);
    else if (auto* label = qobject_cast<QLabel*>(w)) label->setText(caption);
}

} // namespace

void Lisan_Uygula(QWidget& root, int lisan)
{
    // Any other language number leaves every caption as it is.
    if (lisan != 0 && lisan != 1) return;
    for (const CaptionRow& row : kCaptions) setCaption(root, row.control, caption(row.control, lisan));
}

void applyDesignCaptions(QWidget& root)
{
    for (const CaptionRow& row : kCaptions) setCaption(root, row.control, designCaption(row.control));
}

} // namespace tarvel
