// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/focus_style.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

namespace mq::ui {

namespace {

void DrawFocusFrame(const QStyleOption* option, QPainter* painter, const QRect& rect) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPen pen(option->palette.color(QPalette::Active, QPalette::Highlight), 2);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), 3, 3);
    painter->restore();
}

}  // namespace

void FocusFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const {
    if (element == PE_FrameFocusRect) {
        DrawFocusFrame(option, painter, option->rect);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    // A push button's whole face, flat or not: its label's focus rectangle alone is faint
    // in several styles and missing in others.
    if (element == CE_PushButton && (option->state & State_HasFocus))
        DrawFocusFrame(option, painter, option->rect);
}

void UseFocusFrameStyle() {
    if (qobject_cast<FocusFrameStyle*>(QApplication::style())) return;
    // Over a new copy of the style in use: the application deletes the one it replaces.
    QApplication::setStyle(new FocusFrameStyle(QApplication::style()->name()));
}

}  // namespace mq::ui
