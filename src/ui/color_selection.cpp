// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/color_selection.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

#include "export/colour.h"
#include "ui/setting_binder.h"
#include "ui/ui_services.h"

namespace mq::ui {

QColor ColourOfText(const QString& text) {
    // By the shifts below, HTMLToRGB's lowest byte is red, the next green, then blue.
    const uint32_t rgb = HTMLToRGB(ToUtf8(text));
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF));
}

ColorSelection::ColorSelection(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    colorText_ = new QLineEdit(this);
    colorText_->setObjectName("ColorText");
    colorText_->setMaxLength(6);
    // Room for six wide digits and the frame, whatever the font.
    colorText_->setFixedWidth(colorText_->fontMetrics().horizontalAdvance("DDDDDDD") + 16);
    layout->addWidget(colorText_);

    auto* shape = new QFrame(this);
    shape->setObjectName("ColorShape");
    shape->setFrameShape(QFrame::Box);
    shape->setAutoFillBackground(true);
    // The swatch is a square as tall as the edit.
    const int side = colorText_->sizeHint().height();
    shape->setFixedSize(side, side);
    shape->setCursor(Qt::PointingHandCursor);
    // A QFrame has no click signal; the filter turns a left press into PickColor.
    shape->installEventFilter(this);
    colorShape_ = shape;
    layout->addWidget(colorShape_);
    layout->addStretch();

    // Focus and a caption's buddy both land in the edit.
    setFocusProxy(colorText_);
    // Paints the first swatch: an empty edit emits no textChanged.
    ShowColour(QString());
    connect(colorText_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The swatch is repainted before listeners such as the binder receive the text.
        ShowColour(text);
        emit textChanged(text);
    });
}

QString ColorSelection::Text() const { return colorText_->text(); }

void ColorSelection::SetText(const QString& text) { colorText_->setText(text); }

QColor ColorSelection::SwatchColor() const { return swatch_; }

void ColorSelection::ShowColour(const QString& text) {
    swatch_ = ColourOfText(text);
    QPalette palette = colorShape_->palette();
    palette.setColor(QPalette::Window, swatch_);
    colorShape_->setPalette(palette);
}

void ColorSelection::PickColor() {
    const std::optional<QColor> chosen = Ui().PickColor(this, swatch_);
    // A cancelled or invalid pick leaves the text as it was.
    if (!chosen || !chosen->isValid()) return;
    const QColor rgb = chosen->toRgb();
    // Packed in the same byte order ColourOfText reads. Red 0x12, green 0x34 and blue 0x56 give
    // 0x563412; SetText then fires textChanged, so the swatch and any bound setting follow.
    const uint32_t value = static_cast<uint32_t>(rgb.red()) | (static_cast<uint32_t>(rgb.green()) << 8) |
                           (static_cast<uint32_t>(rgb.blue()) << 16);
    SetText(ToQString(RGBToHTML(value)));
}

bool ColorSelection::eventFilter(QObject* watched, QEvent* event) {
    if (watched == colorShape_ && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        PickColor();
        // The press is consumed so the frame does nothing further with it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ColorSelection::BindTo(SettingBinder& binder, mq::SettingId setting) {
    // Binds through the widget's own textChanged, which fires for typing and for PickColor alike.
    binder.Text(this, &ColorSelection::textChanged, setting);
}

}  // namespace mq::ui
