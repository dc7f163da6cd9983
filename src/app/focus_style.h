#pragma once
// The widget style of the window: Fusion, whose controls show the keyboard focus
// whenever they have it. Fusion alone draws the focus only after a Tab key, so a
// control given the focus by the program (the layout list after OK, Read after a run)
// or by a click would carry it unseen; and its framed read-only areas (the last record,
// this run's summary) have no focus mark of their own.
#include <QProxyStyle>

namespace tarvel {

class FocusStyle : public QProxyStyle {
public:
    // base: the style drawn through (taken over); nullptr for Fusion.
    explicit FocusStyle(QStyle* base = nullptr);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

} // namespace tarvel
