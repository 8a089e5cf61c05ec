// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/language_selection.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <functional>

#include "settings/program_settings.h"
#include "ui/program_icons.h"

namespace mq::ui {

namespace {

constexpr int kFlagWidth = 96;
constexpr int kFlagHeight = 72;

// A flag picture that reports a left click released over it. A missing or broken picture file leaves an empty
// frame of the same size, so the language can still be chosen.
class FlagPicture : public QLabel {
public:
    FlagPicture(const QString& svgPath, std::function<void()> onClick, QWidget* parent)
        : QLabel(parent), onClick_(std::move(onClick)) {
        setFixedSize(kFlagWidth + 4, kFlagHeight + 4);
        setAlignment(Qt::AlignCenter);
        setCursor(Qt::PointingHandCursor);
        setStyleSheet("QLabel { border: 2px solid transparent; border-radius: 3px; }"
                      "QLabel:hover { border-color: palette(highlight); }");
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
            setPixmap(pixmap);
        }
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            onClick_();
            return;
        }
        QLabel::mouseReleaseEvent(event);
    }

private:
    std::function<void()> onClick_;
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
        auto* flag = new FlagPicture(ProgramIconFile(entry.flagIcon),
                                     [this, language] { Choose(language); }, this);
        flag->setObjectName(entry.objectName);
        flag->setToolTip(language);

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
