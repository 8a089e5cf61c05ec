// SPDX-License-Identifier: GPL-3.0-or-later
// The intermediate-text and file-upload dialogs: what a new field shows, the
// round trip of every property, the size edit's design rule, the name tests
// on OK and what the dialogs keep from one use to the next.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "ui_test_main.h"
#include "ui/other_field_dialogs.h"
#include "ui/setting_binder.h"
#include "ui/translator.h"
#include "ui_test_support.h"

namespace other_field_dialogs_test {

using namespace mq;
using namespace mq::ui;
using mqtest::DesignerSandbox;

namespace {

// Builds a QString from UTF-8 bytes, so expected texts with non-ASCII characters compare equal to
// what the controls hold.
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

using mqtest::German;

// Adds a field of type T with the given name and returns it as a T; the static_cast is valid only
// because Add is handed a T and returns a reference to that field.
template <class T>
T& AddField(Document& doc, const std::string& name) {
    auto f = std::make_unique<T>();
    f->name = name;
    return static_cast<T&>(doc.fields.Add(std::move(f)));
}

// The controls of the file-upload dialog by their names.
struct UploadControls {
    // Each control is looked up by its object name; a name that is not found leaves a null
    // pointer, which Complete reports before any test dereferences it.
    explicit UploadControls(QDialog& d)
        : name(d.findChild<QLineEdit*>("edtName")),
          caption(d.findChild<QLineEdit*>("edtBeschriftung")),
          size(d.findChild<QLineEdit*>("edtGroesse")),
          after(d.findChild<QLineEdit*>("edtTextNach")),
          mandatory(d.findChild<QCheckBox*>("chkPflicht")),
          message(d.findChild<QLineEdit*>("edtMeldung")) {}
    bool Complete() const { return name && caption && size && after && mandatory && message; }
    QLineEdit* name;
    QLineEdit* caption;
    QLineEdit* size;
    QLineEdit* after;
    QCheckBox* mandatory;
    QLineEdit* message;
};

// Every property differs from a new field's defaults (size "15", unticked, empty texts), so each
// one shows whether it made the trip through the controls.
FileUploadField SampleUpload() {
    FileUploadField f;
    f.name = "anhang";
    f.label = "Ihr Lebenslauf";
    f.size = "42";
    f.labelAfter = "(PDF, max. 2 MB)";
    f.required = true;
    f.errorMessage = "Bitte eine Datei w\xC3\xA4hlen";
    return f;
}

}  // namespace

class OtherFieldDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // ---------------------------------------------------------------- intermediate text

    void theIntermediateTextEditsOnlyTheCaptionWithItsLineBreaks() {
        // The sandbox comes first in each test; box.fake records the messages the dialogs show.
        DesignerSandbox box;
        Document doc;
        TextBlockFieldDialog dialog(doc);
        QCOMPARE(dialog.objectName(), QString("TfrmZwText"));
        auto* edit = dialog.findChild<QPlainTextEdit*>("edtZwischentext");
        QVERIFY(edit);
        // The edit must use a fixed-pitch font, or at least the "Courier New" family.
        QVERIFY(edit->font().fixedPitch() || edit->font().family() == "Courier New");
        // The dialog has no name edit and no panels of its own.
        QVERIFY(!dialog.findChild<QLineEdit*>("edtName"));
        QVERIFY(!dialog.findChild<QCheckBox*>("chkCookie"));
        QVERIFY(!dialog.findChild<QCheckBox*>("chkPflicht"));

        TextBlockField field;
        // The stored caption uses CR LF; loading turns each pair into one LF, the empty third line
        // included.
        field.label = "<b>Hinweis</b>\r\nZeile zwei\r\n\r\nZeile vier";
        dialog.LoadFromObject(field);
        QCOMPARE(edit->toPlainText(), QString("<b>Hinweis</b>\nZeile zwei\n\nZeile vier"));

        // Saving writes the caption, CR LF as every multi-line text of the document, and nothing else.
        TextBlockField target;
        // Name, mandatory, cookie and message are set beforehand so the checks after saving can
        // prove SaveToObject left them as they were.
        target.name = "bleibt";
        target.required = true;
        target.cookie = true;
        target.errorMessage = "auch";
        edit->setPlainText("eins\nzwei");
        dialog.SaveToObject(target);
        QCOMPARE(target.label, std::string("eins\r\nzwei"));
        QCOMPARE(target.name, std::string("bleibt"));
        QVERIFY(target.required && target.cookie);
        QCOMPARE(target.errorMessage, std::string("auch"));

        dialog.ClearAll();
        QVERIFY(edit->toPlainText().isEmpty());
    }

    // Unlike the upload dialog, this one runs no name test, so a form already holding an
    // empty-named intermediate text still lets OK close it with Accepted and no message.
    void anEmptyIntermediateTextClosesWithOkWithoutAnyMessage() {
        DesignerSandbox box;
        Document doc;
        // Another intermediate text has the empty name too: still no name test.
        doc.fields.Add(std::make_unique<TextBlockField>());
        TextBlockFieldDialog dialog(doc);
        dialog.ClearAll();
        dialog.show();
        dialog.accept();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(box.fake->shown.empty());
    }

    // Cancelling does not clear the edit: the text set before the first show is still there when
    // the dialog is shown again.
    void theIntermediateTextKeepsWhatTheLastUseLeft() {
        DesignerSandbox box;
        Document doc;
        TextBlockFieldDialog dialog(doc);
        auto* edit = dialog.findChild<QPlainTextEdit*>("edtZwischentext");
        edit->setPlainText("vom letzten Mal");
        dialog.show();
        dialog.reject();
        dialog.show();
        QCOMPARE(edit->toPlainText(), QString("vom letzten Mal"));
        dialog.reject();
    }

    // ---------------------------------------------------------------- file upload

    void aNewUploadFieldShowsItsDefaultsEvenAfterEditingAnother() {
        DesignerSandbox box;
        Document doc;
        FileUploadFieldDialog dialog(doc);
        QCOMPARE(dialog.objectName(), QString("TfrmFileUpload"));
        UploadControls c(dialog);
        QVERIFY(c.Complete());
        QVERIFY(!dialog.findChild<QCheckBox*>("chkCookie"));  // no cookie option

        // A nonzero EditIndex and a loaded sample come first, so ClearAll must set the index back
        // to -1 and put every control back to a new field's values, size "15" included.
        dialog.EditIndex = 3;
        dialog.LoadFromObject(SampleUpload());
        dialog.ClearAll();
        QCOMPARE(dialog.EditIndex, -1);
        QCOMPARE(c.name->text(), QString());
        QCOMPARE(c.caption->text(), QString());
        QCOMPARE(c.size->text(), QString("15"));
        QCOMPARE(c.after->text(), QString());
        QVERIFY(!c.mandatory->isChecked());
        QCOMPARE(c.message->text(), QString());
    }

    void everyPropertyMakesTheRoundTrip() {
        DesignerSandbox box;
        Document doc;
        FileUploadFieldDialog dialog(doc);
        UploadControls c(dialog);
        const FileUploadField sample = SampleUpload();
        dialog.LoadFromObject(sample);
        QCOMPARE(c.name->text(), QString("anhang"));
        QCOMPARE(c.caption->text(), QString("Ihr Lebenslauf"));
        QCOMPARE(c.size->text(), QString("42"));
        QCOMPARE(c.after->text(), QString("(PDF, max. 2 MB)"));
        QVERIFY(c.mandatory->isChecked());
        QCOMPARE(c.message->text(), Text("Bitte eine Datei w\xC3\xA4hlen"));

        // out starts as a default field except for cookie, which the dialog has no control for and
        // must leave set.
        FileUploadField out;
        out.cookie = true;  // not the dialog's to change
        dialog.SaveToObject(out);
        QCOMPARE(out.name, sample.name);
        QCOMPARE(out.label, sample.label);
        QCOMPARE(out.size, sample.size);
        QCOMPARE(out.labelAfter, sample.labelAfter);
        QCOMPARE(out.required, sample.required);
        QCOMPARE(out.errorMessage, sample.errorMessage);
        QVERIFY(out.cookie);

        // Unticked and emptied controls are written too.
        c.mandatory->setChecked(false);
        c.message->clear();
        c.after->clear();
        // Saving again into the same out object shows that unticked and emptied controls overwrite
        // the earlier values instead of being skipped.
        dialog.SaveToObject(out);
        QVERIFY(!out.required);
        QVERIFY(out.errorMessage.empty() && out.labelAfter.empty());
    }

    // formType 0 is the Standard design and 1 the Bootstrap design, as the row names give them.
    void theSizeEditIsHiddenInTheBootstrapDesignAndTheSizeKept_data() {
        QTest::addColumn<int>("formType");
        QTest::addColumn<bool>("sizeVisible");
        QTest::newRow("Standard") << 0 << true;
        QTest::newRow("Bootstrap") << 1 << false;
    }
    void theSizeEditIsHiddenInTheBootstrapDesignAndTheSizeKept() {
        QFETCH(int, formType);
        QFETCH(bool, sizeVisible);
        DesignerSandbox box;
        Document doc;
        doc.formType = formType;
        // The stored size "33" must survive loading and saving in both designs, so a hidden size
        // edit still holds and writes the value it was loaded with.
        FileUploadField& stored = AddField<FileUploadField>(doc, "anhang");
        stored.size = "33";
        FileUploadFieldDialog dialog(doc);
        UploadControls c(dialog);
        // Index 0 is the stored field's own position, so its name is not counted as taken when
        // accepting.
        dialog.EditIndex = 0;
        dialog.LoadFromObject(stored);
        dialog.show();
        QCOMPARE(c.size->isVisible(), sizeVisible);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        dialog.SaveToObject(stored);
        QCOMPARE(stored.size, std::string("33"));
    }

    // Each row gives the typed name, the EditIndex (-1 for a new field, otherwise the position
    // being edited) and the translation keys of the messages expected in order; an empty list
    // means OK closes the dialog.
    void theNameTestsKeepTheDialogOpen_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("editIndex");
        QTest::addColumn<QStringList>("messages");
        // The form holds: 0 "vorname" (single line), 1 a checkbox list with the box "news", 2 "anhang" (upload).
        QTest::newRow("empty name") << "" << -1 << QStringList{"txtCalender0"};
        QTest::newRow("another field's name") << "vorname" << -1 << QStringList{"txtCalender1"};
        QTest::newRow("a box inside a list") << "news" << -1 << QStringList{"txtCalender1"};
        // Names are compared with their case, so "Vorname" is not taken by "vorname".
        QTest::newRow("the name in another case") << "Vorname" << -1 << QStringList{};
        QTest::newRow("its own name when edited") << "anhang" << 2 << QStringList{};
        // Editing index 2 only frees the name at index 2; the name at index 0 is still taken.
        QTest::newRow("the name of another field when edited") << "vorname" << 2 << QStringList{"txtCalender1"};
        // With EditIndex -1 the existing upload field is another field, so its name counts as
        // taken.
        QTest::newRow("a new field with the upload's name") << "anhang" << -1 << QStringList{"txtCalender1"};
    }
    void theNameTestsKeepTheDialogOpen() {
        QFETCH(QString, name);
        QFETCH(int, editIndex);
        QFETCH(QStringList, messages);
        DesignerSandbox box;
        Document doc;
        AddField<SingleLineField>(doc, "vorname");
        auto& list = AddField<CheckBoxListField>(doc, "liste");
        auto news = std::make_unique<CheckBoxListItem>();
        news->name = "news";
        // The box inside the list is not a top-level field, yet the row "a box inside a list"
        // expects its name to be taken.
        list.ItemList.push_back(std::move(news));
        AddField<FileUploadField>(doc, "anhang");

        FileUploadFieldDialog dialog(doc);
        dialog.ClearAll();
        dialog.EditIndex = editIndex;
        // A temporary UploadControls is enough, since only the name edit is needed.
        UploadControls(dialog).name->setText(name);
        dialog.show();
        dialog.accept();
        // The dialog stays open exactly when a message was expected.
        QCOMPARE(dialog.isVisible(), !messages.isEmpty());
        QCOMPARE(int(box.fake->shown.size()), int(messages.size()));
        for (int i = 0; i < messages.size(); ++i) {
            QCOMPARE(box.fake->shown[i].kind, QString("message"));
            // Each key goes through German() first, so the check holds the translated text the
            // message carried.
            QCOMPARE(box.fake->shown[i].text, German(messages[i].toUtf8().constData()));
        }
        if (!messages.isEmpty()) {
            // Cancel closes it without a test.
            dialog.reject();
            QVERIFY(!dialog.isVisible());
            QCOMPARE(int(box.fake->shown.size()), int(messages.size()));
        }
    }

    // The intermediate text already has the empty name, so an empty upload name fails both tests,
    // giving the empty-name message first and the taken-name message second.
    void anEmptyNameInAFormWithAnIntermediateTextGivesBothMessages() {
        DesignerSandbox box;
        Document doc;
        doc.fields.Add(std::make_unique<TextBlockField>());
        FileUploadFieldDialog dialog(doc);
        dialog.ClearAll();
        dialog.show();
        dialog.accept();
        QVERIFY(dialog.isVisible());
        QCOMPARE(int(box.fake->shown.size()), 2);
        QCOMPARE(box.fake->shown[0].text, German("txtCalender0"));
        QCOMPARE(box.fake->shown[1].text, German("txtCalender1"));
        dialog.reject();
    }

    // Typed keys pass through the edit's filter: the leading digit, the dash and the space are
    // dropped while the later digit is kept, so "1datei-anhang 2" becomes "dateianhang2".
    void theNameEditFiltersTypedCharacters() {
        DesignerSandbox box;
        Document doc;
        FileUploadFieldDialog dialog(doc);
        QLineEdit* name = UploadControls(dialog).name;
        QTest::keyClicks(name, "1datei-anhang 2");
        QCOMPARE(name->text(), QString("dateianhang2"));
    }

    // ---------------------------------------------------------------- both

    void bothTranslateIntoEnglishWithoutErrorCaptions() {
        // The sandbox starts with the English language; every window title, label, group title and
        // button text of both dialogs must be non-empty (title) and differ from "error".
        DesignerSandbox box({}, "English");
        Document doc;
        TextBlockFieldDialog zw(doc);
        FileUploadFieldDialog upload(doc);
        for (QDialog* dialog : std::initializer_list<QDialog*>{&zw, &upload}) {
            dialog->show();
            QVERIFY(!dialog->windowTitle().isEmpty());
            QVERIFY2(dialog->windowTitle() != "error", qPrintable(dialog->windowTitle()));
            for (auto* label : dialog->findChildren<QLabel*>())
                QVERIFY2(label->text() != "error", qPrintable(label->text()));
            for (auto* group : dialog->findChildren<QGroupBox*>())
                QVERIFY2(group->title() != "error", qPrintable(group->title()));
            for (auto* button : dialog->findChildren<QAbstractButton*>())
                QVERIFY2(button->text() != "error", qPrintable(button->text()));
            dialog->reject();
        }
        // After the loop the titles are compared with fixed English texts.
        QCOMPARE(zw.windowTitle(), QString("Intermediate text"));
        QCOMPARE(upload.windowTitle(), QString("File upload field"));
        QCOMPARE(upload.findChild<QGroupBox*>("grpFeldeinstellungen")->title(), QString("Field settings"));
        // The document's values are never overwritten by a translation.
        UploadControls c(upload);
        // The name is set before showing, so showing must leave it as typed.
        c.name->setText("anhang");
        upload.show();
        QCOMPARE(c.name->text(), QString("anhang"));
        upload.reject();
    }

    // Each language gets its own sandbox, and both dialogs are filled with sample content before
    // showing, so the widths are measured with real texts.
    void everyCaptionFitsAndTheDialogsCanBePictured() {
        for (const char* language : {"Deutsch", "English"}) {
            DesignerSandbox box({}, language);
            Document doc;
            FileUploadFieldDialog upload(doc);
            upload.LoadFromObject(SampleUpload());
            upload.show();
            TextBlockFieldDialog zw(doc);
            TextBlockField text;
            text.label = "<h3>Ihre Anschrift</h3>\r\n<p>Wir senden Ihnen die Unterlagen zu.</p>";
            zw.LoadFromObject(text);
            zw.show();
            // Every caption fits: no label is cut short.
            for (auto* label : upload.findChildren<QLabel*>()) {
                // Hidden labels and word-wrapping labels are skipped, since a wrapping label may
                // be narrower than its one-line size hint without being cut.
                if (!label->isVisible() || label->wordWrap()) continue;
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
            }
            const QString suffix = QString(language) == "Deutsch" ? "de" : "en";
            // Pictures are saved only when MQ_SCREENSHOT_DIR is set, one per dialog and language
            // with the suffix "de" or "en"; otherwise only the widths are checked.
            const QString out = qEnvironmentVariable("MQ_SCREENSHOT_DIR");
            if (!out.isEmpty()) {
                upload.grab().save(out + "/file_upload_" + suffix + ".png");
                zw.grab().save(out + "/zwischentext_" + suffix + ".png");
            }
            upload.reject();
            zw.reject();
        }
    }
};

MQ_UI_TEST(OtherFieldDialogsTest)
}  // namespace other_field_dialogs_test
#include "other_field_dialogs_test.moc"
