// The pieces every field dialog shares: the name filter, the name tests on OK
// and the two panels.
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

#include "ui/field_dialog.h"
#include "ui/setting_binder.h"
#include "ui/translator.h"
#include "ui_test_support.h"

using namespace mq;
using namespace mq::ui;

namespace {

// The smallest real field dialog: a name edit on the second of two pages' first page.
class NameOnlyDialog : public TFieldDialog {
public:
    explicit NameOnlyDialog(const Document& doc) : TFieldDialog(doc, nullptr) {
        pages = new QTabWidget(this);
        auto* first = new QWidget;
        name = new QLineEdit(first);
        name->setObjectName("edtName");
        InstallNameFilter(name);
        pages->addTab(first, "Feld");
        pages->addTab(new QWidget, "Design");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(pages);
        layout->addWidget(MakeButtons());
    }
    void ClearAll() override { name->clear(); EditIndex = -1; }
    void LoadFromObject(const TFormField& f) override { name->setText(ToQString(f.name)); }
    void SaveToObject(TFormField& f) override { f.name = ToUtf8(name->text()); }
    QLineEdit* NameEdit() const override { return name; }
    QTabWidget* Pages() const override { return pages; }

    QLineEdit* name;
    QTabWidget* pages;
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
        Add<TEinzField>(doc, "email");
        Add<TZwField>(doc, "");  // an intermediate text has an empty name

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

    void panelsHoldTheirValues() {
        TMandatoryCheck mandatory;
        mandatory.SetChecked(true);
        mandatory.SetText("Bitte ausf\xC3\xBCllen");
        QVERIFY(mandatory.Checked());
        QCOMPARE(mandatory.Text(), QString::fromUtf8("Bitte ausf\xC3\xBCllen"));
        TFrameCookie cookie;
        QVERIFY(!cookie.Checked());
        cookie.SetChecked(true);
        QVERIFY(cookie.Checked());
    }
};

QTEST_MAIN(FieldDialogTest)
#include "field_dialog_test.moc"
