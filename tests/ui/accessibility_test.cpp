// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader meets: every control of every tab and every dialog has a
// name, taken from its visible caption and in the interface language. A drop-down
// list is named by a label that names it (on Linux a list's own name is its value).
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

#include "ui_test_main.h"
#include "model/field_kinds.h"
#include "ui/error_dialog.h"
#include "ui/folder_dialog.h"
#include "ui/formmailer_dialogs.h"
#include "ui/language_selection.h"
#include "ui/option_editor.h"
#include "ui/receiver_written_dialog.h"
#include "ui/translator.h"
#include "ui_test_support.h"

namespace accessibility_test {

using namespace mq;
using namespace mq::ui;
using mqtest::DesignerSandbox;

namespace {

// A control the user puts something into or chooses in; the parts Qt builds inside
// one (a list's edit and its pop-up, a spin box's edit, a view's scroll bars) are the
// control's own.
bool IsInput(const QWidget* w) {
    // Qt's own small parts: a line edit's clear button, a table's corner, the overflow arrows.
    if (w->objectName().startsWith("qt_") || w->inherits("QLineEditIconButton") || w->inherits("QTableCornerButton"))
        return false;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)) return false;
    if (qobject_cast<const QScrollBar*>(w) || qobject_cast<const QHeaderView*>(w)) return false;
    if (w->inherits("QComboBoxPrivateContainer")) return false;
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QAbstractButton*>(w);
}

// The text of the label a screen reader names the control by, if any: a label, not the
// group box around it (which names the whole group).
QString LabelledBy(QAccessibleInterface* control) {
    for (const auto& [other, relation] : control->relations(QAccessible::Label)) {
        if (qobject_cast<QLabel*>(other->object()) && !other->text(QAccessible::Name).trimmed().isEmpty())
            return other->text(QAccessible::Name);
    }
    return {};
}

// The inputs under `root` that a screen reader would meet without a name.
QStringList Unnamed(QWidget* root) {
    QStringList unnamed;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!IsInput(w) || w->window() != root->window()) continue;
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(w);
        if (!control) continue;
        const bool labelled = !LabelledBy(control).isEmpty();
        bool named = false;
        if (qobject_cast<QComboBox*>(w))
            named = labelled;
        else if (qobject_cast<QAbstractButton*>(w))
            named = !control->text(QAccessible::Name).trimmed().isEmpty();
        else
            named = labelled || !w->accessibleName().trimmed().isEmpty();
        if (!named) unnamed << QString("%1 (%2)").arg(w->objectName(), w->metaObject()->className());
    }
    return unnamed;
}

// Runs a dialog in place of exec(): shown, walked, closed.
std::function<int(QDialog&)> Walk(QStringList& unnamed) {
    return [&unnamed](QDialog& dialog) {
        dialog.show();
        for (const QString& name : Unnamed(&dialog)) unnamed << dialog.objectName() + ": " + name;
        dialog.hide();
        return int(QDialog::Rejected);
    };
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void everyInputOfTheWindowAndItsDialogsHasAName_data() {
        QTest::addColumn<QString>("language");
        for (const auto& l : mqtest::kScreenshotLanguages) QTest::newRow(l.code) << QString::fromUtf8(l.language);
    }
    void everyInputOfTheWindowAndItsDialogsHasAName() {
        QFETCH(QString, language);
        DesignerSandbox box({"default_de.qvf", "default_Deutsch.qvf", "default_en.qvf"}, language.toUtf8().constData());
        box.CopyPageResources();  // the extended settings show the page templates
        auto window = mqtest::ShownWindow();
        QStringList unnamed;
        // Every tab, with the panels of both designs.
        auto* tabs = window->findChild<QTabWidget*>("PageControl");
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            for (const QString& name : Unnamed(tabs->widget(i))) unnamed << tabs->tabText(i) + ": " + name;
        }
        // Named in the interface language, as their captions read.
        const auto text = [&](TextKey key) { return CaptionAsName(mqtest::LangText(language.toUtf8().constData(), key)); };
        QCOMPARE(window->findChild<QWidget*>("itemList")->accessibleName(), text(TextKey::PageFields));
        QCOMPARE(window->findChild<QWidget*>("edtSizeHeader")->accessibleName(), text(TextKey::HeadingFontSize));
        QCOMPARE(window->findChild<QWidget*>("edtCancelButton")->accessibleName(), text(TextKey::ResetCaption));
        QCOMPARE(window->findChild<QWidget*>("BootstrapDesignPanel")->findChild<QWidget*>("edtHGColor")
                     ->findChild<QWidget*>("ColorText")->accessibleName(),
                 text(TextKey::Background));
        QCOMPARE(LabelledBy(QAccessible::queryAccessibleInterface(window->findChild<QWidget*>("cboStaerkeRahmen"))),
                 text(TextKey::BorderWidthColon) + " " + text(TextKey::Unit));
        QCOMPARE(LabelledBy(QAccessible::queryAccessibleInterface(window->findChild<QWidget*>("cboMailFormat"))),
                 StripAccelerators(mqtest::LangText(language.toUtf8().constData(), TextKey::MailFormat)));
        // Every dialog the window opens, as it opens it.
        const auto run = [&](const std::function<void()>& command) {
            box.fake->dialogs.push_back(Walk(unnamed));
            command();
        };
        run([&] { window->findChild<QAction*>("actNew")->trigger(); });
        for (const FieldKindInfo& kind : FieldKinds())
            if (!kind.inList) run([&] { window->AddField(kind.kind); });
        for (const char* action : {"actExtSettings", "actProperties", "actProgramSettings", "actFormMailers",
                                   "actTemplates", "actInfo"})
            run([&] { window->findChild<QAction*>(action)->trigger(); });
        // The dialogs that other dialogs open, made as they make them.
        std::vector<std::unique_ptr<QDialog>> dialogs;
        dialogs.push_back(std::make_unique<FormMailerLinkDialog>(window.get()));
        dialogs.push_back(std::make_unique<OptionEditor>("a|x#b", true, window.get()));
        dialogs.push_back(std::make_unique<ReceiverWrittenDialog>("/tmp/fm", QStringList{"note"},
                                                                  "https://www.firma.de/fm/formmail.php",
                                                                  [](const QString&) { return QStringList(); },
                                                                  window.get()));
        dialogs.push_back(std::make_unique<ErrorDialog>(window.get()));
        dialogs.push_back(std::make_unique<FolderDialog>(window.get(), "Ordner", box.WorkFile("")));
        dialogs.push_back(std::make_unique<LanguageSelectionDialog>(window.get()));
        for (const auto& dialog : dialogs) {
            SetLanguage(dialog.get());
            Walk(unnamed)(*dialog);
        }
        for (const QString& name : unnamed) qWarning("unnamed: %s", qPrintable(name));
        QVERIFY2(unnamed.isEmpty(), qPrintable(QString::number(unnamed.size()) + " inputs without a name"));
        QVERIFY(box.fake->dialogs.empty());  // every command ran its dialog
        QVERIFY(box.fake->shown.empty());
    }
};

MQ_UI_TEST(AccessibilityTest)
}  // namespace accessibility_test
#include "accessibility_test.moc"
