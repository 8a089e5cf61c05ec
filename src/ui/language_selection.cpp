// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/language_selection.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "settings/program_settings.h"
#include "ui/program_icons.h"

namespace mq::ui {

namespace {

constexpr int kFlagWidth = 96;
constexpr int kFlagHeight = 72;

// A flag that chooses its language: by a left click, or by Enter or Space once Tab or
// the arrow keys brought the focus to it (the arrows go to the neighbouring flags).
// It is a button to a screen reader too, named by its language. A missing or broken
// picture file leaves an empty frame of the same size, so the language can still be chosen.
class FlagButton : public QToolButton {
public:
    FlagButton(const QString& svgPath, const QString& language, QWidget* parent) : QToolButton(parent) {
        setFixedSize(kFlagWidth + 12, kFlagHeight + 12);
        setIconSize(QSize(kFlagWidth, kFlagHeight));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAutoRaise(true);
        setAccessibleName(language);
        setToolTip(language);
        // The focus as plain as the mouse's hover: a thick frame in the highlight colour.
        setStyleSheet("QToolButton { border: 3px solid transparent; border-radius: 4px; padding: 0; }"
                      "QToolButton:hover { border-color: palette(mid); }"
                      "QToolButton:focus { border-color: palette(highlight); }");
        if (!QFileInfo::exists(svgPath)) return;
        QSvgRenderer renderer(svgPath);
        if (renderer.isValid()) {
            const qreal ratio = devicePixelRatioF();
            QPixmap pixmap(QSize(kFlagWidth, kFlagHeight) * ratio);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            renderer.render(&painter);
            painter.end();
            pixmap.setDevicePixelRatio(ratio);
            setIcon(QIcon(pixmap));
        }
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->modifiers() & ~Qt::KeypadModifier) return QToolButton::keyPressEvent(event);
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                click();
                return;
            case Qt::Key_Left:
            case Qt::Key_Up:
                focusPreviousChild();
                return;
            case Qt::Key_Right:
            case Qt::Key_Down:
                focusNextChild();
                return;
            default:
                QToolButton::keyPressEvent(event);
        }
    }
};

struct LanguageEntry {
    const char* caption;     // shown above the flag
    const char* language;    // stored in the program settings: a section name of lang.ini, accent included
    const char* flagIcon;    // the flag among the program's icons
    const char* objectName;
};

constexpr LanguageEntry kLanguages[] = {
    {"Deutsch", "Deutsch", "flag_de", "flagDeutsch"},
    {"English", "English", "flag_en", "flagEnglish"},
    {"Francais", "Fran\xC3\xA7" "ais", "flag_fr", "flagFrancais"},
    {"Italiano", "Italiano", "flag_it", "flagItaliano"},
};

}  // namespace

LanguageSelectionDialog::LanguageSelectionDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormLanguageSelection");
    // Shown before a language exists, hence in all four languages and without a language key.
    setWindowTitle("Sprachauswahl / Select language / Choisir la langue / Seleziona la lingua");
    setModal(true);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(6);
    int column = 0;
    for (const LanguageEntry& entry : kLanguages) {
        auto* caption = new QLabel(QString::fromUtf8(entry.caption), this);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        QFont font = caption->font();
        font.setBold(true);
        caption->setFont(font);

        const QString language = QString::fromUtf8(entry.language);
        auto* flag = new FlagButton(ProgramIconFile(entry.flagIcon), language, this);
        flag->setObjectName(entry.objectName);
        connect(flag, &QToolButton::clicked, this, [this, language] { Choose(language); });

        grid->addWidget(caption, 0, column, Qt::AlignHCenter | Qt::AlignBottom);
        grid->addWidget(flag, 1, column, Qt::AlignHCenter | Qt::AlignTop);
        ++column;
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->addLayout(grid);

    // Wide enough for the four-language caption, which a narrower window's title bar would cut off.
    const int titleWidth = fontMetrics().horizontalAdvance(windowTitle()) + 160;
    setFixedSize(qMax(sizeHint().width(), titleWidth), sizeHint().height());
}

QString LanguageSelectionDialog::SelectedLanguage() const {
    return selected_;
}

void LanguageSelectionDialog::Choose(const QString& language) {
    selected_ = language;
    accept();
}

}  // namespace mq::ui
