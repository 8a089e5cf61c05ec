// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The view of a generated page: plain text in a fixed-pitch font with a
// line-number gutter, no colouring, no wrapping. Pages of tens of thousands of
// lines must show at once, so the gutter is one widget that paints the numbers
// of the visible lines only, and the view keeps no undo history.
#include <QPlainTextEdit>
#include <QString>

#include <string>

namespace mq::ui {

class CodeView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CodeView(QWidget* parent = nullptr);

    // Shows a page given as UTF-8 bytes. CR LF, LF and a lone CR each end a
    // line; a final line end makes no empty last line.
    void SetPage(const std::string& utf8);
    // The shown text line by line, each line (the last one included) ended by `lineEnd`.
    QString LinesText(const QString& lineEnd) const;
    // The line end of the platform: what a copy to the clipboard uses.
    static QString PlatformLineEnd();

    int GutterWidth() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class LineNumberGutter;
    void PaintGutter(QPaintEvent* event);
    void UpdateGutterWidth();
    // The gutter along the left edge of the frame's inside.
    void PlaceGutter();
    void UpdateGutter(const QRect& rect, int dy);

    QWidget* gutter_ = nullptr;
    int digits_ = 0;
};

}  // namespace mq::ui
