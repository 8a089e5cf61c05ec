// SPDX-License-Identifier: GPL-3.0-or-later
// The designer by keyboard: one pair of keys for the main tabs wherever the focus is,
// rows of the field list moved with Ctrl or Alt and the arrows, and a focus that can be
// seen on every button.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUndoStack>
#include <QtTest>

#include "ui_test_main.h"
#include "ui/focus_style.h"
#include "ui/form_type_dialog.h"
#include "ui/main_window.h"
#include "ui_test_support.h"

namespace keyboard_test {

using namespace mq;
using namespace mq::ui;
using mqtest::DesignerSandbox;

namespace {

std::unique_ptr<MainWindow> ActiveWindow() {
    auto window = mqtest::ShownWindow();
    window->activateWindow();
    [&] { QVERIFY(QTest::qWaitForWindowActive(window.get())); }();
    return window;
}

// How many pixels of two pictures of the same size differ.
int DifferentPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    // Ctrl+PgDn and Ctrl+PgUp turn the main tabs, around the ends, whichever control has
    // the focus: the field list (which would move its cursor), a text box, the code view,
    // and a control inside the design panel's own tabs.
    void ctrlPageKeysTurnTheMainTabsFromEverywhere_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("tab");
        QTest::newRow("field list") << "itemList" << 0;
        QTest::newRow("text box") << "edtBetreff" << 1;
        QTest::newRow("multi-line text") << "memoEinleitung" << 2;
        QTest::newRow("inside the design panel's tabs") << "SpinBoxLeftColumn" << 3;
        QTest::newRow("mail text") << "memoMailtext" << 4;
        QTest::newRow("code view") << "memoHTMLCode" << 5;
    }
    void ctrlPageKeysTurnTheMainTabsFromEverywhere() {
        QFETCH(QString, control);
        QFETCH(int, tab);
        DesignerSandbox box;
        box.CopyPageResources();
        auto window = ActiveWindow();
        mqtest::Arrange(*window, [](Document& d) {
            d.formType = 1;  // the Bootstrap panel with its two pages
            mqtest::AddField<SingleLineField>(d, "name");
            mqtest::AddField<SingleLineField>(d, "ort");
        });
        auto* tabs = window->findChild<QTabWidget*>("PageControl");
        tabs->setCurrentIndex(tab);
        auto* focus = window->findChild<QWidget*>(control);
        focus->setFocus();
        QVERIFY(focus->hasFocus());
        const int count = tabs->count();
        QTest::keyClick(focus, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(tabs->currentIndex(), (tab + 1) % count);
        tabs->setCurrentIndex(tab);
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(tabs->currentIndex(), (tab + count - 1) % count);
        QCOMPARE(window->UndoStack().count(), 0);  // nothing moved, nothing changed
    }

    // In the field list the selected field moves with Ctrl or Alt and the arrow keys, as the
    // buttons move it: one step each, and it stays selected.
    void ctrlOrAltArrowsMoveTheSelectedField_data() {
        QTest::addColumn<int>("modifier");
        QTest::newRow("Ctrl") << int(Qt::ControlModifier);
        QTest::newRow("Alt") << int(Qt::AltModifier);
    }
    void ctrlOrAltArrowsMoveTheSelectedField() {
        QFETCH(int, modifier);
        DesignerSandbox box;
        auto window = ActiveWindow();
        mqtest::Arrange(*window, [](Document& d) {
            for (const char* name : {"a", "b", "c"}) mqtest::AddField<SingleLineField>(d, name);
        });
        auto* list = window->findChild<QTreeWidget*>("itemList");
        list->setCurrentItem(list->topLevelItem(0));
        list->setFocus();
        const auto names = [&] {
            QStringList n;
            for (const auto& f : window->Doc().fields) n << QString::fromStdString(f->name);
            return n;
        };
        QTest::keyClick(list, Qt::Key_Down, Qt::KeyboardModifiers(modifier));
        QCOMPARE(names(), (QStringList{"b", "a", "c"}));
        QCOMPARE(window->SelectedField(), 1);
        QTest::keyClick(list, Qt::Key_Down, Qt::KeyboardModifiers(modifier));
        QCOMPARE(names(), (QStringList{"b", "c", "a"}));
        QTest::keyClick(list, Qt::Key_Down, Qt::KeyboardModifiers(modifier));  // at the end: stays
        QCOMPARE(names(), (QStringList{"b", "c", "a"}));
        QTest::keyClick(list, Qt::Key_Up, Qt::KeyboardModifiers(modifier));
        QCOMPARE(names(), (QStringList{"b", "a", "c"}));
        QCOMPARE(window->SelectedField(), 1);
        QCOMPARE(window->UndoStack().count(), 3);
        // The arrows alone only move the selection.
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(window->SelectedField(), 0);
        QCOMPARE(names(), (QStringList{"b", "a", "c"}));
    }

    // A button with the focus has a frame that can be seen, also a flat one as the
    // form-type chooser's "Neu" and "Öffnen": at least a line of two pixels around it.
    void theFocusIsPlainlyVisibleOnTheChoosersButtons() {
        DesignerSandbox box;
        UseFocusFrameStyle();
        FormTypeDialog chooser;
        chooser.show();
        chooser.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&chooser));
        for (const char* name : {"btnNew", "btnOpen"}) {
            auto* button = chooser.findChild<QPushButton*>(name);
            QVERIFY(button->isFlat());
            chooser.findChild<QWidget*>("ComboFormType")->setFocus();
            const QImage without = button->grab().toImage();
            button->setFocus(Qt::TabFocusReason);
            QVERIFY(button->hasFocus());
            const QImage with = button->grab().toImage();
            QVERIFY2(DifferentPixels(without, with) >= 2 * (button->width() + button->height()),
                     qPrintable(QString("%1: %2 pixels").arg(name).arg(DifferentPixels(without, with))));
        }
    }
};

MQ_UI_TEST(KeyboardTest)
}  // namespace keyboard_test
#include "keyboard_test.moc"
