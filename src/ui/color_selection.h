// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colour entry: six hexadecimal digits (red, green, blue, no "#") in a
// one-line edit, and a swatch that shows the colour those digits stand for.
// A click on the swatch opens the colour picker; a confirmed colour is written
// into the edit in capitals.
#include <QColor>
#include <QWidget>

#include <string>

#include "model/document_settings.h"

class QLineEdit;

namespace mq::ui {

class SettingBinder;

class ColorSelection : public QWidget {
    Q_OBJECT
    // The colour the swatch is painted with, for tests and style sheets.
    Q_PROPERTY(QColor swatchColor READ SwatchColor)

public:
    explicit ColorSelection(QWidget* parent = nullptr);

    // The edit's text, exactly as the document stores it.
    QString Text() const;
    void SetText(const QString& text);

    QColor SwatchColor() const;
    QLineEdit* ColorText() const { return colorText_; }
    QWidget* ColorShape() const { return colorShape_; }

    // Edits write through to `setting`; a refresh of the binder shows it.
    void BindTo(SettingBinder& binder, mq::SettingId setting);

    // Runs the colour picker as a press on the swatch does.
    void PickColor();

signals:
    void textChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowColour(const QString& text);

    QLineEdit* colorText_;
    QWidget* colorShape_;
    QColor swatch_ = Qt::black;
};

// The colour of six hexadecimal digits, black for any other text.
QColor ColourOfText(const QString& text);

}  // namespace mq::ui
