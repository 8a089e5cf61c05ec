// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The view of a generated page: plain text in a fixed-pitch font with a
// line-number gutter, no colouring, no wrapping. Pages of tens of thousands of
// lines must show at once, so the gutter is one widget that paints the numbers
// of the visible lines only, and the view keeps no undo history.
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

#include <string>

class QLabel;
class QLineEdit;

namespace mq::ui {

class CodeView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CodeView(QWidget* parent = nullptr);

    // Shows a page given as UTF-8 bytes. CR LF, LF and a lone CR each end a
    // line; a final line end makes no empty last line. A long page goes in by parts,
    // with a dialog that shows how far it is and can cancel it: then the view is empty
    // and the answer false.
    bool SetPage(const std::string& utf8);
    // The shown text line by line, each line (the last one included) ended by `lineEnd`.
    QString LinesText(const QString& lineEnd) const;
    // What LinesText gives once `utf8` is shown, without showing it.
    static QString PageLines(const std::string& utf8, const QString& lineEnd);
    // From how many characters on a page goes in by parts, how many lines a part has, and
    // how long the view waits before its dialog comes (tests take less).
    static void SetLongPage(int characters, int linesPerPart, int dialogDelayMs);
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

// The find bar under a code view (Ctrl+F): finds as the user types, Enter finds the
// next place, Shift+Enter the one before, both wrapping around the page; Escape
// closes it and gives the view its focus back.
class CodeFindBar : public QWidget {
    Q_OBJECT
public:
    CodeFindBar(CodeView* view, QWidget* parent);

    // Shows the bar with the view's selected text (one line) to find, all of it selected.
    void Open();
    // Selects the next place of the bar's text after the view's selection (the one before
    // with `backwards`), wrapping around; false, and the view unchanged, when there is none.
    bool FindNext(bool backwards = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowFound(bool found);
    bool FindFrom(int position, bool backwards);

    CodeView* view_;
    QLineEdit* edit_;
    QLabel* notFound_;
};

}  // namespace mq::ui
