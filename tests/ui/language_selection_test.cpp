// SPDX-License-Identifier: GPL-3.0-or-later
// The first-start language choice: four flags, one click, never translated.
#include <QApplication>
#include <QAccessible>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "ui_test_main.h"
#include "settings/program_settings.h"
#include "test_paths.h"
#include "ui/language_selection.h"
#include "ui/translator.h"

namespace language_selection_test {

using namespace mq;
using namespace mq::ui;

namespace {

// The fixed four-language title; neverTranslated checks that it stays so after the program's
// language is set.
const QString kCaption = "Sprachauswahl / Select language / Choisir la langue / Seleziona la lingua";
// Object names of the four flag buttons, left to right; kCaptions holds the label texts in the
// same order, with the French label in plain letters while the chosen language name below is given
// as UTF-8 bytes.
const QStringList kFlagNames = {"flagDeutsch", "flagEnglish", "flagFrancais", "flagItaliano"};
const QStringList kCaptions = {"Deutsch", "English", "Francais", "Italiano"};

// The caption labels of the dialog, left to right.
QList<QLabel*> CaptionLabels(const QDialog& dialog) {
    // Keeps every QLabel whose object name is not a flag name and sorts them by x, so index i
    // lines up with kFlagNames[i].
    QList<QLabel*> labels;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!kFlagNames.contains(label->objectName())) labels.append(label);
    }
    std::sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
    return labels;
}

}  // namespace

// Each test runs against program settings of its own: init builds them over the build's bin folder
// and a temporary data folder, and cleanup removes the instance again.
class LanguageSelectionTest : public QObject {
    Q_OBJECT

    QTemporaryDir dataFolder_;
    // Collects what the settings report; neverTranslated requires it to stay empty.
    RecordingReporter reporter_;

    // Replaces the global ProgramSettings with one that takes its application folder from
    // appFolder and keeps its data in dataFolder_.
    void UseAppFolder(const QString& appFolder) {
        ProgramSettings::SetInstance(std::make_unique<ProgramSettings>(
            AppFolders(appFolder.toStdString(), dataFolder_.path().toStdString()), reporter_));
    }

private slots:
    void init() { UseAppFolder(MQ_BIN_DIR); }
    void cleanup() { ProgramSettings::SetInstance(nullptr); }

    void eachFlagChoosesItsLanguage_data() {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("language");
        QTest::newRow("de") << "flagDeutsch" << "Deutsch";
        QTest::newRow("en") << "flagEnglish" << "English";
        // The French name is given as UTF-8 bytes, unlike the plain spelling in the object names
        // and labels.
        QTest::newRow("fr") << "flagFrancais" << QString::fromUtf8("Fran\xC3\xA7" "ais");
        QTest::newRow("it") << "flagItaliano" << "Italiano";
    }
    void eachFlagChoosesItsLanguage() {
        QFETCH(QString, flag);
        QFETCH(QString, language);
        LanguageSelectionDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* picture = dialog.findChild<QToolButton*>(flag);
        QVERIFY(picture);
        QVERIFY(!picture->icon().isNull());  // the flag came from the application folder
        QCOMPARE(picture->cursor().shape(), Qt::PointingHandCursor);
        // One left click accepts the dialog and hides it at once.
        QTest::mouseClick(picture, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.SelectedLanguage(), language);
        // The stored name is the lang.ini section name, byte for byte.
        const auto& sections = ProgramSettings::GetInstance().Languages();
        QVERIFY(std::find(sections.begin(), sections.end(), language.toStdString()) != sections.end());
    }

    // A first start without a mouse: the first flag has the focus, Tab and the arrow keys
    // move it from flag to flag, Enter or Space chooses.
    void theFlagsWorkByKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void theFlagsWorkByKeyboard() {
        QFETCH(int, key);
        LanguageSelectionDialog dialog;
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        const auto focused = [&] { return dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString(); };
        // After opening, the first flag holds the focus.
        QCOMPARE(focused(), QString("flagDeutsch"));
        // Right and Down move forward, Left and Up move back, and Tab and Backtab do the same; the
        // walk ends on flagFrancais, so pressing the key chooses French.
        const std::pair<Qt::Key, const char*> moves[] = {{Qt::Key_Right, "flagEnglish"}, {Qt::Key_Tab, "flagFrancais"},
                                                         {Qt::Key_Down, "flagItaliano"}, {Qt::Key_Left, "flagFrancais"},
                                                         {Qt::Key_Up, "flagEnglish"},    {Qt::Key_Backtab, "flagDeutsch"},
                                                         {Qt::Key_Tab, "flagEnglish"},   {Qt::Key_Right, "flagFrancais"}};
        for (const auto& [move, flag] : moves) {
            QTest::keyClick(dialog.focusWidget(), move);
            QCOMPARE(focused(), QString(flag));
        }
        QVERIFY(dialog.isVisible());  // moving chooses nothing
        QTest::keyClick(dialog.focusWidget(), Qt::Key(key));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.SelectedLanguage(), QString::fromUtf8("Fran\xC3\xA7" "ais"));
    }

    // A screen reader meets four buttons, each named by its language in its own spelling.
    void eachFlagIsAButtonNamedByItsLanguage() {
        LanguageSelectionDialog dialog;
        dialog.show();
        const QStringList names = {"Deutsch", "English", QString::fromUtf8("Fran\xC3\xA7" "ais"), "Italiano"};
        for (int i = 0; i < 4; ++i) {
            // Each flag is checked through its accessibility interface: a focusable button named
            // by its language.
            QAccessibleInterface* flag = QAccessible::queryAccessibleInterface(dialog.findChild<QWidget*>(kFlagNames[i]));
            QVERIFY(flag);
            QCOMPARE(flag->role(), QAccessible::Button);
            QCOMPARE(flag->text(QAccessible::Name), names[i]);
            QVERIFY(flag->state().focusable);
        }
    }

    void aRightClickChoosesNothing() {
        LanguageSelectionDialog dialog;
        dialog.show();
        // A right click on a flag must neither close the dialog nor choose a language.
        QTest::mouseClick(dialog.findChild<QToolButton*>("flagEnglish"), Qt::RightButton);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.SelectedLanguage().isEmpty());
    }

    // As the program runs it: modally, answered from inside the event loop.
    void runModallyAClickAcceptsAndClosingRejects() {
        {
            LanguageSelectionDialog dialog;
            bool clicked = false;
            // A zero timer fires only once exec runs its event loop, so the lambda finds the
            // dialog as the active modal widget; the close afterwards ends exec even if no flag
            // was found.
            QTimer::singleShot(0, [&] {
                QWidget* modal = QApplication::activeModalWidget();
                if (auto* flag = modal ? modal->findChild<QToolButton*>("flagItaliano") : nullptr) {
                    QTest::mouseClick(flag, Qt::LeftButton);
                    clicked = true;
                }
                if (modal && modal->isVisible()) modal->close();
            });
            QCOMPARE(dialog.exec(), int(QDialog::Accepted));
            QVERIFY(clicked);
            QCOMPARE(dialog.SelectedLanguage(), QString("Italiano"));
        }
        {
            LanguageSelectionDialog dialog;
            // Closing the window without a choice makes exec return Rejected with no language.
            QTimer::singleShot(0, [] {
                if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
            });
            QCOMPARE(dialog.exec(), int(QDialog::Rejected));
            QVERIFY(dialog.SelectedLanguage().isEmpty());
        }
        {
            LanguageSelectionDialog dialog;
            QTimer::singleShot(0, [] {
                // Escape should reject; the close after it acts only if a modal widget is still
                // open, so exec cannot keep waiting.
                if (QWidget* modal = QApplication::activeModalWidget()) QTest::keyClick(modal, Qt::Key_Escape);
                if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
            });
            QCOMPARE(dialog.exec(), int(QDialog::Rejected));
            QVERIFY(dialog.SelectedLanguage().isEmpty());
        }
    }

    void captionAndLabelsStandAboveTheirFlags() {
        LanguageSelectionDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.objectName(), QString("TFormLanguageSelection"));
        QCOMPARE(dialog.windowTitle(), kCaption);
        const QList<QLabel*> labels = CaptionLabels(dialog);
        QCOMPARE(labels.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(labels[i]->text(), kCaptions[i]);
            auto* flag = dialog.findChild<QToolButton*>(kFlagNames[i]);
            // Each label stands above its flag and roughly over its centre, and each flag begins
            // to the right of the one before it.
            QVERIFY(labels[i]->geometry().bottom() < flag->geometry().top());
            QVERIFY(labels[i]->geometry().center().x() - flag->geometry().center().x() <= 2);
            if (i > 0) QVERIFY(dialog.findChild<QToolButton*>(kFlagNames[i - 1])->geometry().right() < flag->x());
        }
    }

    void neverTranslated() {
        // English is set as the program language, and SetLanguage runs both for the dialog and
        // without an argument; the title and labels must stay as they are and nothing may be
        // reported.
        ProgramSettings::GetInstance().SetLanguage("English");
        LanguageSelectionDialog dialog;
        dialog.show();
        SetLanguage(&dialog);
        SetLanguage();
        QCOMPARE(dialog.windowTitle(), kCaption);
        const QList<QLabel*> labels = CaptionLabels(dialog);
        for (int i = 0; i < 4; ++i) QCOMPARE(labels[i]->text(), kCaptions[i]);
        QVERIFY(reporter_.messages.empty());
    }

    // Without the pictures the flags stay as empty frames of full size that can still be clicked.
    void missingPicturesStillLeaveAChoice() {
        // An empty application folder holds no flag pictures, yet each flag keeps at least 64 by
        // 48 pixels and a click still chooses its language.
        QTemporaryDir emptyAppFolder;
        UseAppFolder(emptyAppFolder.path());
        LanguageSelectionDialog dialog;
        dialog.show();
        auto* flag = dialog.findChild<QToolButton*>("flagFrancais");
        QVERIFY(flag->icon().isNull());
        QVERIFY(flag->width() >= 64 && flag->height() >= 48);
        QTest::mouseClick(flag, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.SelectedLanguage(), QString::fromUtf8("Fran\xC3\xA7" "ais"));
    }
};

MQ_UI_TEST(LanguageSelectionTest)
}  // namespace language_selection_test
#include "language_selection_test.moc"
