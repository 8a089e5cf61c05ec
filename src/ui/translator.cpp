// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/translator.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTranslator>
#include <QTreeWidget>

#include "settings/program_settings.h"

namespace mq::ui {

namespace {

// Property on a tree view holding a list of key numbers, one for each header column in column
// order; TranslateObject reads it back.
constexpr const char* kColumnTagsProperty = "columnTags";
// Property on a line edit holding its attached label as a QObject*, so translating the edit can
// also retranslate that label.
constexpr const char* kAttachedLabelProperty = "attachedLabel";
// Property holding the key numbers NameControl stores; NameInputs joins their texts into the
// control's accessible name.
constexpr const char* kNameKeysProperty = "nameKeys";
// Marks the hidden label that names a drop-down list for screen readers.
constexpr const char* kNameLabelProperty = "namesControl";

// Drop-down lists whose items are translated, by the list's key.
struct TranslatedList {
    // Compared by number with a combo box's tag to pick the list of item keys.
    TextKey key;
    // Item keys in item order: the i-th key gives the text of item i.
    std::initializer_list<std::string> itemKeys;
};
// The StandardForm entry uses the text keys of StandardForm and BootstrapForm as its item keys.
const TranslatedList kTranslatedLists[] = {
    {TextKey::CheckFor, {"cboCheckType0", "cboCheckType1", "cboCheckType2", "cboCheckType3"}},
    {TextKey::PurposeColon,
     {"cboPurpose0", "cboPurpose1", "cboPurpose2", "cboPurpose3", "cboPurpose4", "cboPurpose5", "cboPurpose6",
      "cboPurpose7", "cboPurpose8", "cboPurpose9", "cboPurpose10"}},
    {TextKey::TableAlignmentList, {"cboTabAusrichtung0", "cboTabAusrichtung1", "cboTabAusrichtung2"}},
    {TextKey::StandardForm, {KeyText(TextKey::StandardForm), KeyText(TextKey::BootstrapForm)}},
    {TextKey::FieldSize, {"ComboFormFieldSize0", "ComboFormFieldSize1", "ComboFormFieldSize2"}},
};

// Passes the byte count explicitly, so the whole string is decoded as UTF-8 without relying on a
// terminator.
QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// Stores the key's number, so Tag can read it back as a plain int.
void SetTag(QObject* object, TextKey key) { object->setProperty(kTagProperty, KeyNumber(key)); }

// Without the property the QVariant is invalid, and toInt gives 0, which means not translated.
int Tag(const QObject* object) { return object->property(kTagProperty).toInt(); }

// TranslateObject returns early on tag 0, so these column keys only take effect on a view that has
// its own non-zero tag.
void SetColumnTags(QTreeWidget* view, const QList<TextKey>& keys) {
    QVariantList list;
    for (TextKey key : keys) list << KeyNumber(key);
    view->setProperty(kColumnTagsProperty, list);
}

// The buddy link lets NameInputs name the edit from this label. The property lets TranslateObject
// set the label's text when it reaches the edit, even when the edit itself has no tag.
void AttachLabel(QLineEdit* edit, QLabel* label) {
    label->setBuddy(edit);
    edit->setProperty(kAttachedLabelProperty, QVariant::fromValue(static_cast<QObject*>(label)));
}

// The keys are stored as numbers so that a QVariantList can hold them.
void NameControl(QWidget* control, std::initializer_list<TextKey> keys) {
    QVariantList numbers;
    for (TextKey key : keys) numbers << KeyNumber(key);
    control->setProperty(kNameKeysProperty, numbers);
}

// A control without the property gives an empty list, which NameInputs treats as nothing to name.
QList<int> NameKeys(const QWidget* control) {
    QList<int> keys;
    for (const QVariant& key : control->property(kNameKeysProperty).toList()) keys << key.toInt();
    return keys;
}

// Example: "&Name: " loses its accelerator to become "Name: ", is trimmed to "Name:", and then
// loses the colon to give "Name".
QString CaptionAsName(const QString& caption) {
    QString name = StripAccelerators(caption).trimmed();
    if (name.endsWith(':')) name = name.chopped(1).trimmed();
    return name;
}

namespace {

// Names `control` for screen readers. A drop-down list is named by a label beside it
// (on Linux its own name is its value): a hidden one, unless a label there names it.
void GiveName(QWidget* control, const QString& name) {
    // The name is always set first; for anything other than a combo box that has a parent, nothing
    // more happens.
    control->setAccessibleName(name);
    auto* list = qobject_cast<QComboBox*>(control);
    QWidget* parent = control->parentWidget();
    if (!list || !parent) return;
    QLabel* naming = nullptr;
    // Only direct children of the parent are searched, so a buddy label placed elsewhere in the
    // window is not found here.
    for (QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->buddy() != control) continue;
        if (!label->property(kNameLabelProperty).toBool()) return;  // a visible label names it already
        naming = label;
    }
    // The hidden label is created once; on later calls the loop finds it again by its marker
    // property and only updates its text.
    if (!naming) {
        naming = new QLabel(parent);
        naming->setObjectName("lblNameOf" + control->objectName());
        naming->setProperty(kNameLabelProperty, true);
        naming->setBuddy(control);
        naming->hide();
    }
    naming->setText(name);
}

}  // namespace

// A single '&' is dropped and "&&" becomes one '&'; a trailing lone '&' is dropped too. Example:
// "Save && &Quit" becomes "Save & Quit".
QString StripAccelerators(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

// Loads lang.ini afresh from the application folder on each call, so every Translator built here
// carries its own copy of the table.
Translator Translator::Current() {
    ProgramSettings& settings = ProgramSettings::GetInstance();
    return Translator(LanguageTable::LoadFile(settings.Platform().GetApplicationFolder("lang.ini")),
                      settings.Read(mq::kLanguage));
}

QString Translator::Text(TextKey key, const std::string& missing) const { return Text(KeyText(key), missing); }

// The tag is looked up as its decimal string: tag 42 reads key "42".
QString Translator::Text(int tag, const std::string& missing) const { return Text(std::to_string(tag), missing); }

QString Translator::Text(const std::string& key, const std::string& missing) const {
    return FromUtf8(table_.Text(language_, key, missing));
}

void Translator::Translate(QWidget* window) const {
    // Only a top-level window with a tag gets a title. Accelerator marks are stripped because a
    // title shows them literally.
    if (window->isWindow() && Tag(window) != 0) window->setWindowTitle(StripAccelerators(Text(Tag(window))));
    // Texts are set before names, because NameInputs reads the label texts that were just
    // translated.
    TranslateChildren(window);
    NameInputs(window);
}

void Translator::NameInputs(QWidget* window) const {
    // A label names the control it is the buddy of; a composite control (a colour entry)
    // hands its name on to the part that takes the focus.
    for (QLabel* label : window->findChildren<QLabel*>()) {
        QWidget* buddy = label->buddy();
        // Skips labels without a buddy, the hidden naming labels that GiveName made (they would
        // rename their own list with old text), and buddies that belong to another window.
        if (!buddy || label->property(kNameLabelProperty).toBool() || buddy->window() != window->window()) continue;
        GiveName(buddy->focusProxy() ? buddy->focusProxy() : buddy, CaptionAsName(label->text()));
    }
    // Named keys come after, so they win over a label that merely stands beside.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const QList<int> keys = NameKeys(control);
        // The window() comparison leaves out controls that sit inside a separate window parented
        // here.
        if (keys.isEmpty() || control->window() != window->window()) continue;
        QStringList parts;
        // Example: key texts "&Width:" and "px" give the name "Width px".
        for (int key : keys) parts << CaptionAsName(Text(key));
        GiveName(control, parts.join(' '));
    }
}

void Translator::TranslateChildren(QObject* parent) const {
    // Children in creation order; whatever a child holds is translated right after it.
    // A dialog parented to the window is a window of its own and translates itself when shown.
    for (QObject* child : parent->children()) {
        // Skipping a dialog also skips its whole subtree.
        if (qobject_cast<QDialog*>(child)) continue;
        TranslateObject(child);
        TranslateChildren(child);
    }
}

void Translator::TranslateObject(QObject* object) const {
    // This runs before the tag check, so an untagged edit still updates its attached label.
    if (auto* edit = qobject_cast<QLineEdit*>(object)) {
        if (auto* label = qobject_cast<QLabel*>(edit->property(kAttachedLabelProperty).value<QObject*>()))
            label->setText(Text(Tag(label)));
    }
    const int tag = Tag(object);
    if (tag == 0) return;

    if (auto* label = qobject_cast<QLabel*>(object)) {
        const QString text = Text(tag);
        // A label with a buddy keeps its accelerator mark, which moves focus to the buddy; without
        // a buddy the mark is removed.
        label->setText(label->buddy() ? text : StripAccelerators(text));
    } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
        button->setText(Text(tag));
    } else if (auto* action = qobject_cast<QAction*>(object)) {
        action->setText(Text(tag));
    } else if (auto* menu = qobject_cast<QMenu*>(object)) {
        menu->setTitle(Text(tag));
    } else if (auto* group = qobject_cast<QGroupBox*>(object)) {
        group->setTitle(Text(tag));
    } else if (auto* lineEdit = qobject_cast<QLineEdit*>(object)) {
        // A line edit falls back to "Text-Error!" rather than the default "error".
        lineEdit->setText(Text(tag, "Text-Error!"));
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(object)) {
        plain->setPlainText(Text(tag));
    } else if (auto* rich = qobject_cast<QTextEdit*>(object)) {
        rich->setPlainText(Text(tag));
    } else if (auto* view = qobject_cast<QTreeWidget*>(object)) {
        const QVariantList tags = view->property(kColumnTagsProperty).toList();
        // The loop is bounded by both the tag list and the column count, so extra tags or extra
        // columns are left as they are.
        for (int i = 0; i < tags.size() && i < view->columnCount(); ++i)
            view->headerItem()->setText(i, StripAccelerators(Text(tags[i].toInt())));
    } else if (auto* combo = qobject_cast<QComboBox*>(object)) {
        for (const TranslatedList& list : kTranslatedLists) {
            if (KeyNumber(list.key) != tag) continue;
            // The current index is saved and restored around the item rewrites.
            const int selected = combo->currentIndex();
            int i = 0;
            for (const std::string& key : list.itemKeys) {
                // Items beyond the combo's count are skipped, and items without a key keep their
                // existing text.
                if (i < combo->count()) combo->setItemText(i, Text(key));
                ++i;
            }
            combo->setCurrentIndex(selected);
        }
    } else if (auto* page = qobject_cast<QWidget*>(object)) {
        // A tab sheet: its caption is the tab's text.
        if (auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget())) {
            // A tab page sits in a QStackedWidget inside its QTabWidget, so the tab is found two
            // parents up.
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
                const int index = tabs->indexOf(page);
                // indexOf gives -1 for a widget that is not a tab of this widget; such a widget is
                // left alone.
                if (index >= 0) tabs->setTabText(index, Text(tag));
            }
        }
    }
}

QString LanguageText(const std::string& key) {
    ProgramSettings& settings = ProgramSettings::GetInstance();
    // Unlike Translator, this reads through ReadLanguageIniFile with the settings' reporter on
    // every call.
    return FromUtf8(ReadLanguageIniFile(settings.Platform(), settings.GetReporter(), settings.Read(mq::kLanguage), key));
}

QString LanguageText(TextKey key) { return LanguageText(KeyText(key)); }

void SetLanguage(QWidget* window) { Translator::Current().Translate(window); }

void SetLanguage() {
    const Translator translator = Translator::Current();
    // One table load serves all top-level windows.
    for (QWidget* window : QApplication::topLevelWidgets()) translator.Translate(window);
}

// Built from the short language code in the settings, not from the system locale.
QLocale InterfaceLocale() { return QLocale(QString::fromStdString(ProgramSettings::GetInstance().LanguageShort())); }

void SetToolkitLanguage(QApplication& app) {
    // The static pointer survives between calls, so a language change replaces the earlier
    // catalogue instead of adding a second one.
    static QTranslator* installed = nullptr;
    if (installed) {
        app.removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    const QString code = QString::fromStdString(ProgramSettings::GetInstance().LanguageShort());
    // The translator is parented to app, and it is deleted explicitly whenever it is replaced or
    // fails to load.
    auto* translator = new QTranslator(&app);
    // A missing catalogue keeps Qt's built-in texts; nothing to report.
    if (translator->load("qtbase_" + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app.installTranslator(translator);
        installed = translator;
    } else {
        delete translator;
    }
}

}  // namespace mq::ui
