// SPDX-License-Identifier: GPL-3.0-or-later
// The spin field for whole-number settings: every way its text changes reaches the setting, and
// the empty text stays empty.
#include <QLineEdit>
#include <QtTest>

#include "ui_test_main.h"
#include "ui_test_support.h"
#include "ui/number_edit.h"
#include "ui/setting_binder.h"

namespace number_edit_test {

using namespace mq::ui;

namespace {

// A field bound to a text setting of a document of its own, showing the setting's first value.
struct BoundNumber {
    BoundNumber(const std::string& value, int minimum, int maximum) : number(minimum, maximum) {
        Store(value);
        number.BindTo(binder, mq::SettingId::headerFontSize);
        binder.RefreshAll();
    }
    // The document holds `value` from elsewhere, as a load puts it there.
    void Store(const std::string& value) {
        mq::Document document;
        document.headerFontSize = value;
        editor.Replace(std::move(document));
    }
    DocumentEditor editor;
    SettingBinder binder{editor};
    NumberEdit number;
    const std::string& setting = editor.Doc().headerFontSize;
};

}  // namespace

class NumberEditTest : public QObject {
    Q_OBJECT

    static QLineEdit* EditOf(NumberEdit& number) { return number.findChild<QLineEdit*>(); }

    static void Retype(NumberEdit& number, const QString& text) {
        EditOf(number)->selectAll();
        QTest::keyClick(EditOf(number), Qt::Key_Backspace);
        QTest::keyClicks(EditOf(number), text);
    }

private slots:
    void everyChangeOfTheTextReachesTheSetting() {
        BoundNumber bound("5", 1, 99);
        auto& [editor, binder, number, setting] = bound;
        QCOMPARE(number.Text(), QString("5"));

        Retype(number, "17");
        QCOMPARE(setting, std::string("17"));
        QTest::keyClick(&number, Qt::Key_Up);
        QCOMPARE(setting, std::string("18"));
        number.stepBy(-3);
        QCOMPARE(setting, std::string("15"));
        QTest::keyClick(&number, Qt::Key_PageUp);
        QCOMPARE(setting, std::string("25"));

        // Out of range while typing; confirming puts the last number back, and the setting follows.
        Retype(number, "0");
        QTest::keyClick(&number, Qt::Key_Return);
        QCOMPARE(number.Text(), QString("25"));
        QCOMPARE(setting, std::string("25"));
    }

    void theEmptyTextStaysEmptyUntilAStep() {
        BoundNumber bound("", 2, 10);
        auto& [editor, binder, number, setting] = bound;
        QCOMPARE(number.Text(), QString());
        QTest::keyClick(&number, Qt::Key_Return);
        QCOMPARE(number.Text(), QString());
        QCOMPARE(setting, std::string());
        QVERIFY(number.sizeHint().width() > 20);  // sized for its numbers even while empty

        QTest::keyClick(&number, Qt::Key_Down);
        QCOMPARE(number.Text(), QString("10"));
        QCOMPARE(setting, std::string("10"));

        Retype(number, "");
        QCOMPARE(setting, std::string());
        number.stepBy(1);
        QCOMPARE(setting, std::string("2"));
    }

    void aRefreshToTheHeldNumberAfterAnEmptyTextIsStillNoticed() {
        // The field holds 7 while it shows nothing; showing 7 again must count as a change,
        // or clearing it afterwards would not reach the setting.
        BoundNumber bound("7", 1, 99);
        auto& [editor, binder, number, setting] = bound;
        bound.Store("");
        binder.RefreshAll();
        bound.Store("7");
        binder.RefreshAll();
        QCOMPARE(number.Text(), QString("7"));
        Retype(number, "");
        QCOMPARE(setting, std::string());
    }

    void textsNoSpinFieldCanHoldAreShownAsTheyAre_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("above the range") << "150";
        QTest::newRow("not a number") << "zehn";
    }
    void textsNoSpinFieldCanHoldAreShownAsTheyAre() {
        QFETCH(QString, stored);
        BoundNumber bound(stored.toStdString(), 1, 99);
        auto& [editor, binder, number, setting] = bound;
        QCOMPARE(number.Text(), stored);
        QCOMPARE(setting, stored.toStdString());
    }
};

MQ_UI_TEST(NumberEditTest)
}  // namespace number_edit_test
#include "number_edit_test.moc"
