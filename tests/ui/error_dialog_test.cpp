// SPDX-License-Identifier: GPL-3.0-or-later
// The error dialog: a message for a person, the technical details folded away
// behind a button, and Enter and Escape to close it.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "ui_test_main.h"
#include "ui/error_dialog.h"
#include "ui/translator.h"
#include "ui_test_support.h"

namespace error_dialog_test {

using mq::ui::ErrorDialog;
using mqtest::DesignerSandbox;

// Shows the dialog through the helper Shown and inspects its children by object name: lblError,
// memoInternal, btDetails, btCopy and btContact.
class ErrorDialogTest : public QObject {
    Q_OBJECT

    static std::unique_ptr<ErrorDialog> Shown(const QString& text, const QString& details) {
        // Built without a parent, translated with SetLanguage, filled, shown and activated; the
        // returned pointer owns the dialog and deletes it when the test slot ends.
        auto dialog = std::make_unique<ErrorDialog>(nullptr);
        mq::ui::SetLanguage(dialog.get());
        dialog->SetContent(text, details);
        dialog->show();
        dialog->activateWindow();
        return dialog;
    }

private slots:
    void theMessageShowsTheDetailsWaitBehindTheirButton() {
        // An English sandbox lets the button text be compared with the translated TechnicalDetails
        // text.
        DesignerSandbox box(QStringList{}, "English");
        const QString details = "Exception Class: EXMLReadError\r\nMessage:\"x.qvf\" is not well-formed";
        auto dialog = Shown("The project file could not be loaded.\n\n\"x.qvf\" is no XML.", details);
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));

        QCOMPARE(dialog->findChild<QLabel*>("lblError")->text(),
                 QString("The project file could not be loaded.\n\n\"x.qvf\" is no XML."));
        QVERIFY(!dialog->DetailsShown());
        QVERIFY(!dialog->findChild<QPlainTextEdit*>("memoInternal")->isVisible());
        // Nobody to contact: the dialog invites no one.
        QCOMPARE(dialog->findChild<QPushButton*>("btContact"), nullptr);

        auto* detailsButton = dialog->findChild<QPushButton*>("btDetails");
        QCOMPARE(detailsButton->text(), mq::ui::LanguageText(mq::TextKey::TechnicalDetails));
        detailsButton->click();
        QVERIFY(dialog->DetailsShown());
        QVERIFY(dialog->findChild<QPlainTextEdit*>("memoInternal")->isVisible());
        QCOMPARE(dialog->InternalInformation(), details);
        // btCopy writes the details through the sandbox's fake services, whose clipboard field
        // then holds them; a second click on btDetails folds them away again.
        dialog->findChild<QPushButton*>("btCopy")->click();
        QCOMPARE(box.fake->clipboard, details);
        detailsButton->click();
        QVERIFY(!dialog->DetailsShown());
    }

    // Enter from either key accepts and Escape rejects, each with the details closed or open.
    void enterAndEscapeCloseIt_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("detailsOpen");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter") << int(Qt::Key_Return) << false << int(QDialog::Accepted);
        QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << false << int(QDialog::Accepted);
        QTest::newRow("Enter, details open") << int(Qt::Key_Return) << true << int(QDialog::Accepted);
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false << int(QDialog::Rejected);
        QTest::newRow("Escape, details open") << int(Qt::Key_Escape) << true << int(QDialog::Rejected);
    }
    void enterAndEscapeCloseIt() {
        QFETCH(int, key);
        QFETCH(bool, detailsOpen);
        QFETCH(int, result);
        DesignerSandbox box;
        auto dialog = Shown("Fehler", "Exception Class: Exception\r\nMessage:Wrong File");
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        // A result of -1 is neither Accepted nor Rejected, so the compared result can only come
        // from the key press.
        dialog->setResult(-1);
        if (detailsOpen) {
            dialog->findChild<QPushButton*>("btDetails")->click();
            // With the details open, the key goes to the details text, showing that Enter and
            // Escape still reach the dialog from there.
            dialog->findChild<QPlainTextEdit*>("memoInternal")->setFocus();
        }
        // The key goes to the focused widget, or to the dialog itself when nothing has focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog.get(),
                        static_cast<Qt::Key>(key));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), result);
    }
};

MQ_UI_TEST(ErrorDialogTest)
}  // namespace error_dialog_test
#include "error_dialog_test.moc"
