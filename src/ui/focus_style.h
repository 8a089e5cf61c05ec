// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's look with a focus that can be seen: the platform's style, except that
// the control with the keyboard focus gets a frame of two pixels in the highlight
// colour, also a flat button (which many styles draw without any frame).
#include <QProxyStyle>

namespace mq::ui {

class FocusFrameStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

// Puts the style over the application's present one.
void UseFocusFrameStyle();

}  // namespace mq::ui
