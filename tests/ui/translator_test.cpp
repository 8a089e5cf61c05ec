// SPDX-License-Identifier: GPL-3.0-or-later
// Translating windows by their controls' language keys.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include "ui_test_main.h"
#include "test_paths.h"
#include "ui/translator.h"

namespace translator_test {

using namespace mq;
using namespace mq::ui;

// Qt Test class whose slots each build a window, tag its controls with language keys, run
// Translate and compare the resulting texts with the language table's entries.
class TranslatorTest : public QObject {
    Q_OBJECT

    Translator German() const { return Translator(LanguageTable::LoadFile(MQ_RESOURCE_DIR "/lang.ini"), "Deutsch"); }
    // Each call reloads lang.ini from the resource folder, so every returned Translator is built
    // from a fresh table; the second argument is the table's language name.
    Translator English() const { return Translator(LanguageTable::LoadFile(MQ_RESOURCE_DIR "/lang.ini"), "English"); }

private slots:
    // The window's own tag counts: the window is tagged Error, so its title becomes "Error". An
    // untagged label keeps its text. A label whose key is absent from the table reads "error",
    // while a line edit with an absent key reads "Text-Error!" instead.
    void missingKeysReadAsErrorAndTagZeroIsLeftAlone() {
        QWidget window;
        SetTag(&window, TextKey::Error);
        auto* kept = new QLabel("eingebaut", &window);
        auto* missing = new QLabel("x", &window);
        SetTag(missing, static_cast<TextKey>(99999));  // keys the table lacks
        auto* edit = new QLineEdit("Inhalt", &window);
        SetTag(edit, static_cast<TextKey>(99998));
        English().Translate(&window);
        QCOMPARE(window.windowTitle(), QString("Error"));
        QCOMPARE(kept->text(), QString("eingebaut"));
        QCOMPARE(missing->text(), QString("error"));
        QCOMPARE(edit->text(), QString("Text-Error!"));
    }

    // A label attached to an edit is translated by the label's own tag. If that tag is 0, the
    // missing key "0" gives "error" rather than leaving the text alone.
    void anAttachedLabelFollowsItsOwnKeyEvenZero() {
        QWidget window;
        auto* label = new QLabel("Empf\xC3\xA4nger 1:", &window);
        SetTag(label, TextKey::Recipient1);
        auto* edit = new QLineEdit("a@example.com", &window);
        AttachLabel(edit, label);
        auto* zeroLabel = new QLabel("kept?", &window);
        auto* other = new QLineEdit("b", &window);
        AttachLabel(other, zeroLabel);
        English().Translate(&window);
        QVERIFY(label->text() != QString("Empf\xC3\xA4nger 1:"));
        QCOMPARE(edit->text(), QString("a@example.com"));  // the edit's own tag is 0: its text stays
        QCOMPARE(zeroLabel->text(), QString("error"));     // key "0" is not in the table
    }

    // Only the first key is set on the list, yet item 1 takes BootstrapForm's text. The current
    // index must survive the items being rewritten.
    void translatedListsKeepTheirSelection() {
        QWidget window;
        auto* formType = new QComboBox(&window);
        formType->addItems({"Standard-Formular", "Bootstrap-Formular"});
        formType->setCurrentIndex(1);
        SetTag(formType, TextKey::StandardForm);
        auto* untranslated = new QComboBox(&window);
        untranslated->addItems({"html", "plain"});
        // MailFormat is tagged here too, but its items are expected to stay unchanged, so not
        // every tagged list gets its items translated.
        SetTag(untranslated, TextKey::MailFormat);
        English().Translate(&window);
        QCOMPARE(formType->currentIndex(), 1);
        QCOMPARE(formType->itemText(0), English().Text(TextKey::StandardForm));
        QCOMPARE(formType->itemText(1), English().Text(TextKey::BootstrapForm));
        QCOMPARE(untranslated->itemText(0), QString("html"));
    }

    // Both views carry the same column keys; only the view with its own tag (MenuFile here) gets
    // translated headers.
    void listViewColumnsOnlyWhenTheViewItselfHasAKey() {
        QWidget window;
        auto* tagged = new QTreeWidget(&window);
        tagged->setHeaderLabels({"Name", "Beschriftung"});
        SetColumnTags(tagged, {TextKey::Name, TextKey::Label});
        SetTag(tagged, TextKey::MenuFile);
        auto* untagged = new QTreeWidget(&window);
        untagged->setHeaderLabels({"Name", "Beschriftung"});
        SetColumnTags(untagged, {TextKey::Name, TextKey::Label});
        English().Translate(&window);
        // Header texts are compared after StripAccelerators, so any "&" marker in the key's text
        // does not appear in a column title.
        QCOMPARE(tagged->headerItem()->text(0), StripAccelerators(English().Text(TextKey::Name)));
        QCOMPARE(untagged->headerItem()->text(1), QString("Beschriftung"));
    }

    void menusActionsTabsGroupsAndButtons() {
        QMainWindow window;
        auto* menu = window.menuBar()->addMenu("&Datei");
        SetTag(menu, TextKey::MenuFile);
        auto* action = menu->addAction("Neu");
        SetTag(action, TextKey::New);
        auto* tabs = new QTabWidget(&window);
        window.setCentralWidget(tabs);
        auto* page = new QWidget;
        tabs->addTab(page, "Felder");
        // The tab label is taken from the tag on the page widget, not on the QTabWidget.
        SetTag(page, TextKey::PageFields);
        auto* group = new QGroupBox("Spamschutz", page);
        SetTag(group, TextKey::SpamProtection);
        auto* box = new QCheckBox("Captcha", group);
        SetTag(box, TextKey::EnableCaptcha);
        auto* button = new QPushButton("OK", page);
        SetTag(button, TextKey::Ok);
        // One translator is kept so that expected texts and the translation come from the same
        // loaded table.
        const Translator en = English();
        en.Translate(&window);
        QCOMPARE(menu->title(), en.Text(TextKey::MenuFile));
        QCOMPARE(action->text(), en.Text(TextKey::New));
        QCOMPARE(tabs->tabText(0), en.Text(TextKey::PageFields));
        QCOMPARE(group->title(), en.Text(TextKey::SpamProtection));
        QCOMPARE(box->text(), en.Text(TextKey::EnableCaptcha));
        QCOMPARE(button->text(), en.Text(TextKey::Ok));
        // Translating the same window again with German shows that an already translated window
        // can be switched back to another language.
        German().Translate(&window);
        QCOMPARE(tabs->tabText(0), QString("Felder"));
    }
};

// Registers TranslatorTest with the shared ui_tests program under its class name, in place of
// QTEST_MAIN.
MQ_UI_TEST(TranslatorTest)
}  // namespace translator_test
#include "translator_test.moc"
