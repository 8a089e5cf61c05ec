// SPDX-License-Identifier: GPL-3.0-or-later
// "Vorlagen verwalten": the list follows the template file, deleting asks the
// fixed question and refills the list, and a broken file is reported.
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "ui_test_main.h"
#include "settings/field_templates.h"
#include "settings/program_settings.h"
#include "ui/templates_dialog.h"
#include "ui_test_support.h"

namespace templates_dialog_test {

using namespace mq;
using namespace mq::ui;
using mqtest::DesignerSandbox;

namespace {

// Converts a UTF-8 literal so expected texts with non-ASCII bytes compare equal to the dialog's
// QStrings.
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// A template file with the given "feld" elements (each a single-line field of that name; "" without a name).
QByteArray TemplateFile(const QStringList& names) {
    // The XML is assembled by hand and names are inserted unescaped, so the names passed in must
    // not contain markup characters.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vorlagen>\n";
    for (const QString& name : names) {
        xml += "  <feld>\n";
        // The check is isNull, not isEmpty: a null QString() omits the name element entirely,
        // while "" would still write an empty name element.
        if (!name.isNull()) xml += "    <name>" + name.toUtf8() + "</name>\n";
        xml += "    <typ>TEinzField</typ>\n  </feld>\n";
    }
    return xml + "</vorlagen>\n";
}

// Reads the rows in display order from the list found by its object name; the dialog must keep the
// name "lstVorlagen" for this to find it.
QStringList Listed(FieldTemplatesDialog& dialog) {
    QStringList names;
    auto* list = dialog.findChild<QListWidget*>("lstVorlagen");
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
}

// Reloads the template names through the store rather than the dialog, so a test can compare what
// was written to disk with what is shown.
QStringList Stored() {
    QStringList names;
    for (const std::string& n : FieldTemplateStore::Load(ProgramSetting().Platform()))
        names << QString::fromStdString(n);
    return names;
}

class TemplateSandbox : public DesignerSandbox {
public:
    using DesignerSandbox::DesignerSandbox;
    // mkpath also succeeds when the folder exists, so calling this again simply overwrites the
    // template file with the new names.
    void Templates(const QStringList& names) {
        QDir().mkpath(DataFolder());
        WriteFile(DataFile("vorlagen.xml"), TemplateFile(names));
    }
};

}  // namespace

class TemplatesDialogTest : public QObject {
    Q_OBJECT

private slots:
    void showingListsTheStoredNamesInFileOrder() {
        TemplateSandbox box;
        // The names include a duplicate and a nameless entry to show the list keeps file order
        // without merging or dropping rows.
        box.Templates({"email", "telefon", "email", QString()});
        FieldTemplatesDialog dialog;
        QCOMPARE(dialog.objectName(), QString("TfrmVorlagen"));
        dialog.show();
        QCOMPARE(dialog.windowTitle(), Text("Vorlagen verwalten"));
        // Equal names are both listed; a template without a name is an empty row.
        QCOMPARE(Listed(dialog), (QStringList{"email", "telefon", "email", ""}));
        // A change of the file shows on the next showing.
        dialog.hide();
        // The file is rewritten while the dialog is hidden; the next show must reread it rather
        // than keep the old rows.
        box.Templates({"neu"});
        dialog.show();
        QCOMPARE(Listed(dialog), QStringList{"neu"});
        // Closing through the button must hide the dialog, the same as reject.
        dialog.findChild<QPushButton*>("btClose")->click();
        QVERIFY(!dialog.isVisible());
    }

    void deletingAsksTheFixedQuestionAndRefillsTheList_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("remaining");
        // With the file a, b, c, b, deleting row 1 removes the first b and leaves a, c, b.
        QTest::newRow("the second, Yes") << 1 << int(Answer::Yes) << QStringList{"a", "c", "b"};
        QTest::newRow("the first of two equal names, Yes") << 0 << int(Answer::Yes) << QStringList{"b", "c", "b"};
        // Deleting row 3 leaves a, b, c. The b at row 1 stays, so deletion goes by position and
        // not by name.
        QTest::newRow("the last, Yes") << 3 << int(Answer::Yes) << QStringList{"a", "b", "c"};
        // Answering No must leave both the file and the list with all four entries.
        QTest::newRow("No") << 1 << int(Answer::No) << QStringList{"a", "b", "c", "b"};
    }
    void deletingAsksTheFixedQuestionAndRefillsTheList() {
        QFETCH(int, row);
        QFETCH(int, answer);
        QFETCH(QStringList, remaining);
        // The program language is English here, yet the question below is still expected in
        // German.
        TemplateSandbox box(QStringList{}, "English");
        box.Templates({"a", "b", "c", "b"});
        FieldTemplatesDialog dialog;
        dialog.show();
        dialog.findChild<QListWidget*>("lstVorlagen")->setCurrentRow(row);
        // The queued answer is what the fake returns for the confirmation that the delete click
        // triggers.
        box.fake->answers.push_back(Answer(answer));
        dialog.findChild<QPushButton*>("btDelete")->click();
        // Exactly one dialog may be shown, so deleting must not add a second message.
        QCOMPARE(int(box.fake->shown.size()), 1);
        // Fixed German texts, also in another language.
        QCOMPARE(box.fake->shown[0].kind, QString("question-confirmation"));
        QCOMPARE(box.fake->shown[0].title, Text("Eintrag l\xC3\xB6schen"));
        QCOMPARE(box.fake->shown[0].text, Text("Diesen Eintrag l\xC3\xB6schen?"));
        QCOMPARE(Stored(), remaining);
        QCOMPARE(Listed(dialog), remaining);
        dialog.reject();
    }

    void deletingWithoutSelectionDoesNothing() {
        TemplateSandbox box;
        box.Templates({"a", "b"});
        FieldTemplatesDialog dialog;
        dialog.show();
        // Both the selection and the current row are cleared, so no row can count as chosen for
        // deletion.
        dialog.findChild<QListWidget*>("lstVorlagen")->clearSelection();
        dialog.findChild<QListWidget*>("lstVorlagen")->setCurrentRow(-1);
        dialog.findChild<QPushButton*>("btDelete")->click();
        // Without a chosen row, no question is asked at all.
        QVERIFY(box.fake->shown.empty());
        QCOMPARE(Stored(), (QStringList{"a", "b"}));
        dialog.reject();
    }

    void deletingTheLastTemplateLeavesAnEmptyRoot() {
        TemplateSandbox box;
        box.Templates({"einzig"});
        FieldTemplatesDialog dialog;
        dialog.show();
        dialog.findChild<QListWidget*>("lstVorlagen")->setCurrentRow(0);
        box.fake->answers.push_back(Answer::Yes);
        dialog.findChild<QPushButton*>("btDelete")->click();
        QVERIFY(Listed(dialog).isEmpty());
        QVERIFY(Stored().isEmpty());
        // After the last entry is removed, the file is still written with its root element instead
        // of being emptied or deleted.
        QVERIFY(DesignerSandbox::ReadFile(box.DataFile("vorlagen.xml")).contains("vorlagen"));
        dialog.reject();
    }

    void aBrokenFileIsReportedAndNotChanged() {
        TemplateSandbox box;
        QDir().mkpath(box.DataFolder());
        // The feld element is never closed and the root tag is cut off, so parsing this file must
        // fail.
        const QByteArray broken = "<?xml version=\"1.0\"?>\n<vorlagen><feld><name>a</name></vorlagen";
        DesignerSandbox::WriteFile(box.DataFile("vorlagen.xml"), broken);
        FieldTemplatesDialog dialog;
        dialog.show();
        QVERIFY(Listed(dialog).isEmpty());
        QCOMPARE(int(box.fake->Of("message").size()), 1);
        QVERIFY(!box.fake->Of("message")[0].text.isEmpty());
        // A failed load must leave the file byte for byte as it was.
        QCOMPARE(DesignerSandbox::ReadFile(box.DataFile("vorlagen.xml")), broken);
        dialog.reject();
    }

    void aMissingFileIsReported() {
        TemplateSandbox box;
        // The file is removed in case the sandbox created one; removing a file that is absent only
        // returns false.
        QFile::remove(box.DataFile("vorlagen.xml"));
        FieldTemplatesDialog dialog;
        dialog.show();
        QVERIFY(Listed(dialog).isEmpty());
        QCOMPARE(int(box.fake->Of("message").size()), 1);
        dialog.reject();
    }

    void theDialogIsTranslated_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("group");
        QTest::newRow("English") << "English" << "Manage templates" << "Templates";
        QTest::newRow("Deutsch") << "Deutsch" << "Vorlagen verwalten" << "Vorlagen";
    }
    void theDialogIsTranslated() {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, group);
        // The temporary byte array lives until the end of the full expression, so the char pointer
        // is valid while the sandbox is built.
        TemplateSandbox box(QStringList{}, language.toUtf8().constData());
        box.Templates({"a"});
        FieldTemplatesDialog dialog;
        dialog.show();
        QCOMPARE(dialog.windowTitle(), title);
        QCOMPARE(dialog.findChild<QGroupBox*>("grpVorlagen")->title(), group);
        // QVERIFY2 reports the offending button text when a label contains "error".
        for (auto* button : dialog.findChildren<QPushButton*>())
            QVERIFY2(!button->text().contains("error"), qPrintable(button->text()));
        const QString out = qEnvironmentVariable("MQ_SCREENSHOT_DIR");
        // A screenshot is saved only when the environment variable names a folder.
        if (!out.isEmpty()) dialog.grab().save(out + "/templates_" + language + ".png");
        dialog.reject();
    }
};

// Registers the test class with the shared UI test entry point.
MQ_UI_TEST(TemplatesDialogTest)
}  // namespace templates_dialog_test
#include "templates_dialog_test.moc"
