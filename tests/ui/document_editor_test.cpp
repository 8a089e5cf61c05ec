// SPDX-License-Identifier: GPL-3.0-or-later
// The document and its history: every change is a step that undo takes back and
// redo does again, the saved state decides what counts as modified, and whoever
// shows the document hears what a step changed.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>

#include "ui_test_main.h"
#include "ui/document_editor.h"
#include "ui_test_support.h"

namespace document_editor_test {

using namespace mq;
using namespace mq::ui;

namespace {

// Builds a SingleLineField with only its name set, handed out as a FormField so tests can insert
// it wherever a field is taken.
std::unique_ptr<FormField> Field(const char* name) {
    auto field = std::make_unique<SingleLineField>();
    field->name = name;
    return field;
}

}  // namespace

// Drives DocumentEditor directly and checks its History() stack, IsModified and its signals
// through QSignalSpy.
class DocumentEditorTest : public QObject {
    Q_OBJECT

private slots:
    void aSettingChangeIsAStepThatUndoTakesBack() {
        DocumentEditor editor;
        QSignalSpy shown(&editor, &DocumentEditor::SettingChanged);
        const std::string before = editor.Doc().subject;
        editor.ChangeText(SettingId::subject, "Anfrage", "txtUndoSetting");
        QCOMPARE(editor.Doc().subject, std::string("Anfrage"));
        QCOMPARE(editor.History().count(), 1);
        QVERIFY(editor.IsModified());
        // The control that made the change shows it already.
        QCOMPARE(shown.count(), 0);

        // Undo goes back to the state the editor started in, so it counts as unmodified again, and
        // this time SettingChanged fires with the changed setting's id; redo fires it a second
        // time.
        editor.History().undo();
        QCOMPARE(editor.Doc().subject, before);
        QVERIFY(!editor.IsModified());
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.last().at(0).value<SettingId>(), SettingId::subject);
        editor.History().redo();
        QCOMPARE(editor.Doc().subject, std::string("Anfrage"));
        QCOMPARE(shown.count(), 2);

        // The same value again is no step; an index and a check are steps of their own.
        editor.ChangeText(SettingId::subject, "Anfrage", "txtUndoSetting");
        editor.ChangeIndex(SettingId::tableAlignment, 2, "txtUndoSetting");
        editor.ChangeCheck(SettingId::captcha, !editor.Doc().captcha, "txtUndoSetting");
        // Counting: the first change is 1, repeating Anfrage adds 0, the index and the flipped
        // check add 1 each, giving 3.
        QCOMPARE(editor.History().count(), 3);
        QCOMPARE(editor.Doc().tableAlignment, 2);
        QCOMPARE(editor.History().undoText(), QString("txtUndoSetting"));
    }

    void typingInOneRunIsOneStep() {
        DocumentEditor editor;
        const std::string before = editor.Doc().formTitle;
        // The fourth argument names a typing run: changes to the same setting in the same run
        // merge into one step.
        editor.ChangeText(SettingId::formTitle, "K", "s", 4);
        editor.ChangeText(SettingId::formTitle, "Ko", "s", 4);
        QCOMPARE(editor.History().count(), 1);
        // Another run, another setting, or no run at all: a new step.
        editor.ChangeText(SettingId::formTitle, "Kon", "s", 5);
        editor.ChangeText(SettingId::pageTitle, "x", "s", 5);
        editor.ChangeText(SettingId::pageTitle, "xy", "s");
        editor.ChangeText(SettingId::pageTitle, "xyz", "s");
        // Tracing: K and Ko share run 4 (1 step), Kon starts run 5 (2), pageTitle in run 5 is
        // another setting (3), and xy and xyz carry no run (4, 5), so undo leaves xy.
        QCOMPARE(editor.History().count(), 5);
        editor.History().undo();
        QCOMPARE(editor.Doc().pageTitle, std::string("xy"));

        // Typed back to where the run started: no step is left of it.
        DocumentEditor other;
        other.ChangeText(SettingId::formTitle, "X", "s", 1);
        // The merged step of run 1 ends at the starting value, so it is dropped and nothing is
        // left to undo.
        other.ChangeText(SettingId::formTitle, before, "s", 1);
        QCOMPARE(other.History().count(), 0);
        QVERIFY(!other.IsModified());
    }

    void aReplacedDocumentStartsAfreshAndUnmodified() {
        DocumentEditor editor;
        QSignalSpy replaced(&editor, &DocumentEditor::Replaced);
        editor.ChangeText(SettingId::subject, "alt", "s");
        Document loaded;
        loaded.subject = "geladen";
        loaded.fields.Add(Field("a"));
        // Replace installs the loaded document, emits Replaced once and empties the history, so
        // the earlier change to alt cannot be undone.
        editor.Replace(std::move(loaded));
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(editor.Doc().subject, std::string("geladen"));
        QCOMPARE(editor.Doc().fields.Count(), 1);
        QCOMPARE(editor.History().count(), 0);
        QVERIFY(!editor.IsModified());

        // Saved, changed, saved again; a restored copy counts as modified.
        editor.ChangeText(SettingId::subject, "neu", "s");
        QVERIFY(editor.IsModified());
        // MarkSaved makes the present state the clean one: undo moves away from it and counts as
        // modified, redo returns to it, and MarkUnsaved forces modified even there.
        editor.MarkSaved();
        QVERIFY(!editor.IsModified());
        editor.History().undo();
        QVERIFY(editor.IsModified());
        editor.History().redo();
        editor.MarkUnsaved();
        QVERIFY(editor.IsModified());
        // ClearHistory keeps the document's content and only removes the steps.
        editor.ClearHistory();
        QCOMPARE(editor.Doc().subject, std::string("neu"));
        QVERIFY(!editor.History().canUndo());
    }

    void fieldStepsSayWhichRowsChanged() {
        DocumentEditor editor;
        QSignalSpy inserted(&editor, &DocumentEditor::FieldInserted);
        QSignalSpy removed(&editor, &DocumentEditor::FieldRemoved);
        QSignalSpy moved(&editor, &DocumentEditor::FieldMoved);
        editor.InsertField(0, Field("a"), "add");
        editor.InsertField(1, Field("b"), "add");
        editor.MoveField(1, 0, "move");
        QCOMPARE(editor.Doc().fields[0].name, std::string("b"));
        // Row signals carry indices: with a at 0 and b at 1, the move emits (1, 0) and gives b, a,
        // and removing row 1 drops a.
        QCOMPARE(moved.last(), (QList<QVariant>{1, 0}));
        editor.RemoveField(1, "remove");
        QCOMPARE(editor.Doc().fields.Count(), 1);
        QCOMPARE(removed.last().at(0).toInt(), 1);

        editor.History().undo();  // the removal
        // Undoing the removal puts a back at row 1 and emits FieldInserted for it; undoing the
        // move then emits FieldMoved reversed as (0, 1).
        QCOMPARE(editor.Doc().fields[1].name, std::string("a"));
        QCOMPARE(inserted.last().at(0).toInt(), 1);
        editor.History().undo();  // the move
        QCOMPARE(moved.last(), (QList<QVariant>{0, 1}));
        QCOMPARE(editor.Doc().fields[0].name, std::string("a"));
        editor.History().undo();  // the second field
        // Undoing the second insertion removes b from row 1, leaving a alone.
        QCOMPARE(removed.last().at(0).toInt(), 1);
        QCOMPARE(editor.Doc().fields.Count(), 1);
    }

    void openingIsAllOrNothingAndSavingKeepsTheSavedState() {
        mqtest::DesignerSandbox box;
        QTemporaryDir dir;
        const std::string project = dir.filePath("anfrage.qvf").toStdString();
        // Open takes the file and a callback returning an address; any std::exception it throws
        // turns into false.
        const auto opens = [](DocumentEditor& editor, const std::string& file) {
            try {
                editor.Open(file, [] { return std::string("https://first.example/fm.php"); });
                return true;
            } catch (const std::exception&) {
                return false;
            }
        };
        DocumentEditor editor;
        QSignalSpy replaced(&editor, &DocumentEditor::Replaced);
        editor.ChangeText(SettingId::subject, "ungespeichert", "s");
        // A missing file fails to open and leaves the document, its one step, its modified state
        // and the Replaced count untouched.
        QVERIFY(!opens(editor, dir.filePath("fehlt.qvf").toStdString()));
        QCOMPARE(editor.Doc().subject, std::string("ungespeichert"));
        QCOMPARE(editor.History().count(), 1);
        QVERIFY(editor.IsModified());
        QCOMPARE(replaced.count(), 0);

        editor.Save(project);
        QVERIFY(!editor.IsModified());
        // A save that cannot be written keeps the document modified.
        editor.ChangeText(SettingId::subject, "danach", "s");
        bool raised = false;
        try {
            // The path lies in folders that do not exist, so Save throws, and the document must
            // still be modified afterwards.
            editor.Save(dir.filePath("kein/ordner/anfrage.qvf").toStdString());
        } catch (const std::exception&) {
            raised = true;
        }
        QVERIFY(raised);
        QVERIFY(editor.IsModified());

        // Reopening the project yields what was saved, ungespeichert, not the later danach, with
        // an empty history and an unmodified state.
        QVERIFY(opens(editor, project));
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(editor.Doc().subject, std::string("ungespeichert"));
        QVERIFY(!editor.IsModified());
        QCOMPARE(editor.History().count(), 0);
    }

    void aCopyJoinsUnderNamesNoFieldUses() {
        DocumentEditor editor;
        editor.InsertField(0, Field("name"), "add");
        // A copy whose name is taken gets a number: name exists, so the copy becomes name2, while
        // frei is unused and kept.
        editor.InsertCopy(1, Field("name"), "copy");
        editor.InsertCopy(2, Field("frei"), "copy");
        QCOMPARE(editor.Doc().fields[1].name, std::string("name2"));
        QCOMPARE(editor.Doc().fields[2].name, std::string("frei"));
    }

    // The calendar dialog changes the field and the form's calendar design in one step.
    void aReplacedFieldAndItsCalendarDesignAreOneStep() {
        DocumentEditor editor;
        editor.InsertField(0, Field("datum"), "add");
        const CalendarStyle before = editor.Doc().extra.calendarStyle;
        QSignalSpy replaced(&editor, &DocumentEditor::FieldReplaced);
        CalendarStyle design = before;
        design.font = "Georgia";
        design.dateFormat = 3;
        // ReplaceField swaps the field and the calendar design together and emits FieldReplaced
        // once; undo restores both and emits it again, giving a count of 2.
        editor.ReplaceField(0, Field("termin"), design, "edit");
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(editor.Doc().fields[0].name, std::string("termin"));
        QCOMPARE(editor.Doc().extra.calendarStyle.font, std::string("Georgia"));
        QCOMPARE(editor.Doc().extra.calendarStyle.dateFormat, 3);

        editor.History().undo();
        QCOMPARE(editor.Doc().fields[0].name, std::string("datum"));
        QCOMPARE(editor.Doc().extra.calendarStyle.font, before.font);
        QCOMPARE(editor.Doc().extra.calendarStyle.dateFormat, before.dateFormat);
        QCOMPARE(replaced.count(), 2);
    }

    void extraSettingsAndStepsMadeOfStepsUndoTogether() {
        DocumentEditor editor;
        QSignalSpy changed(&editor, &DocumentEditor::ExtraSettingsChanged);
        // BeginStep and EndStep wrap the settings change and the insertion into one history entry;
        // ExtraSettingsChanged fires once on doing and once on undo.
        editor.BeginStep("txtUndoAddField");
        ExtraSettings settings = editor.Doc().extra;
        settings.encoding = "utf-8";
        editor.ChangeExtraSettings(settings, "txtUndoAddField");
        editor.InsertField(0, Field("a"), "txtUndoAddField");
        editor.EndStep();
        QCOMPARE(editor.History().count(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(editor.Doc().extra.encoding, std::string("utf-8"));

        editor.History().undo();
        // Undo restores the encoding a fresh Document starts with and removes the inserted field.
        QCOMPARE(editor.Doc().extra.encoding, Document().extra.encoding);
        QCOMPARE(editor.Doc().fields.Count(), 0);
        QCOMPARE(changed.count(), 2);
    }
};

MQ_UI_TEST(DocumentEditorTest)
}  // namespace document_editor_test
#include "document_editor_test.moc"
