// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/code_view.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPaintEvent>
#include <QProgressDialog>
#include <QTextBlock>

#include <algorithm>

#include "ui/setting_binder.h"
#include "ui/tagged_widgets.h"
#include "ui/translator.h"

namespace mq::ui {

namespace {

// GutterWidth adds this on both sides of the digits; PaintGutter right-aligns each number this
// far, plus one pixel for the separator line, from the gutter's right edge.
constexpr int kGutterPadding = 6;  // pixels left and right of the numbers

// Courier New when it is installed, else the system's fixed-pitch font, at 13 pixels rather than
// points, so the columns of a generated page line up.
QFont CodeFont() {
    QFont font = QFontDatabase::hasFamily("Courier New") ? QFont("Courier New")
                                                         : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(13);
    return font;
}

}  // namespace

// The strip left of the text; everything it shows comes from the view.
class LineNumberGutter : public QWidget {
public:
    // A child of the view, so it sits over the view's left viewport margin and goes with the view.
    explicit LineNumberGutter(CodeView* view) : QWidget(view), view_(view) { setObjectName("CodeViewGutter"); }
    // Only the width matters: PlaceGutter sets the geometry directly, with the height of the
    // view's inside.
    QSize sizeHint() const override { return {view_->GutterWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { view_->PaintGutter(event); }

private:
    CodeView* view_;
};

CodeView::CodeView(QWidget* parent) : QPlainTextEdit(parent) {
    setFont(CodeFont());
    // No wrapping keeps each text line one visual line, so the gutter's numbers match the lines
    // one for one.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    // The page is only looked at and copied; an undo history of a whole page
    // per generation would cost time and memory for nothing.
    setUndoRedoEnabled(false);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Set after setFont, so a tab is four spaces of the code font.
    setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 4);

    // The gutter is created here, so changeEvent sees a null gutter_ when the setFont call above
    // raises its font change.
    gutter_ = new LineNumberGutter(this);
    // The width is only worth checking when the line count changes; updateRequest carries
    // scrolling and repaints, and a cursor move repaints the whole gutter so the highlighted
    // current number follows.
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { UpdateGutterWidth(); });
    connect(this, &QPlainTextEdit::updateRequest, this, &CodeView::UpdateGutter);
    connect(this, &QPlainTextEdit::cursorPositionChanged, gutter_, qOverload<>(&QWidget::update));
    // digits_ starts at 0, so this first call always reserves the margin and places the gutter.
    UpdateGutterWidth();
}

namespace {

// These values are file-wide, so SetLongPage changes them for every view.
int longPageCharacters = 1 << 20;
int longPageDialogDelayMs = 400;
// Lines that go into the view between two looks at the dialog.
int linesPerPart = 20000;

// The page with every line end as LF and none at the very end.
QString AsLines(const std::string& utf8) {
    // The input is walked byte by byte: CR followed by LF counts as one line end, and a lone CR
    // becomes LF. For example, "a\r\nb\rc\n" becomes "a\nb\nc".
    std::string lines;
    lines.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] != '\r') {
            lines += utf8[i];
        } else {
            lines += '\n';
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
        }
    }
    // Only one final LF is dropped: "a\n\n" becomes "a\n", which still shows an empty second line.
    if (!lines.empty() && lines.back() == '\n') lines.pop_back();
    return ToQString(lines);
}

}  // namespace

void CodeView::SetLongPage(int characters, int partLines, int dialogDelayMs) {
    longPageCharacters = characters;
    linesPerPart = partLines;
    longPageDialogDelayMs = dialogDelayMs;
}

bool CodeView::SetPage(const std::string& utf8) {
    const QString text = AsLines(utf8);
    // The threshold counts UTF-16 units of the converted text, not UTF-8 bytes.
    if (text.size() < longPageCharacters) {
        setPlainText(text);
        return true;
    }
    // A text box takes a long page in a while: by parts, between which the dialog is shown
    // and can cancel; a cancelled page is no page at all.
    clear();
    // AsLines leaves no final LF, so the last line has none and needs the +1.
    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    QProgressDialog progress(LanguageText("txtShowingPage"), StripAccelerators(LanguageText(TextKey::Cancel)), 0, lines,
                             this);
    progress.setObjectName("PageProgress");
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(longPageDialogDelayMs);
    QTextCursor end(document());
    qsizetype from = 0;
    for (int done = 0; from < text.size();) {
        qsizetype to = from;
        int part = 0;
        // A part takes up to linesPerPart lines, each including its LF; the last one runs to the
        // end of the text. With 20000 per part and 50001 lines, the parts hold 20000, 20000 and
        // 10001 lines, and done ends at 50001.
        while (part < linesPerPart && to < text.size()) {
            const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), to);
            to = lineEnd < 0 ? text.size() : lineEnd + 1;
            ++part;
        }
        end.movePosition(QTextCursor::End);
        end.insertText(text.mid(from, to - from));
        from = to;
        done += part;
        // setValue on a window-modal progress dialog processes events, and only then can the
        // Cancel press reach wasCanceled.
        progress.setValue(std::min(done, lines));
        if (progress.wasCanceled()) {
            clear();
            return false;
        }
    }
    // After insertion the cursor is at the end.
    moveCursor(QTextCursor::Start);  // from its top, as a page set at once shows
    return true;
}

QString CodeView::LinesText(const QString& lineEnd) const {
    // An empty document gives an empty string rather than a lone line end.
    if (document()->isEmpty()) return {};
    // toPlainText joins blocks with LF. With "\r\n", "a\nb" becomes "a\r\nb\r\n".
    QString text = toPlainText();
    if (lineEnd != QLatin1String("\n")) text.replace(QLatin1Char('\n'), lineEnd);
    return text + lineEnd;
}

QString CodeView::PageLines(const std::string& utf8, const QString& lineEnd) {
    // Same steps as SetPage followed by LinesText, without building a document.
    QString text = AsLines(utf8);
    if (text.isEmpty()) return {};
    if (lineEnd != QLatin1String("\n")) text.replace(QLatin1Char('\n'), lineEnd);
    return text + lineEnd;
}

QString CodeView::PlatformLineEnd() {
#ifdef Q_OS_WIN
    return QStringLiteral("\r\n");
#else
    return QStringLiteral("\n");
#endif
}

int CodeView::GutterWidth() const {
    // At least three digits wide. With 5 digits and a '9' 8 pixels wide, the result is 12 + 40 =
    // 52.
    return 2 * kGutterPadding + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(digits_, 3);
}

void CodeView::UpdateGutterWidth() {
    int digits = 1;
    // The number of digits in the block count; 12345 blocks gives 5. blockCount is at least 1, so
    // the loop works on a positive count.
    for (int count = std::max(1, blockCount()); count >= 10; count /= 10) ++digits;
    // Most added lines leave the digit count unchanged, and then the layout is not touched.
    if (digits == digits_) return;
    digits_ = digits;
    // The margin reserves the gutter's room left of the text.
    setViewportMargins(GutterWidth(), 0, 0, 0);
    PlaceGutter();
}

void CodeView::PlaceGutter() {
    // contentsRect is the inside of the frame, so the gutter does not cover the border.
    const QRect area = contentsRect();
    gutter_->setGeometry(area.left(), area.top(), GutterWidth(), area.height());
}

void CodeView::UpdateGutter(const QRect& rect, int dy) {
    // When the view scrolls, the gutter moves by the same pixels; otherwise only the rows of the
    // changed rectangle are repainted.
    if (dy != 0)
        gutter_->scroll(0, dy);
    else
        gutter_->update(0, rect.y(), gutter_->width(), rect.height());
}

void CodeView::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    // The gutter's height must follow the view's.
    PlaceGutter();
}

void CodeView::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange && gutter_) {
        // Resetting digits_ gets UpdateGutterWidth past its early return, so the width is
        // recomputed with the new font's digits.
        digits_ = 0;  // the digits' width changed with the font
        UpdateGutterWidth();
    }
}

void CodeView::PaintGutter(QPaintEvent* event) {
    QPainter painter(gutter_);
    const QPalette colours = palette();
    painter.fillRect(event->rect(), colours.color(QPalette::Window));
    painter.setPen(colours.color(QPalette::Mid));
    // The separator sits in the gutter's last pixel column.
    painter.drawLine(gutter_->width() - 1, event->rect().top(), gutter_->width() - 1, event->rect().bottom());
    painter.setFont(font());

    // The text area stops short of the right padding and the separator pixel.
    const int textWidth = gutter_->width() - kGutterPadding - 1;
    const int lineHeight = fontMetrics().height();
    const int current = textCursor().blockNumber();
    const QColor number = colours.color(QPalette::PlaceholderText);
    const QColor currentNumber = colours.color(QPalette::WindowText);

    // Only the blocks on screen: from the first visible one down to the bottom of the damaged area.
    QTextBlock block = firstVisibleBlock();
    int blockNumber = block.blockNumber();
    // contentOffset turns document coordinates into viewport coordinates, which the gutter shares
    // from the top.
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    while (block.isValid() && top <= event->rect().bottom()) {
        const qreal bottom = top + blockBoundingRect(block).height();
        // Blocks above the damaged area are skipped but still counted, so blockNumber stays right.
        if (block.isVisible() && bottom >= event->rect().top()) {
            painter.setPen(blockNumber == current ? currentNumber : number);
            painter.drawText(0, qRound(top), textWidth, lineHeight, Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(blockNumber + 1));
        }
        block = block.next();
        top = bottom;
        ++blockNumber;
    }
}

CodeFindBar::CodeFindBar(CodeView* view, QWidget* parent) : QWidget(parent), view_(view) {
    setObjectName("CodeFindBar");
    auto* label = Caption("Suchen", TextKey::Find, this);
    edit_ = new QLineEdit(this);
    edit_->setObjectName("edtCodeFind");
    edit_->setClearButtonEnabled(true);
    label->setBuddy(edit_);
    notFound_ = Caption("Nicht gefunden", TextKey::NotFound, this);
    notFound_->setObjectName("lblCodeNotFound");
    notFound_->hide();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label);
    row->addWidget(edit_, 1);
    row->addWidget(notFound_);
    row->addStretch(1);
    // The filter sees Enter and Escape before the line edit does.
    edit_->installEventFilter(this);
    // Finding as the user types: from where the current match starts, so that it grows.
    connect(edit_, &QLineEdit::textEdited, this, [this] {
        // An empty text counts as found, so the edit is not marked. The search starts where the
        // current match starts, so typing "ab" after "a" matched at some position finds "ab" at
        // that same position if it is there.
        ShowFound(edit_->text().isEmpty() || FindFrom(view_->textCursor().selectionStart(), false));
    });
    hide();
}

void CodeFindBar::Open() {
    const QString selected = view_->textCursor().selectedText();
    // A selection over a line end is no text to find.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator)) edit_->setText(selected);
    // Clears a not-found mark left from the last use.
    ShowFound(true);
    show();
    edit_->setFocus(Qt::ShortcutFocusReason);
    edit_->selectAll();
}

bool CodeFindBar::FindNext(bool backwards) {
    const QTextCursor cursor = view_->textCursor();
    // A forward search starts after the selection and a backward one before it, so the current
    // match is not found again.
    const bool found = FindFrom(backwards ? cursor.selectionStart() : cursor.selectionEnd(), backwards);
    ShowFound(found);
    return found;
}

bool CodeFindBar::FindFrom(int position, bool backwards) {
    const QString text = edit_->text();
    // An empty text never matches, and the view's cursor stays as it was.
    if (text.isEmpty()) return false;
    const QTextDocument::FindFlags flags = backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    QTextDocument* page = view_->document();
    QTextCursor match = page->find(text, position, flags);
    if (match.isNull()) {
        // Around the end: from the other end of the page.
        QTextCursor from(page);
        from.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
        // If the second search also fails, the view is left unchanged.
        match = page->find(text, from, flags);
    }
    if (match.isNull()) return false;
    view_->setTextCursor(match);
    view_->centerCursor();
    return true;
}

void CodeFindBar::ShowFound(bool found) {
    notFound_->setVisible(!found);
    QPalette colours = edit_->palette();
    // The normal colours come from the bar's own palette, so a found state restores the edit's
    // usual look after the light-red mark.
    colours.setColor(QPalette::Base, found ? palette().color(QPalette::Base) : QColor(255, 220, 220));
    colours.setColor(QPalette::Text, found ? palette().color(QPalette::Text) : QColor(Qt::black));
    edit_->setPalette(colours);
}

bool CodeFindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Returning true keeps the key from the line edit; Shift reverses the direction.
            FindNext(key->modifiers() & Qt::ShiftModifier);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            hide();
            view_->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace mq::ui
