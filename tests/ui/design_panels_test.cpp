// SPDX-License-Identifier: GPL-3.0-or-later
// The design panels of the "CSS" tab: every control writes through to its document setting, a
// refresh shows the document, check boxes hide and show their controls, the column timer, and the
// translation of the captions.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <variant>

#include "ui_test_main.h"
#include "ui_test_support.h"
#include "fake_ui_services.h"
#include "model/document.h"
#include "test_paths.h"
#include "ui/color_selection.h"
#include "ui/design_panels.h"
#include "ui/number_edit.h"
#include "ui/qt_ui_services.h"
#include "ui/setting_binder.h"
#include "ui/translator.h"
#include "ui_test_support.h"

namespace design_panels_test {

using namespace mq;
using namespace mq::ui;
using mqtest::Arrange;

namespace {

using TextMember = std::string Document::*;
using Member = std::variant<TextMember, bool Document::*, int Document::*>;

// One control of a panel and the document setting it edits.
struct Binding {
    // objectName of the control, found with findChild on the panel.
    const char* control;
    // Pointer to the Document member the control is bound to; the variant alternative decides how
    // Held renders it and how Store writes it.
    Member setting;
};

// Controls of StandardDesignPanel with their settings, in the order the write-through test edits
// them; a row's position is the n handed to SampleValue, so each row gets its own value.
const Binding kStandard[] = {
    {"cboFontHeader", &Document::headerFont},
    {"edtSizeHeader", &Document::headerFontSize},
    {"cboFontForm", &Document::formFont},
    {"edtSizeForm", &Document::formFontSize},
    {"edtBGPicture", &Document::backgroundPicture},
    {"edtHGColor", &Document::backgroundColor},
    {"edtHeaderColor", &Document::headerColor},
    {"edtTextColor", &Document::textColor},
    {"edtTabColor", &Document::tableColor},
    {"cboStandardButton", &Document::standardButtons},
    {"edtHintergrundButton", &Document::buttonBackground},
    {"edtFarbeButton", &Document::buttonColor},
    {"cboRahmenButton", &Document::buttonBorderStyle},
    {"edtStaerkeButton", &Document::buttonBorderWidth},
    {"cboStaerkeRahmen", &Document::buttonBorderUnit},
    {"cboStandardFeld", &Document::standardFields},
    {"edtHGFormField", &Document::fieldBackground},
    {"edtColorFormField", &Document::fieldBorderColor},
    {"edtRahmenFormField", &Document::fieldBorderStyle},
    {"edtStaerkeFormField", &Document::fieldBorderWidth},
    {"cboRahmenFormField", &Document::fieldBorderUnit},
    {"cboFontFormField", &Document::fieldFont},
    {"edtSizeFormField", &Document::fieldFontSize},
    {"cboSchriftFormEinheit", &Document::fieldFontUnit},
    {"edtFontColorFormField", &Document::fieldTextColor},
};

// The same for BootstrapDesignPanel; several control names repeat from the standard table but
// point at the separate bootstrap members, so the two panels never share a setting.
const Binding kBootstrap[] = {
    {"cboFontHeader", &Document::bootstrapHeaderFont},
    {"edtSizeHeader", &Document::bootstrapHeaderFontSize},
    {"cboFontForm", &Document::bootstrapFormFont},
    {"edtSizeForm", &Document::bootstrapFormFontSize},
    {"SpinBoxLeftColumn", &Document::bootstrapLabelColumns},
    {"ComboFormFieldSize", &Document::bootstrapFieldSize},
    {"edtHGColor", &Document::bootstrapBackgroundColor},
    {"edtHeaderColor", &Document::bootstrapHeaderColor},
    {"edtTextColor", &Document::bootstrapTextColor},
    {"BootstrapFormFieldBackground", &Document::bootstrapFieldBackground},
    {"CheckBoxSendButton", &Document::bootstrapSendButtonColors},
    {"SendButtonFontColorStandard", &Document::bootstrapSendButtonText},
    {"SendButtonBackgroundStandard", &Document::bootstrapSendButtonBackground},
    {"SendButtonFontMouseOver", &Document::bootstrapSendButtonHoverText},
    {"SendButtonBackgroundMouseOver", &Document::bootstrapSendButtonHoverBackground},
    {"CheckBoxResetButton", &Document::bootstrapResetButtonColors},
    {"ResetButtonFontColorStandard", &Document::bootstrapResetButtonText},
    {"ResetButtonBackgroundStandard", &Document::bootstrapResetButtonBackground},
    {"ResetButtonFontMouseOver", &Document::bootstrapResetButtonHoverText},
    {"ResetButtonBackgroundMouseOver", &Document::bootstrapResetButtonHoverBackground},
    {"CheckBoxPrintButton", &Document::bootstrapPrintButtonColors},
    {"PrintButtonFontColorStandard", &Document::bootstrapPrintButtonText},
    {"PrintButtonBackgroundStandard", &Document::bootstrapPrintButtonBackground},
    {"PrintButtonFontMouseOver", &Document::bootstrapPrintButtonHoverText},
    {"PrintButtonBackgroundMouseOver", &Document::bootstrapPrintButtonHoverBackground},
};

// A value for the n-th control that no other control of the table gets and that the control can hold.
QString SampleValue(QWidget* control, int n) {
    // Colour text built from n % 10, "A0B" and n + 10 padded to two digits: n = 3 gives "3A0B13".
    // Six hex digits fit the six-character edit, and for the 25 rows of either table n + 10 stays
    // two digits and differs per row.
    if (qobject_cast<ColorSelection*>(control)) return QString("%1A0B%2").arg(n % 10).arg(n + 10, 2, 10, QChar('0'));
    // Numbers cycle through minimum + 1 to minimum + 5, so they stay above the minimum; in a 1..99
    // field n = 7 gives 1 + 1 + 2 = 4.
    if (auto* number = qobject_cast<NumberEdit*>(control)) return QString::number(number->minimum() + 1 + n % 5);
    // An editable list takes free text that is none of its items.
    if (auto* list = qobject_cast<QComboBox*>(control); list && list->isEditable())
        return QString("Eigene Angabe %1").arg(n);
    // Any other line edit gets a path-like text; n keeps it different per row.
    if (qobject_cast<QLineEdit*>(control)) return QString("bilder/hintergrund%1.png").arg(n);
    // Check boxes and fixed lists get an empty string; EditByUser changes those without a sample
    // value.
    return {};
}

// What the control shows, as the document would hold it.
QString Shown(QWidget* control) {
    // ColorSelection is a composite widget, so its value is read through Text() and not through a
    // child edit.
    if (auto* colour = qobject_cast<ColorSelection*>(control)) return colour->Text();
    if (auto* number = qobject_cast<NumberEdit*>(control)) return number->Text();
    // A fixed list is held as its index, so it is shown as that number; an editable list as its
    // text.
    if (auto* list = qobject_cast<QComboBox*>(control)) return list->isEditable() ? list->currentText()
                                                                                  : QString::number(list->currentIndex());
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
    // "1"/"0" matches what Held gives for a bool setting.
    if (auto* box = qobject_cast<QCheckBox*>(control)) return box->isChecked() ? "1" : "0";
    // "?" matches no value Held can produce, so an unknown control type fails the comparison
    // instead of passing silently.
    return "?";
}

// Renders any bound member as the text Shown gives for its control: strings as they are, bools as
// "1" or "0", ints in decimal.
QString Held(const Document& document, const Member& setting) {
    if (auto* text = std::get_if<TextMember>(&setting)) return QString::fromStdString(document.*(*text));
    if (auto* check = std::get_if<bool Document::*>(&setting)) return document.*(*check) ? "1" : "0";
    return QString::number(document.*std::get<int Document::*>(setting));
}

// Types the value as a user would: select what is there and type over it.
void TypeInto(QWidget* control, const QString& value) {
    // Finds the QLineEdit that really takes the keystrokes for each kind of control.
    QLineEdit* edit = nullptr;
    if (auto* colour = qobject_cast<ColorSelection*>(control)) edit = colour->ColorText();
    else if (auto* list = qobject_cast<QComboBox*>(control)) edit = list->lineEdit();
    else if (auto* line = qobject_cast<QLineEdit*>(control)) edit = line;
    else edit = control->findChild<QLineEdit*>();  // the spin field's own edit
    // On failure QVERIFY only returns from this helper; callers check QTest::currentTestFailed to
    // stop.
    QVERIFY(edit);
    // Select-all and Backspace empty the field the way a user would, so each key sends its own
    // change; an empty value leaves the field empty.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, value);
}

// Changes the control by user input and returns the value the document should now hold.
QString EditByUser(QWidget* control, int n) {
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        // click() toggles the box through the same path as a mouse click, so the binding sees a
        // user change.
        box->click();
        return box->isChecked() ? "1" : "0";
    }
    if (auto* list = qobject_cast<QComboBox*>(control); list && !list->isEditable()) {
        // Moves to the next item and wraps after the last: with three items, index 2 becomes 0, so
        // the index changes whenever the list has two or more items.
        list->setCurrentIndex((list->currentIndex() + 1) % list->count());
        return QString::number(list->currentIndex());
    }
    // Everything else is typed, and the typed text is what the setting must then hold.
    const QString value = SampleValue(control, n);
    TypeInto(control, value);
    return value;
}

// Puts a value the control can show into the document.
void Store(Document& document, const Member& setting, QWidget* control, int n) {
    // Text settings take the sample of row n + 7, so stored values differ from those typed: a
    // colour at n = 0 was typed as "0A0B10" and is stored as "7A0B17". Bools flip, ints become 2,
    // an index the three-item field-size list can show.
    if (auto* text = std::get_if<TextMember>(&setting)) document.*(*text) = SampleValue(control, n + 7).toStdString();
    else if (auto* check = std::get_if<bool Document::*>(&setting)) document.*(*check) = !(document.*(*check));
    else document.*std::get<int Document::*>(setting) = 2;
}

// Looks a child up by name and logs its type and name when missing, so a null pointer in a later
// assertion comes with its cause.
template <class T>
T* Find(QWidget* panel, const char* name) {
    T* found = panel->findChild<T*>(name);
    if (!found) qWarning("no %s named %s", T::staticMetaObject.className(), name);
    return found;
}

// Every caption of a window: labels, buttons, groups and tab texts.
QStringList Captions(QWidget* window) {
    // Collects captions in findChildren order, which stays the same while no widget is added, so
    // two snapshots of one window compare entry by entry.
    QStringList texts;
    // The right column's number and the contrast warning are filled in, not translated; the
    // hidden labels that name a list for screen readers are never shown.
    for (auto* label : window->findChildren<QLabel*>())
        if (!label->objectName().startsWith("LabelRightColumn") && label->objectName() != "lblContrastWarning" &&
            !label->objectName().startsWith("lblNameOf"))
            texts << label->text();
    // Check box texts count as captions; their checked state is gathered separately by Values.
    for (auto* box : window->findChildren<QCheckBox*>()) texts << box->text();
    for (auto* group : window->findChildren<QGroupBox*>()) texts << group->title();
    // Page titles of every tab widget count as captions as well.
    for (auto* tabs : window->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
    return texts;
}

// Every value the controls show, in a fixed order.
QStringList Values(QWidget* window) {
    // Grouped by control type, not by layout position; calling it twice on the same window lists
    // entries in the same order.
    QStringList values;
    for (auto* colour : window->findChildren<ColorSelection*>()) values << colour->Text();
    for (auto* number : window->findChildren<NumberEdit*>()) values << number->Text();
    // currentText also covers fixed lists, so translating their items changes this entry even when
    // the index stays.
    for (auto* list : window->findChildren<QComboBox*>()) values << list->currentText();
    for (auto* box : window->findChildren<QCheckBox*>()) values << (box->isChecked() ? "1" : "0");
    return values;
}

// Loads the language table from the resource folder on each call and selects one language by name.
Translator TranslatorFor(const char* language) {
    return Translator(LanguageTable::LoadFile(MQ_RESOURCE_DIR "/lang.ini"), language);
}

}  // namespace

class DesignPanelsTest : public QObject {
    Q_OBJECT

    template <class Panel, size_t N>
    void CheckWriteThroughAndRefresh(const Binding (&table)[N]) {
        // A fresh editor and binder per panel type, starting from a default Document.
        DocumentEditor editor;
        const Document& document = editor.Doc();
        SettingBinder binder(editor);
        Panel panel(binder);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));

        // Building the panel shows the document and writes nothing.
        const Document fresh;
        // A default-constructed Document is the reference: each control must show its value, and
        // the editor's document must still equal it, because building the panel may not write.
        for (const Binding& b : table) {
            QWidget* control = Find<QWidget>(&panel, b.control);
            QVERIFY2(control, b.control);
            QCOMPARE(Shown(control), Held(fresh, b.setting));
            QCOMPARE(Held(document, b.setting), Held(fresh, b.setting));
        }

        // Every edit reaches its setting at once.
        int n = 0;
        // n numbers the rows so each control gets its own sample; expected is what the control
        // holds after the user edit.
        for (const Binding& b : table) {
            QWidget* control = Find<QWidget>(&panel, b.control);
            const QString expected = EditByUser(control, n++);
            // Stops at the first failure raised inside a helper, since QVERIFY there only left the
            // helper.
            if (QTest::currentTestFailed()) return;
            // QVERIFY2 rather than QCOMPARE so the message names the control and both values.
            QVERIFY2(Held(document, b.setting) == expected,
                     qPrintable(QString("%1: document holds \"%2\", expected \"%3\"")
                                    .arg(b.control, Held(document, b.setting), expected)));
        }

        // A refresh shows the document in every control and changes nothing in it.
        n = 0;
        // Arrange writes the document directly, bypassing the controls, so they are stale until
        // RefreshAll; n restarts at 0 so Store's n + 7 picks values other than those typed.
        Arrange(editor, [&](Document& d) {
            for (const Binding& b : table) Store(d, b.setting, Find<QWidget>(&panel, b.control), n++);
        });
        // A snapshot of every setting before the refresh; an equal one after it shows that filling
        // the controls sent nothing back through their change signals.
        QStringList before;
        for (const Binding& b : table) before << Held(document, b.setting);
        binder.RefreshAll();
        QStringList after;
        for (const Binding& b : table) {
            QWidget* control = Find<QWidget>(&panel, b.control);
            QVERIFY2(Shown(control) == Held(document, b.setting), b.control);
            after << Held(document, b.setting);
        }
        QCOMPARE(after, before);
    }

    // A missing part counts as hidden; isHidden reads only the widget's own flag, so a part inside
    // a hidden parent is not reported as hidden.
    static bool Hidden(QWidget* panel, const char* name) {
        QWidget* part = panel->findChild<QWidget*>(name);
        return !part || part->isHidden();
    }

private slots:
    // One fake UI services object for the whole class, installed before the first test and
    // replaced by the Qt services after the last.
    void initTestCase() { SetUiServices(std::make_unique<mqtest::FakeUiServices>()); }
    void cleanupTestCase() { SetUiServices(std::make_unique<QtUiServices>()); }

    void standardPanelWritesThroughAndShowsTheDocument() {
        CheckWriteThroughAndRefresh<StandardDesignPanel>(kStandard);
    }
    void bootstrapPanelWritesThroughAndShowsTheDocument() {
        CheckWriteThroughAndRefresh<BootstrapDesignPanel>(kBootstrap);
    }

    // Checks names, fixed item lists and number ranges, none of which depend on the document.
    void panelsCarryTheirNamesAndFixedItems() {
        DocumentEditor editor;
        SettingBinder binder(editor);
        StandardDesignPanel standard(binder);
        BootstrapDesignPanel bootstrap(binder);
        QCOMPARE(standard.objectName(), QString("StandardDesignPanel"));
        QCOMPARE(bootstrap.objectName(), QString("BootstrapDesignPanel"));

        const QStringList fonts = {"Arial,Helvetica,Geneva", "Verdana,Arial,Geneva", "Comic Sans MS,Sans Serif,Geneva",
                                   "Times New Roman,Serif", "Trebuchet MS,Verdana,Geneva"};
        const QStringList borders = {"dotted", "dashed", "solid", "groove", "double", "ridge", "inset", "outset"};
        const QStringList units = {"px", "pc", "in", "cm", "mm", "em", "ex"};
        const auto items = [](QComboBox* list) {
            QStringList texts;
            for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
            return texts;
        };
        // Pairs each editable list with its expected items; two border-style lists share the same
        // items even though one of them has an edt prefix.
        const std::pair<const char*, const QStringList*> lists[] = {
            {"cboFontHeader", &fonts},      {"cboFontForm", &fonts},           {"cboFontFormField", &fonts},
            {"cboRahmenButton", &borders},  {"edtRahmenFormField", &borders},  {"cboStaerkeRahmen", &units},
            {"cboRahmenFormField", &units}, {"cboSchriftFormEinheit", &units},
        };
        for (const auto& [name, expected] : lists) {
            auto* list = Find<QComboBox>(&standard, name);
            QVERIFY2(list && list->isEditable(), name);
            QCOMPARE(items(list), *expected);
        }
        for (const char* name : {"cboFontHeader", "cboFontForm"}) QCOMPARE(items(Find<QComboBox>(&bootstrap, name)), fonts);

        auto* size = Find<QComboBox>(&bootstrap, "ComboFormFieldSize");
        QVERIFY(size && !size->isEditable());
        QCOMPARE(items(size), QStringList({"Standard", "Klein", "Groß"}));
        // The fixed field-size list carries the number of the FieldSize text key as its tag.
        QCOMPARE(Tag(size), KeyNumber(TextKey::FieldSize));

        // Each entry names a panel, a NumberEdit in it, and the minimum and maximum that edit must
        // have.
        const std::pair<QWidget*, std::pair<const char*, std::pair<int, int>>> ranges[] = {
            {&standard, {"edtSizeHeader", {1, 99}}},     {&standard, {"edtSizeForm", {1, 99}}},
            {&standard, {"edtStaerkeButton", {1, 99}}},  {&standard, {"edtStaerkeFormField", {1, 99}}},
            {&standard, {"edtSizeFormField", {1, 99}}},  {&bootstrap, {"edtSizeHeader", {1, 99}}},
            {&bootstrap, {"edtSizeForm", {1, 99}}},      {&bootstrap, {"SpinBoxLeftColumn", {2, 10}}},
        };
        for (const auto& [panel, spec] : ranges) {
            auto* number = Find<NumberEdit>(panel, spec.first);
            QVERIFY2(number, spec.first);
            QCOMPARE(number->minimum(), spec.second.first);
            QCOMPARE(number->maximum(), spec.second.second);
        }
        // Every colour entry of the standard panel takes at most six characters.
        for (auto* colour : standard.findChildren<ColorSelection*>()) QCOMPARE(colour->ColorText()->maxLength(), 6);
    }

    void aChosenBorderStyleCanBeRidge() {
        DocumentEditor editor;
        const Document& document = editor.Doc();
        SettingBinder binder(editor);
        StandardDesignPanel panel(binder);
        auto* buttons = Find<QComboBox>(&panel, "cboRahmenButton");
        // Choosing an item of an editable list stores the item's text, not its index, in the
        // string setting.
        buttons->setCurrentIndex(buttons->findText("ridge"));
        QCOMPARE(document.buttonBorderStyle, std::string("ridge"));
        auto* fields = Find<QComboBox>(&panel, "edtRahmenFormField");
        fields->setCurrentIndex(fields->findText("ridge"));
        QCOMPARE(document.fieldBorderStyle, std::string("ridge"));
    }

    void emptyNumbersStayEmpty() {
        DocumentEditor editor;
        const Document& document = editor.Doc();
        // An empty number setting: the edit shows nothing rather than its minimum, and building
        // the panel does not fill it in.
        Arrange(editor, [&](Document& d) { d.headerFontSize = ""; });
        SettingBinder binder(editor);
        StandardDesignPanel panel(binder);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto* header = Find<NumberEdit>(&panel, "edtSizeHeader");
        QCOMPARE(header->Text(), QString());
        QCOMPARE(document.headerFontSize, std::string());

        // Clearing a field by hand, then leaving it: still empty in the field and in the document.
        auto* form = Find<NumberEdit>(&panel, "edtSizeForm");
        // Focus first, so moving focus to header afterwards really leaves the field; neither that
        // nor Return may put a number into it.
        form->setFocus();
        TypeInto(form, "");
        QCOMPARE(document.formFontSize, std::string());
        QTest::keyClick(form, Qt::Key_Return);
        header->setFocus();
        QCOMPARE(form->Text(), QString());
        QCOMPARE(document.formFontSize, std::string());

        // A refresh of an empty value keeps it empty; one that holds a number shows it.
        Arrange(editor, [&](Document& d) {
            d.buttonBorderWidth = "";
            d.headerFontSize = "42";
        });
        // A refresh keeps the empty border width empty and shows the 42 in the header size.
        binder.RefreshAll();
        QCOMPARE(Find<NumberEdit>(&panel, "edtStaerkeButton")->Text(), QString());
        QCOMPARE(document.buttonBorderWidth, std::string());
        QCOMPARE(header->Text(), QString("42"));

        // A step out of an empty field brings a number back and stores it.
        form->stepBy(1);
        // A step from an empty field lands on 1, the next on 2, and each value is stored at once.
        QCOMPARE(form->Text(), QString("1"));
        QCOMPARE(document.formFontSize, std::string("1"));
        form->stepBy(1);
        QCOMPARE(document.formFontSize, std::string("2"));
    }

    // 150 lies above the 1..99 range; a refresh still shows it, and the document keeps it
    // unchanged.
    void aStoredValueOutsideTheRangeIsShownAndKept() {
        DocumentEditor editor;
        const Document& document = editor.Doc();
        Arrange(editor, [&](Document& d) { d.headerFontSize = "150"; });
        SettingBinder binder(editor);
        StandardDesignPanel panel(binder);
        binder.RefreshAll();
        QCOMPARE(Find<NumberEdit>(&panel, "edtSizeHeader")->Text(), QString("150"));
        QCOMPARE(document.headerFontSize, std::string("150"));
    }

    void standardCheckBoxesHideTheirControls() {
        DocumentEditor editor;
        const Document& document = editor.Doc();
        SettingBinder binder(editor);
        StandardDesignPanel panel(binder);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto* button = Find<QCheckBox>(&panel, "cboStandardButton");
        auto* field = Find<QCheckBox>(&panel, "cboStandardFeld");
        // In a default document both boxes are ticked, and a ticked box hides its design panel.
        QVERIFY(button->isChecked() && field->isChecked());
        QVERIFY(Hidden(&panel, "pButtonDesign"));
        QVERIFY(Hidden(&panel, "pCSSFormularfeld"));

        // Clicks at x = 5, on the box's indicator, to untick it as a user would.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2));
        QVERIFY(!button->isChecked());
        QVERIFY(!Hidden(&panel, "pButtonDesign"));
        QVERIFY(Hidden(&panel, "pCSSFormularfeld"));
        // A colour typed while the button panel is open.
        TypeInto(Find<QWidget>(&panel, "edtHintergrundButton"), "112233");

        // Ticking again hides the panel, yet the typed colour stays in the document and in the
        // control.
        button->click();
        QVERIFY(Hidden(&panel, "pButtonDesign"));
        QCOMPARE(document.standardButtons, true);
        QCOMPARE(document.buttonBackground, std::string("112233"));  // hidden values stay
        QCOMPARE(Find<ColorSelection>(&panel, "edtHintergrundButton")->Text(), QString("112233"));

        // A load that unticks the boxes shows the controls; one that ticks them hides them again.
        Arrange(editor, [&](Document& d) {
            d.standardButtons = false;
            d.standardFields = false;
        });
        binder.RefreshAll();
        QVERIFY(!Hidden(&panel, "pButtonDesign"));
        QVERIFY(!Hidden(&panel, "pCSSFormularfeld"));
        QVERIFY(Find<QWidget>(&panel, "cboFontFormField")->isVisible());  // the font group lies on the field panel
        Arrange(editor, [&](Document& d) { d.standardFields = true; });
        binder.RefreshAll();
        QVERIFY(Hidden(&panel, "pCSSFormularfeld"));
        // isVisible rather than Hidden, since the font list itself is not hidden, only the field
        // panel that holds it.
        QVERIFY(!Find<QWidget>(&panel, "cboFontFormField")->isVisible());
    }

    // Each row names a check box, the panel it governs, and one colour entry that must lie
    // directly on that panel.
    void bootstrapButtonPanelsFollowTheirBoxes_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("colour");
        QTest::newRow("send") << "CheckBoxSendButton" << "PanelSend" << "SendButtonBackgroundMouseOver";
        QTest::newRow("reset") << "CheckBoxResetButton" << "PanelReset" << "ResetButtonFontColorStandard";
        QTest::newRow("print") << "CheckBoxPrintButton" << "PanelPrint" << "PrintButtonBackgroundStandard";
    }
    void bootstrapButtonPanelsFollowTheirBoxes() {
        QFETCH(QString, box);
        QFETCH(QString, part);
        QFETCH(QString, colour);
        DocumentEditor editor;
        // All three boxes ticked, so all three colour panels start hidden.
        Arrange(editor, [&](Document& d) {
            d.bootstrapSendButtonColors = true;
            d.bootstrapResetButtonColors = true;
            d.bootstrapPrintButtonColors = true;
        });
        SettingBinder binder(editor);
        BootstrapDesignPanel panel(binder);
        const QByteArray partName = part.toLatin1();
        QVERIFY(Hidden(&panel, partName.constData()));
        // The colour's direct parent is the panel, so hiding the panel hides that colour.
        QVERIFY(panel.findChild<QWidget*>(colour)->parentWidget() == panel.findChild<QWidget*>(part));

        auto* check = panel.findChild<QCheckBox*>(box);
        QVERIFY(check);
        check->click();
        QVERIFY(!Hidden(&panel, partName.constData()));
        check->click();
        QVERIFY(Hidden(&panel, partName.constData()));

        // Loading a project whose box is unticked shows the colours; the other groups stay as they are.
        Arrange(editor, [&](Document& d) {
            // Only the row's own box is unticked by the load; after the refresh just its panel
            // shows and the other two stay hidden.
            d.bootstrapSendButtonColors = box != "CheckBoxSendButton";
            d.bootstrapResetButtonColors = box != "CheckBoxResetButton";
            d.bootstrapPrintButtonColors = box != "CheckBoxPrintButton";
        });
        binder.RefreshAll();
        for (const char* name : {"PanelSend", "PanelReset", "PanelPrint"})
            QCOMPARE(Hidden(&panel, name), part != name);
    }

    // The warning below the colours names each pair of text and background
    // that reads below 4.5:1, and each field border and focus ring below 3:1,
    // and says nothing of a pair the design does not use or whose colour is
    // not set.
    void theContrastWarningNamesThePairsThatReadBadly_data() {
        QTest::addColumn<bool>("bootstrap");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("standardLook");  // the box that must be unticked for the pair to count
        QTest::addColumn<QString>("expected");      // a part of the warning, or empty for none
        // 777777 on white is 4.48:1, just below 4.5:1, so the warning names it; 767676 at 4.54:1
        // passes.
        QTest::newRow("text on the table at 4.48:1") << false << "edtTextColor=777777" << "edtTabColor=FFFFFF" << ""
                                                     << "Farbe Text";
        QTest::newRow("text on the table at 4.54:1") << false << "edtTextColor=767676" << "edtTabColor=FFFFFF" << "" << "";
        QTest::newRow("heading on the table") << false << "edtHeaderColor=FFFF00" << "edtTabColor=FFFFFF" << ""
                                              << "Farbe \xC3\x9C" "berschrift";
        // An empty table colour makes the pair not count at all.
        QTest::newRow("table colour not set") << false << "edtTextColor=FFFFFF" << "edtTabColor=" << "" << "";
        // Button and field colours only count once their standard box is unticked.
        QTest::newRow("styled buttons") << false << "edtFarbeButton=FFFFFF" << "edtHintergrundButton=5CB85C"
                                        << "cboStandardButton" << "Einstellungen Button: Farbe";
        QTest::newRow("styled fields") << false << "edtFontColorFormField=999999" << "edtHGFormField=FFFFFF"
                                       << "cboStandardFeld" << "Schriftfarbe";
        QTest::newRow("Bootstrap text") << true << "edtTextColor=AAAAAA" << "edtHGColor=FFFFFF" << "" << "Farbe Text";
        QTest::newRow("Bootstrap send button") << true << "SendButtonFontColorStandard=FFFFFF"
                                               << "SendButtonBackgroundStandard=5CB85C" << "CheckBoxSendButton"
                                               << "Senden: Schriftfarbe Standard";
        QTest::newRow("Bootstrap reset button under the mouse") << true << "ResetButtonFontMouseOver=FFFFFF"
                                                                << "ResetButtonBackgroundMouseOver=D9534F"
                                                                << "CheckBoxResetButton" << "Hintergrundfarbe MouseOver";
        // A field border needs only 3:1 against the table; 9AA8B6 misses it and 949494 reaches it.
        QTest::newRow("field border on the table at 2.4:1") << false << "edtColorFormField=9AA8B6" << "edtTabColor=FFFFFF"
                                                           << "cboStandardFeld" << "Feldrahmen";
        QTest::newRow("field border on the table at 3.0:1") << false << "edtColorFormField=949494" << "edtTabColor=FFFFFF"
                                                           << "cboStandardFeld" << "";
        QTest::newRow("focus ring in a text colour at 2.9:1") << false << "edtTextColor=999999" << "edtTabColor=FFFFFF"
                                                             << "" << "Fokusrahmen";
        QTest::newRow("Bootstrap focus ring") << true << "edtTextColor=999999" << "edtHGColor=FFFFFF" << ""
                                              << "Fokusrahmen";
        // The fields' grey border on a grey page: the fields' own background shows their edge once it stands out.
        QTest::newRow("Bootstrap field border") << true << "BootstrapFormFieldBackground=8A8A8A" << "edtHGColor=8A8A8A"
                                                << "" << "Feldrahmen \u201E#767676";
    }
    void theContrastWarningNamesThePairsThatReadBadly() {
        QFETCH(bool, bootstrap);
        QFETCH(QString, text);
        QFETCH(QString, background);
        QFETCH(QString, standardLook);
        QFETCH(QString, expected);
        mqtest::DesignerSandbox box;  // the warning's text comes from the language table
        DocumentEditor editor;
        SettingBinder binder(editor);
        std::unique_ptr<QWidget> panel;
        if (bootstrap) panel = std::make_unique<BootstrapDesignPanel>(binder);
        else panel = std::make_unique<StandardDesignPanel>(binder);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        auto* warning = Find<QLabel>(panel.get(), "lblContrastWarning");
        QVERIFY(warning->isHidden());

        // Each pair is "objectName=hex"; the part after '=' may be empty, which clears that
        // colour.
        for (const QString& pair : {text, background}) {
            const QStringList parts = pair.split('=');
            Find<ColorSelection>(panel.get(), parts[0].toLatin1().constData())->SetText(parts[1]);
        }
        // For a pair that only counts in the design's own look, ticking its box must hide the
        // warning; unticking brings the pair back for the checks below.
        QCheckBox* box2 = standardLook.isEmpty() ? nullptr : Find<QCheckBox>(panel.get(), standardLook.toLatin1().constData());
        if (box2) {
            // In the library's or the browser's own look the pair does not count.
            box2->setChecked(true);
            QVERIFY(warning->isHidden());
            box2->setChecked(false);
        }
        if (expected.isEmpty()) {
            QVERIFY2(warning->isHidden(), qPrintable(warning->text()));
            return;
        }
        // The warning must name the pair and quote a ratio with one decimal, written with either
        // separator.
        QVERIFY(warning->isVisible());
        QVERIFY2(warning->text().contains(expected), qPrintable(warning->text()));
        QVERIFY2(warning->text().contains(QRegularExpression("\\d[.,]\\d:1")), qPrintable(warning->text()));
        // A readable colour ends the warning; nothing was refused on the way.
        Find<ColorSelection>(panel.get(), text.split('=')[0].toLatin1().constData())->SetText("000000");
        // Black text reads well on each background used here, so the warning must hide again.
        QVERIFY(warning->isHidden());
    }

    // A field's edge shows by its border or by a background of its own that
    // stands out from the table: either is enough.
    void theFieldsEdgeShowsByItsBorderOrItsOwnBackground() {
        mqtest::DesignerSandbox box;
        DocumentEditor editor;
        SettingBinder binder(editor);
        StandardDesignPanel panel(binder);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto* warning = Find<QLabel>(&panel, "lblContrastWarning");
        Find<QCheckBox>(&panel, "cboStandardFeld")->setChecked(false);  // the fields in the design's own look
        Find<ColorSelection>(&panel, "edtTabColor")->SetText("FFFFFF");
        // White border and white field background on a white table: the field's edge shows by
        // neither, so the warning appears.
        Find<ColorSelection>(&panel, "edtColorFormField")->SetText("FFFFFF");
        Find<ColorSelection>(&panel, "edtHGFormField")->SetText("FFFFFF");
        QVERIFY(warning->isVisible());
        Find<ColorSelection>(&panel, "edtHGFormField")->SetText("949494");  // 3.0:1 on white
        QVERIFY2(warning->isHidden(), qPrintable(warning->text()));
        Find<ColorSelection>(&panel, "edtHGFormField")->SetText("959595");  // 2.99:1
        QVERIFY(warning->isVisible());
    }

    // 777777 on white is 4.48:1; rounding would show 4.5 and look like a pass, so the ratio is cut
    // to 4.4.
    void theContrastWarningCutsTheRatioRatherThanRoundingItUp() {
        mqtest::DesignerSandbox box;
        DocumentEditor editor;
        SettingBinder binder(editor);
        StandardDesignPanel panel(binder);
        Find<ColorSelection>(&panel, "edtTabColor")->SetText("FFFFFF");
        Find<ColorSelection>(&panel, "edtTextColor")->SetText("777777");  // 4.48:1
        const QString shown = Find<QLabel>(&panel, "lblContrastWarning")->text();
        // Written as the interface language writes numbers, whatever the system's locale.
        QVERIFY2(shown.contains("4,4:1"), qPrintable(shown));
    }

    // The right column follows the left on a timer of a quarter second. The test
    // holds the timer's interval and then fires it itself, so that its answer does
    // not depend on how busy the machine is.
    void rightColumnFollowsTheLeftWithinAQuarterSecond() {
        DocumentEditor editor;
        const Document& document = editor.Doc();
        SettingBinder binder(editor);
        BootstrapDesignPanel panel(binder);
        auto* right = Find<QLabel>(&panel, "LabelRightColumnValue");
        auto* left = Find<NumberEdit>(&panel, "SpinBoxLeftColumn");
        auto* timer = Find<QTimer>(&panel, "TimerColumns");
        // A 250 ms interval, already running after construction.
        QCOMPARE(timer->interval(), 250);
        QVERIFY(timer->isActive());
        // Invoking the timeout signal directly runs its connected slot at once, as if the timer
        // had fired.
        const auto fire = [timer] { QVERIFY(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection)); };
        // Left and right add up to 12: the default right shows 10, left 4 gives 8, left 10 gives
        // 2.
        QCOMPARE(right->text(), QString("10"));

        // Typing reaches the setting at once, but the label only changes when the timer fires.
        TypeInto(left, "4");
        QCOMPARE(document.bootstrapLabelColumns, std::string("4"));
        fire();
        QCOMPARE(right->text(), QString("8"));

        Arrange(editor, [&](Document& d) { d.bootstrapLabelColumns = "10"; });
        binder.RefreshAll();
        fire();
        QCOMPARE(right->text(), QString("2"));

        // No whole number in the field: the label keeps its value.
        TypeInto(left, "");
        // An empty field leaves the label at its last value.
        fire();
        QCOMPARE(right->text(), QString("2"));
        // SetText puts a non-number straight into the field; the label still keeps 2.
        left->SetText("x");
        fire();
        QCOMPARE(right->text(), QString("2"));
    }

    void showFirstPageBringsTheFontPageToTheFront() {
        DocumentEditor editor;
        SettingBinder binder(editor);
        BootstrapDesignPanel panel(binder);
        auto* pages = panel.findChild<QTabWidget*>();
        QVERIFY(pages);
        QCOMPARE(pages->count(), 2);
        QCOMPARE(pages->tabText(0), QString("Schriftart / Design"));
        QCOMPARE(pages->tabText(1), QString("Buttons"));
        pages->setCurrentIndex(1);
        // ShowFirstPage switches back to page 0 from whichever page is current.
        panel.ShowFirstPage();
        QCOMPARE(pages->currentIndex(), 0);
    }

    void columnGroupCarriesItsNote() {
        DocumentEditor editor;
        SettingBinder binder(editor);
        BootstrapDesignPanel panel(binder);
        QStringList captions = Captions(&panel);
        // The grid note is one caption of the column group, together with the group's title and
        // the grid image.
        QVERIFY(captions.contains("* Das Bootstrap-Grid hat eine max., relative Breite von 12. Hier legen Sie die "
                                  "Aufteilung fest."));
        QVERIFY(captions.contains("Breitenverhältnis für Spalten"));
        QVERIFY(panel.findChild<QWidget*>("ImageGrid"));
    }

    // German is the built-in captions; the other languages replace every caption by a real text and
    // leave the document's values in the controls alone.
    void panelsTranslate_data() {
        QTest::addColumn<QString>("language");
        // The Deutsch row checks that translating to German leaves every caption as it was built.
        for (const char* language : {"Deutsch", "English", "Français", "Italiano"}) QTest::newRow(language) << language;
    }
    void panelsTranslate() {
        QFETCH(QString, language);
        DocumentEditor editor;
        const Document& document = editor.Doc();
        Arrange(editor, [&](Document& d) {
            d.backgroundColor = "ABCDEF";
            d.bootstrapFieldSize = 2;
        });
        SettingBinder binder(editor);
        StandardDesignPanel standard(binder);
        BootstrapDesignPanel bootstrap(binder);
        // The language name goes in as UTF-8, since "Français" has a non-ASCII character.
        const Translator translator = TranslatorFor(language.toUtf8().constData());
        for (QWidget* panel : std::initializer_list<QWidget*>{&standard, &bootstrap}) {
            const QStringList builtIn = Captions(panel);
            const QStringList values = Values(panel);
            translator.Translate(panel);
            const QStringList translated = Captions(panel);
            for (const QString& text : translated) {
                // An empty caption or the text "error" marks a caption the language table could
                // not fill.
                QVERIFY2(text != "error" && !text.isEmpty(), qPrintable(panel->objectName() + ": " + text));
            }
            if (language == "Deutsch") QCOMPARE(translated, builtIn);
            const QStringList after = Values(panel);
            // Bootstrap's field-size list is fixed, so its items are translated and its
            // currentText in Values changes; the standard panel's values must stay identical.
            if (panel == &bootstrap) {
                // Only the items of the field-size list change, and its selection stays.
                auto* size = Find<QComboBox>(&bootstrap, "ComboFormFieldSize");
                QCOMPARE(size->currentIndex(), 2);
                // The shown item is the translation under key ComboFormFieldSize2, matching index
                // 2.
                QCOMPARE(size->currentText(), translator.Text("ComboFormFieldSize2"));
            } else {
                QCOMPARE(after, values);
            }
        }
        // Translating touches only widgets, never the document.
        QCOMPARE(document.backgroundColor, std::string("ABCDEF"));
        QCOMPARE(document.bootstrapFieldSize, 2);
    }

    void englishCaptions() {
        DocumentEditor editor;
        SettingBinder binder(editor);
        StandardDesignPanel standard(binder);
        BootstrapDesignPanel bootstrap(binder);
        const Translator english = TranslatorFor("English");
        english.Translate(&standard);
        english.Translate(&bootstrap);
        const QStringList s = Captions(&standard);
        for (const char* text : {"Heading font", "Background image", "Colours", "Table background", "Button settings",
                                 "Standard design?", "Border:", "Font settings"})
            QVERIFY2(s.contains(text), text);
        const QStringList b = Captions(&bootstrap);
        for (const char* text : {"Font / Design", "Buttons", "Column width ratio", "Left column", "Right column",
                                 "Send", "Reset", "Print", "Standard design", "Background colour on hover"})
            QVERIFY2(b.contains(text), text);
        // Item 1 of the field-size list in English.
        QCOMPARE(Find<QComboBox>(&bootstrap, "ComboFormFieldSize")->itemText(1), QString("Small"));
    }

    // Not a check: with MQ_SCREENSHOT_DIR set, saves pictures of both panels (both Bootstrap pages)
    // in the four languages, with every hideable part shown, for looking at the layout.
    void screenshots() {
        const QString folder = qEnvironmentVariable("MQ_SCREENSHOT_DIR");
        if (folder.isEmpty()) QSKIP("set MQ_SCREENSHOT_DIR to take screenshots");
        // Each shot gives a language name for the translator and a code used in the file names.
        for (const auto& shot : mqtest::kScreenshotLanguages) {
            // Plain names, not a structured binding: the lambda below uses `code`,
            // and clang before 16 cannot capture a structured binding.
            const char* const language = shot.language;
            const char* const code = shot.code;
            DocumentEditor editor;
                // Unticks both standard boxes so every hideable button and field part shows, and
                // sets colours so the pictures show real values.
                Arrange(editor, [&](Document& d) {
                d.standardButtons = false;
                d.standardFields = false;
                d.backgroundColor = "F4F4F4";
                d.headerColor = "016080";
                d.textColor = "333333";
                d.tableColor = "FFFFFF";
                d.buttonBackground = "016080";
                d.buttonColor = "FFFFFF";
                d.fieldTextColor = "000000";
                d.bootstrapBackgroundColor = "FFFFFF";
                d.bootstrapSendButtonBackground = "016080";
                d.bootstrapResetButtonBackground = "AB1313";
                d.bootstrapPrintButtonBackground = "707070";
                d.bootstrapLabelColumns = "3";
            });
            SettingBinder binder(editor);
            // Both panels share one window and binder; save shows one of them at a time.
            QWidget window;
            auto* layout = new QVBoxLayout(&window);
            auto* standard = new StandardDesignPanel(binder, &window);
            layout->addWidget(standard);
            auto* bootstrap = new BootstrapDesignPanel(binder, &window);
            layout->addWidget(bootstrap);
            TranslatorFor(language).Translate(&window);
            const auto save = [&](QWidget* shown, const QString& name) {
                standard->setVisible(shown == standard);
                bootstrap->setVisible(shown == bootstrap);
                // Fits the window to the one visible panel before it is shown and grabbed.
                window.adjustSize();
                window.show();
                QVERIFY(QTest::qWaitForWindowExposed(&window));
                QTest::qWait(400);  // a column tick, and the window settles
                QVERIFY(window.grab().save(folder + "/" + name + "_" + code + ".png"));
            };
            save(standard, "design_standard");
            // Both Bootstrap pages are saved, switching the tab before each grab.
            auto* pages = bootstrap->findChild<QTabWidget*>();
            pages->setCurrentIndex(0);
            save(bootstrap, "design_bootstrap_fonts");
            pages->setCurrentIndex(1);
            save(bootstrap, "design_bootstrap_buttons");
        }
    }
};

MQ_UI_TEST(DesignPanelsTest)
}  // namespace design_panels_test
#include "design_panels_test.moc"
