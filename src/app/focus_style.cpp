#include "app/focus_style.h"

#include <QPainter>
#include <QPen>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

namespace tarvel {

namespace {

// Draws with the option marked as if the focus had come by the keyboard, which is when
// Fusion shows it; the option is the caller's, so its state is put back afterwards.
template <typename Draw>
void withKeyboardFocus(const QStyleOption* option, Draw draw)
{
    if (option == nullptr || !(option->state & QStyle::State_HasFocus)) {
        draw();
        return;
    }
    auto* marked = const_cast<QStyleOption*>(option);
    const QStyle::State saved = marked->state;
    marked->state |= QStyle::State_KeyboardFocusChange;
    draw();
    marked->state = saved;
}

} // namespace

FocusStyle::FocusStyle(QStyle* base)
    : QProxyStyle(base != nullptr ? base : QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void FocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    if (element == PE_FrameFocusRect && option != nullptr) {
        // Fusion's own focus frame is a pale line of the highlight colour that vanishes
        // on the panel's teal: a dotted frame in the letters' colour instead, which
        // stands out wherever the letters do.
        painter->save();
        painter->setPen(QPen(option->palette.color(QPalette::WindowText), 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    withKeyboardFocus(option, [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); });
}

void FocusStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    withKeyboardFocus(option, [&] { QProxyStyle::drawControl(element, option, painter, widget); });
    if (option == nullptr || !(option->state & State_HasFocus)) return;
    if (element == CE_PushButton) {
        // Fusion marks a focused button as it marks the default one (Read): a dotted
        // frame inside tells them apart, as on Windows.
        painter->save();
        QPen pen(option->palette.color(QPalette::ButtonText), 1, Qt::DotLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(3, 3, -4, -4));
        painter->restore();
    } else if (element == CE_ShapedFrame) {
        // A framed area (a read-only box that scrolls) has no focus mark of its own: its
        // border is drawn in the highlight colour, as Fusion does for a text box.
        const int width = std::max(1, proxy()->pixelMetric(PM_DefaultFrameWidth, option, widget));
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(option->palette.color(QPalette::Highlight));
        const QRect r = option->rect;
        painter->drawRect(QRect(r.left(), r.top(), r.width(), width));
        painter->drawRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width));
        painter->drawRect(QRect(r.left(), r.top(), width, r.height()));
        painter->drawRect(QRect(r.right() - width + 1, r.top(), width, r.height()));
        painter->restore();
    }
}

void FocusStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const
{
    withKeyboardFocus(option, [&] { QProxyStyle::drawComplexControl(control, option, painter, widget); });
}

} // namespace tarvel
