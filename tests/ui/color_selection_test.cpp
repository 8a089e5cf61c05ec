// SPDX-License-Identifier: GPL-3.0-or-later
// The colour entry: the swatch follows the text, the picker writes capitals, the binding writes through.
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include "ui_test_main.h"
#include "ui_test_support.h"
#include "fake_ui_services.h"
#include "ui/color_selection.h"
#include "ui/qt_ui_services.h"
#include "ui/setting_binder.h"

namespace color_selection_test {

using namespace mq::ui;
using mqtest::Arrange;

namespace {

// Also remembers the colour the picker was opened with.
class RecordingPicker : public mqtest::FakeUiServices {
public:
    // The initial colour of each PickColor call, in call order; the tests read its size to count
    // how often the picker opened and its first element to see what it started from.
    std::vector<QColor> initialColours;
    // Records before delegating, so the answer still comes from the base fake, which each test
    // primes through its colours list before the click.
    std::optional<QColor> PickColor(QWidget* parent, const QColor& initial) override {
        initialColours.push_back(initial);
        return FakeUiServices::PickColor(parent, initial);
    }
};

}  // namespace

// Each test runs with a fresh RecordingPicker installed as the UI services, so no real colour
// dialog opens; ui_ points at that fake only while it is installed.
class ColorSelectionTest : public QObject {
    Q_OBJECT

    RecordingPicker* ui_ = nullptr;

    // Reads the Window role of the swatch's palette, where the tests expect the entry to paint;
    // checking this next to SwatchColor shows the colour was really painted and not only computed.
    static QColor PaintedColour(const ColorSelection& entry) {
        return entry.ColorShape()->palette().color(QPalette::Window);
    }

private slots:
    // SetUiServices takes ownership of the fake, so ui_ is a non-owning pointer, taken before the
    // move empties the unique_ptr.
    void init() {
        auto fake = std::make_unique<RecordingPicker>();
        ui_ = fake.get();
        SetUiServices(std::move(fake));
    }
    // Puts the Qt services back so the fake does not leak into later tests, and clears ui_ because
    // the object it pointed at is gone.
    void cleanup() {
        SetUiServices(std::make_unique<QtUiServices>());
        ui_ = nullptr;
    }

    void partsCarryTheirNamesAndTheEditHoldsSixCharacters() {
        ColorSelection entry;
        auto* edit = entry.findChild<QLineEdit*>("ColorText");
        QVERIFY(edit);
        QVERIFY(entry.findChild<QWidget*>("ColorShape"));
        // Typing seven characters shows the limit holds for keyboard input: the seventh, "7", is
        // dropped and the text stays "123456".
        QCOMPARE(edit->maxLength(), 6);
        QTest::keyClicks(edit, "1234567");
        QCOMPARE(entry.Text(), QString("123456"));
    }

    // Each row types into an emptied edit; whenever the text is not six hex digits the swatch
    // falls back to black, and a leading hash makes the text invalid rather than being skipped.
    void swatchFollowsTypedText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("two digits are no colour yet") << "12" << QColor(Qt::black);
        QTest::newRow("six digits") << "123456" << QColor(0x12, 0x34, 0x56);
        QTest::newRow("lower case is a colour too") << "a0b1c2" << QColor(0xA0, 0xB1, 0xC2);
        QTest::newRow("a hash does not belong to the text") << "#12345" << QColor(Qt::black);
        QTest::newRow("not hexadecimal") << "GG0000" << QColor(Qt::black);
    }
    void swatchFollowsTypedText() {
        QFETCH(QString, typed);
        QFETCH(QColor, expected);
        ColorSelection entry;
        // Starting from white makes a black result prove that the typed text was read, not that
        // the swatch was never painted.
        entry.SetText("FFFFFF");
        QCOMPARE(PaintedColour(entry), QColor(Qt::white));
        entry.ColorText()->clear();
        QTest::keyClicks(entry.ColorText(), typed);
        QCOMPARE(entry.Text(), typed);
        QCOMPARE(entry.SwatchColor(), expected);
        QCOMPARE(PaintedColour(entry), expected);
    }

    void settingTheTextPaintsTheSwatchAndTellsListeners() {
        ColorSelection entry;
        // SetText must emit textChanged exactly once, with the new text as the signal's first
        // argument.
        QSignalSpy changed(&entry, &ColorSelection::textChanged);
        entry.SetText("00FF00");
        QCOMPARE(PaintedColour(entry), QColor(Qt::green));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toString(), QString("00FF00"));
        // An empty text paints the same black fallback as any other text that is not a colour.
        entry.SetText("");
        QCOMPARE(PaintedColour(entry), QColor(Qt::black));
    }

    void confirmedPickerColourIsWrittenInCapitals() {
        ColorSelection entry;
        entry.SetText("102030");
        entry.show();
        // Shown and exposed first, so the mouse click is delivered to the swatch.
        QVERIFY(QTest::qWaitForWindowExposed(&entry));
        // The fake's answer is queued before the click; the picker returns lower-case channel
        // values, yet the entry must write "ABCDEF".
        ui_->colours.push_back(QColor(0xab, 0xcd, 0xef));
        QSignalSpy changed(&entry, &ColorSelection::textChanged);
        QTest::mouseClick(entry.ColorShape(), Qt::LeftButton);
        QCOMPARE(ui_->initialColours.size(), size_t(1));
        QCOMPARE(ui_->initialColours[0], QColor(0x10, 0x20, 0x30));  // the picker starts at the shown colour
        QCOMPARE(entry.Text(), QString("ABCDEF"));
        QCOMPARE(PaintedColour(entry), QColor(0xab, 0xcd, 0xef));
        // One textChanged for the whole pick, and the fake's unexpected counter must stay zero.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(ui_->unexpected, 0);
    }

    void cancelledPickerChangesNothing() {
        ColorSelection entry;
        entry.SetText("ff0000");
        entry.show();
        QVERIFY(QTest::qWaitForWindowExposed(&entry));
        // nullopt plays a cancelled dialog: the lower-case "ff0000" must stay as it was, the
        // swatch stays red and no signal fires.
        ui_->colours.push_back(std::nullopt);
        QSignalSpy changed(&entry, &ColorSelection::textChanged);
        QTest::mouseClick(entry.ColorShape(), Qt::LeftButton);
        QCOMPARE(ui_->initialColours.size(), size_t(1));
        QCOMPARE(entry.Text(), QString("ff0000"));
        QCOMPARE(PaintedColour(entry), QColor(Qt::red));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(ui_->unexpected, 0);
    }

    // RefreshAll copies the document value into the bound entry; after that each keystroke writes
    // the whole current text, so clearing leaves the setting empty and mixed case is stored
    // exactly as typed.
    void bindingWritesThroughAndARefreshWritesNothingBack() {
        DocumentEditor editor;
        Arrange(editor, [](mq::Document& d) { d.tableColor = "C0C0C0"; });
        // A reference into the document lets the test watch each write as it happens.
        const std::string& setting = editor.Doc().tableColor;
        SettingBinder binder(editor);
        ColorSelection entry;
        entry.BindTo(binder, mq::SettingId::tableColor);
        binder.RefreshAll();
        QCOMPARE(entry.Text(), QString("C0C0C0"));
        QCOMPARE(PaintedColour(entry), QColor(0xC0, 0xC0, 0xC0));

        entry.ColorText()->clear();
        QCOMPARE(setting, std::string());
        QTest::keyClicks(entry.ColorText(), "0a0B0c");
        QCOMPARE(setting, std::string("0a0B0c"));

        ui_->colours.push_back(QColor(1, 2, 3));
        // PickColor called directly writes through as well; QColor(1, 2, 3) becomes "010203", two
        // hex digits per channel.
        entry.PickColor();
        QCOMPARE(setting, std::string("010203"));

        // A refresh only shows the document: an edit made meanwhile elsewhere is not overwritten.
        Arrange(editor, [](mq::Document& d) { d.headerColor = "unchanged"; });
        const std::string& other = editor.Doc().headerColor;
        ColorSelection second;
        second.BindTo(binder, mq::SettingId::headerColor);
        Arrange(editor, [](mq::Document& d) { d.tableColor = "FFFF00"; });
        binder.RefreshAll();
        QCOMPARE(entry.Text(), QString("FFFF00"));
        QCOMPARE(other, std::string("unchanged"));
        // The second entry shows only the first six characters, "unchan", while the document keeps
        // the full text: a refresh fills the edit and writes nothing back.
        QCOMPARE(second.Text(), QString("unchanged").left(6));
    }

    // The entry dies inside the block while the binder keeps its binding; the later refresh must
    // not touch it, and the document value stays "123456".
    void aBinderOutlivingTheEntryRefreshesSafely() {
        DocumentEditor editor;
        Arrange(editor, [](mq::Document& d) { d.tableColor = "123456"; });
        SettingBinder binder(editor);
        {
            ColorSelection entry;
            entry.BindTo(binder, mq::SettingId::tableColor);
        }
        binder.RefreshAll();
        QCOMPARE(editor.Doc().tableColor, std::string("123456"));
    }
};

MQ_UI_TEST(ColorSelectionTest)
}  // namespace color_selection_test
#include "color_selection_test.moc"
