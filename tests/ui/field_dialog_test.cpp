// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces every field dialog shares: the name filter, the name tests on OK,
// the two panels and the properties every field has.
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

#include "ui_test_main.h"
#include "ui/field_dialog.h"
#include "ui/setting_binder.h"
#include "ui/translator.h"
#include "ui_test_support.h"

namespace field_dialog_test {

using namespace mq;
using namespace mq::ui;

namespace {

// The smallest real field dialog: a name edit on the first of two pages.
class NameOnlyDialog : public FieldDialog {
public:
    explicit NameOnlyDialog(const Document& doc) : FieldDialog(doc, nullptr) {
        pages = new QTabWidget(this);
        auto* first = new QWidget;
        name = new QLineEdit(first);
        name->setObjectName("edtName");
        InstallNameFilter(name);
        Common.name = name;
        pages->addTab(first, "Feld");
        pages->addTab(new QWidget, "Design");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(pages);
        layout->addWidget(MakeButtons());
    }
    void ClearAll() override { ClearCommon(); }
    void LoadFromObject(const FormField& f) override { LoadCommon(f); }
    void SaveToObject(FormField& f) override { SaveCommon(f); }

    using FieldDialog::pages;
    QLineEdit* name;
};

// A field dialog with both panels and an edit for each other common property.
class PanelsDialog : public FieldDialog {
public:
    explicit PanelsDialog(const Document& doc) : FieldDialog(doc, nullptr) {
        pages = new QTabWidget(this);
        QWidget* settings = AddPage("Einstellungen", TextKey::ChoiceTabSettings);
        auto* fields = new QWidget(settings);
        for (auto [edit, objectName] : {std::pair{&Common.name, "edtName"}, {&Common.label, "edtBeschriftung"},
                                        {&Common.textAfter, "edtTextNach"}}) {
            *edit = new QLineEdit(fields);
            (*edit)->setObjectName(objectName);
        }
        AddMandatoryCheck(settings, fields);
        AddCookiePage(TextKey::ChoiceTabAdvanced);
    }
    void ClearAll() override { ClearCommon(); }
    void LoadFromObject(const FormField& f) override { LoadCommon(f); }
    void SaveToObject(FormField& f) override { SaveCommon(f); }
};

template <class T>
void Add(Document& doc, const std::string& name) {
    auto f = std::make_unique<T>();
    f->name = name;
    doc.fields.Add(std::move(f));
}

}  // namespace

class FieldDialogTest : public QObject {
    Q_OBJECT

private slots:
    void nameFilterTakesLettersFirstThenDigits() {
        const struct { const char* typed; const char* result; } cases[] = {
            {"1abc", "abc"}, {"a1", "a1"}, {"_x", "_x"}, {"e-mail", "email"}, {"b c", "bc"}, {"x.y", "xy"},
        };
        for (const auto& c : cases) {
            QLineEdit edit;
            InstallNameFilter(&edit);
            QTest::keyClicks(&edit, QString::fromUtf8(c.typed));
            QCOMPARE(edit.text(), QString(c.result));
        }
        // Letters beyond A to Z, such as umlauts, are never taken.
        {
            QLineEdit edit;
            InstallNameFilter(&edit);
            QTest::keyClicks(&edit, "ab");
            QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\xC3\xA4"));
            QApplication::sendEvent(&edit, &umlaut);
            QCOMPARE(edit.text(), QString("ab"));
        }
        // The rule looks at the whole text, not the caret: a digit goes in at the start of "abc".
        QLineEdit edit;
        InstallNameFilter(&edit);
        QTest::keyClicks(&edit, "abc");
        edit.setCursorPosition(0);
        QTest::keyClicks(&edit, "1");
        QCOMPARE(edit.text(), QString("1abc"));
        // Text set by the program is not filtered.
        edit.setText("1 x-y");
        QCOMPARE(edit.text(), QString("1 x-y"));
    }

    void nameTestsKeepTheDialogOpen() {
        mqtest::DesignerSandbox sandbox;
        Document doc;
        Add<SingleLineField>(doc, "email");
        Add<TextBlockField>(doc, "");  // an intermediate text has an empty name

        NameOnlyDialog dialog(doc);
        dialog.show();
        dialog.pages->setCurrentIndex(1);
        dialog.name->setText("email");
        dialog.accept();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), 0);
        QCOMPARE(dialog.pages->currentIndex(), 0);
        QCOMPARE(sandbox.fake->Of("message").back().text, mq::ui::LanguageText("txtCalender1"));

        // An empty name in a form with an intermediate text: both messages, one after the other.
        sandbox.fake->shown.clear();
        dialog.name->clear();
        dialog.accept();
        QVERIFY(dialog.isVisible());
        QCOMPARE(sandbox.fake->Of("message").size(), size_t(2));
        QCOMPARE(sandbox.fake->Of("message")[0].text, mq::ui::LanguageText("txtCalender0"));

        // Editing the field itself keeps its name; another letter case is another name.
        sandbox.fake->shown.clear();
        dialog.EditIndex = 0;
        dialog.name->setText("email");
        dialog.accept();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(sandbox.fake->shown.empty());

        dialog.show();
        dialog.EditIndex = -1;
        dialog.name->setText("Email");
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        // Cancel skips the tests.
        dialog.show();
        dialog.name->clear();
        dialog.reject();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(sandbox.fake->shown.empty());
    }

    void nameMustBeAScriptIdentifier_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("letters") << "comments" << true;
        QTest::newRow("underscore first") << "_x1" << true;
        QTest::newRow("capitals and digits") << "Z_9" << true;
        QTest::newRow("one letter") << "a" << true;
        QTest::newRow("digit first") << "1comments" << false;
        QTest::newRow("blank") << "a b" << false;
        QTest::newRow("hyphen") << "a-b" << false;
        QTest::newRow("umlaut") << QString::fromUtf8("gr\xc3\xb6\xc3\x9f" "e") << false;
        QTest::newRow("dot") << "a.b" << false;
        QTest::newRow("bracket") << "a[]" << false;
        QTest::newRow("trailing line feed") << "abc\n" << false;
    }

    void nameMustBeAScriptIdentifier() {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        mqtest::DesignerSandbox sandbox;
        Document doc;
        NameOnlyDialog dialog(doc);
        dialog.show();
        dialog.pages->setCurrentIndex(1);
        dialog.name->setText(name);  // pasted: the key filter does not see it
        dialog.accept();
        if (accepted) {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(sandbox.fake->shown.empty());
            return;
        }
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.pages->currentIndex(), 0);
        QCOMPARE(sandbox.fake->Of("message").size(), size_t(1));
        QCOMPARE(sandbox.fake->Of("message").back().text, mq::ui::LanguageText("txtFieldNameChars"));
    }

    void aStoredNameThatIsNoIdentifierLoadsAndIsRefusedOnOk() {
        // Projects written before the test keep their names until the user edits them.
        mqtest::DesignerSandbox sandbox;
        Document doc;
        Add<SingleLineField>(doc, "1alt");
        NameOnlyDialog dialog(doc);
        dialog.LoadFromObject(doc.fields[0]);
        QCOMPARE(dialog.name->text(), QString("1alt"));
        dialog.show();
        dialog.EditIndex = 0;
        dialog.accept();
        QVERIFY(dialog.isVisible());
        QCOMPARE(sandbox.fake->Of("message").back().text, mq::ui::LanguageText("txtFieldNameChars"));
    }

    void panelsHoldTheirValues() {
        RequiredCheck mandatory;
        QCOMPARE(mandatory.CheckBox()->objectName(), QString("chkPflicht"));
        QCOMPARE(mandatory.MessageEdit()->objectName(), QString("edtMeldung"));
        CookieFrame cookie;
        QCOMPARE(cookie.CheckBox()->objectName(), QString("chkCookie"));
        QVERIFY(!cookie.CheckBox()->isChecked());

        // Through the panels, the properties every field has go there and back.
        mqtest::DesignerSandbox sandbox;
        Document doc;
        PanelsDialog dialog(doc);
        TextBlockField field;
        field.name = "feld";
        field.label = "Beschriftung";
        field.labelAfter = "danach";
        field.required = true;
        field.errorMessage = "Bitte ausf\xC3\xBCllen";
        field.cookie = true;
        dialog.LoadFromObject(field);
        QVERIFY(dialog.findChild<QCheckBox*>("chkPflicht")->isChecked());
        QCOMPARE(dialog.findChild<QLineEdit*>("edtMeldung")->text(), QString::fromUtf8("Bitte ausf\xC3\xBCllen"));
        QVERIFY(dialog.findChild<QCheckBox*>("chkCookie")->isChecked());
        TextBlockField copy;
        dialog.SaveToObject(copy);
        QCOMPARE(copy.name, field.name);
        QCOMPARE(copy.label, field.label);
        QCOMPARE(copy.labelAfter, field.labelAfter);
        QVERIFY(copy.required && copy.cookie);
        QCOMPARE(copy.errorMessage, field.errorMessage);

        // A new field: everything empty and unticked, no edited position.
        dialog.EditIndex = 4;
        dialog.ClearAll();
        dialog.SaveToObject(copy);
        QCOMPARE(copy.name + copy.label + copy.labelAfter + copy.errorMessage, std::string());
        QVERIFY(!copy.required && !copy.cookie);
        QCOMPARE(dialog.EditIndex, -1);

        // A dialog without a control for a property leaves that property alone.
        NameOnlyDialog nameOnly(doc);
        nameOnly.LoadFromObject(field);
        TextBlockField kept = field;
        kept.name = "anders";
        nameOnly.name->setText("neu");
        nameOnly.SaveToObject(kept);
        QCOMPARE(kept.name, std::string("neu"));
        QCOMPARE(kept.label, field.label);
        QVERIFY(kept.required && kept.cookie);
        QCOMPARE(kept.errorMessage, field.errorMessage);
    }
};

MQ_UI_TEST(FieldDialogTest)
}  // namespace field_dialog_test
#include "field_dialog_test.moc"
