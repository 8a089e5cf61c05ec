// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's page commands: the code view on the "HTML-Code" tab, the
// export in the document's encoding, the preview, the copy to the clipboard,
// mail-text placeholders, the copy-to-sender rule, the link tests and help.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include "ui_test_main.h"
#include "test_paths.h"
#include "model/form_fields.h"
#include "settings/language.h"
#include "ui/code_view.h"
#include "ui/folder_dialog.h"
#include "ui/help_window.h"
#include "ui/receiver_written_dialog.h"
#include "ui/main_window.h"
#include "ui/preview_folder.h"
#include "ui/setting_binder.h"
#include "ui/translator.h"
#include "ui_test_support.h"

namespace main_window_commands_test {

using namespace mq;
using namespace mq::ui;
using mqtest::DesignerSandbox;
using mqtest::AddField;
using mqtest::Arrange;
using mqtest::German;
using mqtest::ShownWindow;

namespace {

// The two UTF-8 bytes an iso-8859-1 export must not contain; the encoding rows below use them as
// the text that must be absent.
const QByteArray kUmlautUtf8 = "\xC3\xA4";  // ä

// The sandbox plus what a page export reads beside the program, and a shared
// temporary folder and a runtime folder of the test's own, where previews could go.
class PageSandbox : public DesignerSandbox {
public:
    // The three project files and the language go to DesignerSandbox. The environment is switched
    // only in the body: the base and the members temp and runtime are built before it runs, so
    // both folders exist when TMPDIR and XDG_RUNTIME_DIR are pointed at them. Everything the
    // window then writes to a temporary or runtime folder lands where the test can look.
    PageSandbox(const char* language = "Deutsch")
        : DesignerSandbox({"default_de.qvf", "default_Deutsch.qvf", "default_en.qvf"}, language) {
        // Lets an export, a preview or a copy find the page's resources beside the program.
        // Without it the tests would only see generation errors.
        CopyPageResources();
        // The old values are kept so the destructor can write them back. Later tests in the same
        // process then run with the environment they started with. An unset variable is kept as an
        // empty array.
        oldTmp_ = qgetenv("TMPDIR");
        oldRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        // From here on the shared temporary folder is temp, and the runtime folder is runtime.
        qputenv("TMPDIR", temp.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    }
    // The body runs before the members are destroyed. The variables therefore point back to the
    // old folders before temp and runtime are removed.
    ~PageSandbox() {
        qputenv("TMPDIR", oldTmp_);
        qputenv("XDG_RUNTIME_DIR", oldRuntime_);
    }

    // A path in the folder that TMPDIR names. The preview test plants its link and its folder
    // there.
    QString TempFile(const QString& name) const { return temp.path() + "/" + name; }
    // The preview page of a window, in its own folder.
    static QString PreviewFile(MainWindow& window, const QString& name = "tempqvform.htm") {
        // Previews().Path() stays empty until the window's first preview. Called earlier, this
        // gives "/" followed by the name, so callers use it only after CommandPreview.
        return window.Previews().Path() + "/" + name;
    }

    // Set as TMPDIR for the sandbox's lifetime.
    QTemporaryDir temp;
    QTemporaryDir runtime;  // made with mode 0700, as a session's runtime folder is

private:
    // The TMPDIR and XDG_RUNTIME_DIR values from before the sandbox, written back by the
    // destructor.
    QByteArray oldTmp_;
    QByteArray oldRuntime_;
};

// Turns a UTF-8 literal with umlauts into a QString, so it compares equal with what the line edits
// and the code view hold.
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// Addresses of the site's own instead of the default project's example.com ones.
void OwnAddresses(mq::Document& doc) {
    // The two further recipients are cleared as well. Otherwise an example address left in one of
    // them would still make the export show an information.
    doc.recipient = "info@firma.de";
    doc.recipient1 = "";
    doc.recipient2 = "";
    // Own addresses for the form mailer and the thank-you page. The export's warning about example
    // addresses is then not raised, and the tests can count informations from other causes alone.
    doc.formMailer = "https://www.firma.de/formmail.php";
    doc.thanksPage = "https://www.firma.de/danke.html";
}

}  // namespace

// Each slot builds its own PageSandbox and window. It then checks what the window left behind:
// files written, dialog presets, the queued answers used, and the messages and informations
// recorded in box.fake.
class MainWindowCommandsTest : public QObject {
    Q_OBJECT

    static QTabWidget* Tabs(MainWindow& w) { return w.findChild<QTabWidget*>("PageControl"); }
    // Widgets are looked up by object name. findChild yields nullptr when no child has that name,
    // so a renamed widget makes these helpers return null.
    static CodeView* Code(MainWindow& w) { return w.findChild<CodeView*>("memoHTMLCode"); }
    static void ShowCodeTab(MainWindow& w) {
        // Switching to this tab is what regenerates the page in the code view, as
        // showingTheCodeTabRegeneratesThePage checks. A test must call this again after changing
        // the document.
        Tabs(w)->setCurrentWidget(w.findChild<QWidget*>("tabHTMLCode"));
    }

    // The design and the libraries setting of the page, and "seite.html" as the next export's answer.
    static QString PrepareExport(PageSandbox& box, MainWindow& w, int formType, bool librariesBeside) {
        // OwnAddresses comes first, so the export shows no example-address information. The design
        // and the libraries flag are then set in a second step.
        Arrange(w, OwnAddresses);  // nothing to warn about
        Arrange(w, [&](Document& d) {
            d.formType = formType;
            d.localLibraries = librariesBeside;
        });
        const QString target = box.WorkFile("seite.html");
        // The export's save dialog takes this path as its answer, so the written page lands at
        // seite.html in the work folder.
        box.fake->saveFileNames.push_back(target);
        return target;
    }

private slots:
    // Each row holds the raw page bytes, the number of lines the view must show, and what
    // LinesText("\n") returns. A line end is written after every line, so a page without a final
    // line end still copies with one.
    void theCodeViewShowsOneLinePerPageLine_data() {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("copied");
        // "<p>\r\nz\r\n" gives the lines "<p>" and "z". The final CR LF does not add a third,
        // empty line.
        QTest::newRow("CR LF, final line end") << QByteArray("<p>\r\nz\r\n") << 2 << "<p>\nz\n";
        QTest::newRow("no final line end") << QByteArray("<p>\r\nz") << 2 << "<p>\nz\n";
        // LF, a lone CR and CR LF each end one line: a, b and c make three lines.
        QTest::newRow("LF and lone CR") << QByteArray("a\nb\rc\r\n") << 3 << "a\nb\nc\n";
        // Two empty lines between a and b are kept: a, empty, empty, b, four in all. The final CR
        // LF adds none.
        QTest::newRow("empty lines stay") << QByteArray("a\r\n\r\n\r\nb\r\n") << 4 << "a\n\n\nb\n";
        // An empty page still shows one empty line, since a text document always has one block,
        // yet it copies as nothing at all.
        QTest::newRow("empty page") << QByteArray("") << 1 << "";
        // The bytes are read as UTF-8, so the view holds one character where the two bytes stood.
        QTest::newRow("umlaut as it is") << QByteArray("B\xC3\xA4r\r\n") << 1 << Text("B\xC3\xA4r\n");
    }
    // The view's settings are checked on every row, whatever the page holds: read-only, a
    // fixed-pitch font and 13 pixels.
    void theCodeViewShowsOneLinePerPageLine() {
        QFETCH(QByteArray, page);
        QFETCH(int, lines);
        QFETCH(QString, copied);
        CodeView view;
        view.SetPage(page.toStdString());
        QCOMPARE(view.blockCount(), lines);
        QCOMPARE(view.LinesText("\n"), copied);
        // The same lines, joined with CR LF. The view's lines do not depend on the page's own line
        // ends.
        QCOMPARE(view.LinesText("\r\n"), QString(copied).replace("\n", "\r\n"));
        QVERIFY(view.isReadOnly());
        QVERIFY(view.font().fixedPitch());
        QCOMPARE(view.font().pixelSize(), 13);
    }

    // The gutter holds the line numbers, so its width follows their number of digits: from one
    // digit for a one-line page to five for 12345 lines.
    void theGutterGrowsWithTheNumberOfLines() {
        CodeView view;
        // The view is sized and shown, so the gutter and the viewport get real geometries to
        // compare.
        view.resize(400, 300);
        view.show();
        view.SetPage("x\r\n");
        const int small = view.GutterWidth();
        std::string page;
        for (int i = 0; i < 12345; ++i) page += "<p>zeile</p>\r\n";
        view.SetPage(page);
        QCOMPARE(view.blockCount(), 12345);
        QVERIFY(view.GutterWidth() > small);
        // The numbers stand left of the text, never under it.
        const auto* gutter = view.findChild<QWidget*>("CodeViewGutter");
        QVERIFY(gutter);
        // The widget drawn beside the text has exactly the width the view reserves for it.
        QCOMPARE(gutter->width(), view.GutterWidth());
        // The gutter's right edge lies left of the viewport's left edge, so no number overlaps the
        // text.
        QVERIFY(gutter->geometry().right() < view.viewport()->geometry().left());
    }

    // Ctrl+F on the code page opens the find bar; Enter finds on, Shift+Enter back, both
    // around the page's ends; a text that is not there says so and moves nothing.
    void ctrlFFindsInTheCodeView() {
        // The title typed below, "Kontakt", ends up on the generated page. The last part of the
        // test searches for it.
        PageSandbox box;
        auto window = ShownWindow();
        window->findChild<QLineEdit*>("edtFormTitel")->setText("Kontakt");
        ShowCodeTab(*window);
        CodeView* code = Code(*window);
        auto* bar = window->findChild<CodeFindBar*>("CodeFindBar");
        auto* edit = window->findChild<QLineEdit*>("edtCodeFind");
        auto* notFound = window->findChild<QLabel*>("lblCodeNotFound");
        QVERIFY(bar && edit && notFound);
        QVERIFY(!bar->isVisible());
        // Shortcuts reach the active window only.
        window->activateWindow();
        // Without waiting for activation, the key sequence could reach a window that is not active
        // yet and open nothing.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        code->setFocus();
        // QKeySequence::Find is Ctrl+F on the usual platforms. The bar must appear with the search
        // field focused, so typing goes straight into it.
        QTest::keySequence(code, QKeySequence::Find);
        QVERIFY(bar->isVisible());
        QVERIFY(edit->hasFocus());

        // The page holds "<form" once and "form" many times.
        const QString page = code->toPlainText();
        // The three positions the searches must land on. The check below demands at least three
        // matches of "form" on the generated page.
        const int first = page.indexOf("form");
        const int second = page.indexOf("form", first + 1);
        const int last = page.lastIndexOf("form");
        QVERIFY(first >= 0 && second > first && last > second);
        // The search runs while typing: after "form" the first match from the top is already
        // selected.
        QTest::keyClicks(edit, "form");
        QCOMPARE(code->textCursor().selectionStart(), first);
        QCOMPARE(code->textCursor().selectedText(), QString("form"));
        // Return finds on from the current match, and Shift+Return finds back. Each moves exactly
        // one match.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(code->textCursor().selectionStart(), second);
        QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(code->textCursor().selectionStart(), first);
        // Back from the first: around to the last.
        QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(code->textCursor().selectionStart(), last);
        // On from the last: around to the first.
        QTest::keyClick(edit, Qt::Key_Enter);
        QCOMPARE(code->textCursor().selectionStart(), first);
        QVERIFY(!notFound->isVisible());
        // F3 and Shift+F3 do what Enter and Shift+Enter do.
        QTest::keySequence(edit, QKeySequence::FindNext);
        QCOMPARE(code->textCursor().selectionStart(), second);
        QTest::keySequence(edit, QKeySequence::FindPrevious);
        QCOMPARE(code->textCursor().selectionStart(), first);

        // Typing on looks from the current match on; the longest text that is there stays selected.
        QTest::keyClick(edit, Qt::Key_Enter);
        QTest::keyClicks(edit, " gibt es nicht");
        QVERIFY(notFound->isVisible());
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(notFound->isVisible());
        // " gibt es nicht" is not on the page, so the selection stays on the longest prefix found,
        // "form ". Pressing Return again moves nothing while the text is not found.
        QCOMPARE(code->textCursor().selectionStart(), page.indexOf("form ", second));
        QCOMPARE(code->textCursor().selectedText(), QString("form "));
        // However the search moves, the page text itself is never changed.
        QCOMPARE(code->toPlainText(), page);

        // Escape closes the bar and gives the code its focus back; the next Ctrl+F takes the selection.
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(!bar->isVisible());
        QVERIFY(code->hasFocus());
        // The title typed at the start is selected in the view, so the next Ctrl+F takes it as the
        // search text.
        QTextCursor kontakt = code->document()->find("Kontakt");
        QVERIFY(!kontakt.isNull());
        code->setTextCursor(kontakt);
        QTest::keySequence(code, QKeySequence::Find);
        QCOMPARE(edit->text(), QString("Kontakt"));
        // The text taken from the selection is found at once, so the not-found note is hidden
        // again.
        QVERIFY(!notFound->isVisible());
        // Outside the code page the key does nothing.
        QTest::keyClick(edit, Qt::Key_Escape);
        // The bar is closed with Escape first. Then the window gets Ctrl+F while the first tab is
        // current.
        Tabs(*window)->setCurrentIndex(0);
        QTest::keySequence(window.get(), QKeySequence::Find);
        Tabs(*window)->setCurrentWidget(window->findChild<QWidget*>("tabHTMLCode"));
        // Back on the code tab, the bar is still hidden: the key pressed elsewhere opened nothing.
        QVERIFY(!bar->isVisible());
    }

    void showingTheCodeTabRegeneratesThePage() {
        PageSandbox box;
        auto window = ShownWindow();
        // The title is set through its line edit, as a user would, before the code tab is first
        // shown.
        window->findChild<QLineEdit*>("edtFormTitel")->setText("Erste Fassung");
        ShowCodeTab(*window);
        QVERIFY(Code(*window)->toPlainText().contains("Erste Fassung"));
        // The view shows lines without their CR: the page's line ends are split off, not kept in
        // the text.
        QVERIFY(!Code(*window)->toPlainText().contains('\r'));

        Tabs(*window)->setCurrentIndex(0);
        window->findChild<QLineEdit*>("edtFormTitel")->setText("Zweite Fassung");
        // A field is added while the code tab is hidden. The next showing must bring both this
        // change and the new title.
        Arrange(*window, [](Document& d) { AddField<SingleLineField>(d, "strasse"); });
        ShowCodeTab(*window);
        const QString shown = Code(*window)->toPlainText();
        QVERIFY(shown.contains("Zweite Fassung"));
        QVERIFY(!shown.contains("Erste Fassung"));
        QVERIFY(shown.contains("strasse"));
        QVERIFY(shown.startsWith("<!DOCTYPE html>"));
        // Regeneration shows nothing to the user, neither a message nor an information.
        QVERIFY(box.fake->shown.empty());
    }

    // The page is generated once with the template in place. The template file is then removed, so
    // the next generation fails.
    void aFailedGenerationIsReportedAndChangesNothing() {
        PageSandbox box;
        auto window = ShownWindow();
        ShowCodeTab(*window);
        const QString before = Code(*window)->toPlainText();
        QVERIFY(!before.isEmpty());
        Tabs(*window)->setCurrentIndex(0);
        // The template file is removed from the program's folder, so every later generation fails
        // with a message naming it.
        QVERIFY(QFile::remove(box.AppFile("template.htm")));

        ShowCodeTab(*window);
        // Showing the tab gives one message naming template.htm, while the view keeps the page it
        // last had.
        QCOMPARE(box.fake->Of("message").size(), size_t(1));
        QVERIFY(box.fake->Of("message")[0].text.contains("template.htm"));
        QCOMPARE(Code(*window)->toPlainText(), before);

        // The commands stop there too: no file, no clipboard, no information.
        const QString target = box.WorkFile("seite.html");
        box.fake->saveFileNames.push_back(target);
        // Export and copy each fail on the same template, each with its own message. Together with
        // the one before, that is three, and no information or clipboard text.
        window->CommandExport();
        window->CommandCopyHtml();
        QVERIFY(!QFile::exists(target));
        QVERIFY(box.fake->clipboard.isEmpty());
        QCOMPARE(box.fake->Of("message").size(), size_t(3));
        QVERIFY(box.fake->Of("information").empty());
    }

    // Each row holds the document's encoding, bytes the written file must contain, and bytes it
    // must not contain.
    void theExportWritesTheDocumentsEncoding_data() {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QByteArray>("absent");
        // For iso-8859-1, the umlaut goes out as an HTML entity and the raw UTF-8 bytes are
        // absent.
        QTest::newRow("iso-8859-1: entities") << "iso-8859-1" << QByteArray("B&auml;renhof") << kUmlautUtf8;
        // For utf-8, the title keeps its UTF-8 bytes and no entity is written.
        QTest::newRow("utf-8: as it is") << "utf-8" << QByteArray("B\xC3\xA4renhof") << QByteArray("&auml;");
        // An encoding other than the two above is written as iso-8859-1 is: with entities.
        QTest::newRow("unknown: entities") << "windows-1252" << QByteArray("B&auml;renhof") << kUmlautUtf8;
    }
    void theExportWritesTheDocumentsEncoding() {
        QFETCH(QString, encoding);
        QFETCH(QByteArray, expected);
        QFETCH(QByteArray, absent);
        PageSandbox box;
        auto window = ShownWindow();
        Arrange(*window, [&](Document& d) { d.extra.encoding = encoding.toStdString(); });
        window->findChild<QLineEdit*>("edtFormTitel")->setText(Text("B\xC3\xA4renhof"));
        const QString target = box.WorkFile("seite.html");
        box.fake->saveFileNames.push_back(target);

        window->findChild<QAction*>("actExport")->trigger();

        // The save dialog came once, titled "Export", and started in the home folder. The window
        // has no project file and no earlier export to start from.
        QCOMPARE(box.fake->dialogTitles, std::vector<QString>{"Export"});
        QCOMPARE(box.fake->dialogPresets, std::vector<QString>{QString::fromStdString(AppFolders::GetHomeDir())});
        const QByteArray written = DesignerSandbox::ReadFile(target);
        QVERIFY(written.contains(expected));
        QVERIFY(!written.contains(absent));
        // The code view shows what was exported, before the file's encoding.
        QVERIFY(Code(*window)->toPlainText().contains(Text("B\xC3\xA4renhof")));
        QVERIFY(box.fake->Of("message").empty());
        QCOMPARE(box.fake->unexpected, 0);
    }

    // The default project's addresses trigger one information. The export still writes the file.
    void theExportSaysWhatTheFormShouldNotGoOutWith() {
        PageSandbox box;
        auto window = ShownWindow();
        // The default project's addresses lie on example.com.
        box.fake->saveFileNames.push_back(box.WorkFile("seite.html"));
        window->CommandExport();
        QVERIFY(QFile::exists(box.WorkFile("seite.html")));
        auto info = box.fake->Of("information");
        QCOMPARE(info.size(), size_t(1));
        // The information begins with the part of txtReceiverExampleAddress before its %1. The
        // rest names the address found.
        QVERIFY(info[0].text.startsWith(mq::ui::LanguageText("txtReceiverExampleAddress").section("%1", 0, 0)));
        QVERIFY(info[0].text.contains("https://www.example.com/danke.html"));

        // With the site's own addresses and a template of its own without the robot inputs.
        Arrange(*window, OwnAddresses);
        Arrange(*window, [&](Document& d) {
            // A template of the document's own, holding only the fields marker and none of the
            // robot inputs, gives the second information.
            d.extra.standardTemplate = "<!-- FIELDS -->";
            d.formType = 0;
        });
        box.fake->saveFileNames.push_back(box.WorkFile("seite.html"));
        window->CommandExport();
        info = box.fake->Of("information");
        QCOMPARE(info.size(), size_t(2));
        QCOMPARE(info[1].text, mq::ui::LanguageText("txtReceiverNoRobotInputs"));

        // Nothing to say: nothing shown.
        Arrange(*window, [&](Document& d) { d.extra.standardTemplate.clear(); });
        box.fake->saveFileNames.push_back(box.WorkFile("seite.html"));
        window->CommandExport();
        QCOMPARE(box.fake->Of("information").size(), size_t(2));
        QVERIFY(box.fake->Of("message").empty());

        // A page for every visitor with a field that shows no caption: the export names it.
        Arrange(*window, [&](Document& d) {
            // On a page for every visitor, a single-line field without caption is named in a third
            // information, the field's name in place of %1.
            d.accessiblePage = true;
            auto bare = std::make_unique<mq::SingleLineField>();
            bare->name = "ohne";
            d.fields.Add(std::move(bare));
        });
        box.fake->saveFileNames.push_back(box.WorkFile("seite.html"));
        window->CommandExport();
        info = box.fake->Of("information");
        QCOMPARE(info.size(), size_t(3));
        QCOMPARE(info[2].text, mq::ui::LanguageText("txtFieldNoCaption").replace("%1", "ohne"));
    }

    // The export dialog's starting folder follows the last export that went through. A cancelled
    // dialog leaves nothing behind.
    void theSecondExportOpensInTheFolderOfTheFirst() {
        PageSandbox box;
        auto window = ShownWindow();
        QVERIFY(QDir(box.work.path()).mkpath("exporte"));
        const QString first = box.WorkFile("exporte/erste.html");

        // An empty path is the answer of a cancelled dialog: nothing is written, and
        // LastExportFolder stays empty.
        box.fake->saveFileNames.push_back(QString());  // cancelled: nothing remembered
        window->CommandExport();
        QVERIFY(window->LastExportFolder.isEmpty());
        box.fake->saveFileNames.push_back(first);
        window->CommandExport();
        // The remembered folder ends with a slash, and the next dialog starts there.
        QCOMPARE(window->LastExportFolder, box.WorkFile("exporte/"));
        box.fake->saveFileNames.push_back(QString());
        window->CommandExport();

        const QString home = QString::fromStdString(AppFolders::GetHomeDir());
        // The presets were: home for the cancelled export, home for the first real one, and the
        // exporte folder for the third.
        QCOMPARE(box.fake->dialogPresets, (std::vector<QString>{home, home, box.WorkFile("exporte/")}));
        QVERIFY(QFile::exists(first));
        // The third export was cancelled, so erste.html is the only file in the folder.
        QCOMPARE(QDir(box.WorkFile("exporte")).entryList(QDir::Files), QStringList{"erste.html"});
    }

    // The file dialogs start where the work is: the project's folder, with the
    // project's name; a finished export says in the status line where it went.
    void theDialogsStartInTheProjectsFolder() {
        PageSandbox box;
        auto window = ShownWindow();
        Arrange(*window, OwnAddresses);
        QVERIFY(QDir(box.work.path()).mkpath("projekte"));
        const QString project = box.WorkFile("projekte/anfrage.form.qvf");
        box.fake->saveFileNames.push_back(project);
        // Saving under a new name makes it the current file. Later dialogs start from its folder
        // and name.
        window->CommandSaveAs();
        QCOMPARE(window->CurrentFileName, project);
        // The presets of the first save are dropped, so only the four dialogs below are compared.
        box.fake->dialogPresets.clear();

        box.fake->saveFileNames.push_back(QString());
        window->CommandSaveAs();
        box.fake->openFileNames.push_back(QString());
        window->CommandOpen();
        // The export is proposed under the project's name with only its last suffix replaced:
        // anfrage.form.qvf becomes anfrage.form.html.
        const QString page = box.WorkFile("projekte/anfrage.form.html");
        box.fake->saveFileNames.push_back(page);
        window->CommandExport();
        box.fake->folderNames.push_back(QString());
        window->findChild<QAction*>("actExportReceiver")->trigger();

        const QString folder = box.WorkFile("projekte/");
        // In order: Save As starts at the project file itself, Open at its folder, Export at the
        // page path, and the form mailer's folder chooser at the project folder.
        QCOMPARE(box.fake->dialogPresets, (std::vector<QString>{project, folder, page, folder}));
        QVERIFY(QFile::exists(page));
        // After a finished export, the status bar names the written page with the platform's
        // separators.
        QCOMPARE(window->statusBar()->currentMessage(),
                 mq::ui::LanguageText("txtExportedTo").arg(QDir::toNativeSeparators(page)));
        QVERIFY(box.fake->shown.empty());
    }

    void aFailedExportShowsTheFileErrorAndChangesNothingElse() {
        PageSandbox box;
        auto window = ShownWindow();
        const QString existing = box.WorkFile("seite.html");
        // A file already in the work folder must come through a failed export unchanged.
        DesignerSandbox::WriteFile(existing, "alt");
        const std::string title = window->Doc().formTitle;
        // The folder fehlt does not exist, so the page cannot be written there.
        const QString target = box.WorkFile("fehlt/seite.html");
        box.fake->saveFileNames.push_back(target);

        window->CommandExport();

        const auto messages = box.fake->Of("message");
        QCOMPARE(messages.size(), size_t(1));
        QVERIFY(messages[0].text.contains("seite.html"));
        QVERIFY(!QFile::exists(target));
        // The export makes no missing folders: fehlt still does not exist afterwards.
        QVERIFY(!QDir(box.WorkFile("fehlt")).exists());
        QCOMPARE(DesignerSandbox::ReadFile(existing), QByteArray("alt"));
        QCOMPARE(window->Doc().formTitle, title);
        // The file error is the only thing shown to the user.
        QCOMPARE(box.fake->shown.size(), size_t(1));
    }

    // A page past the size limit is refused in the interface language, naming the limit.
    void aPageTooLargeIsRefusedInTheInterfaceLanguage() {
        PageSandbox box;
        // The limit is set to 1 MB before the window is created.
        ProgramSetting().WriteSetting("Export", "MaxPageMB", "1");
        auto window = ShownWindow();
        Arrange(*window, OwnAddresses);
        // size_t(2) << 20 is 2097152 characters of introduction, twice the 1 MB limit, so the page
        // is refused and no file is written.
        Arrange(*window, [](Document& d) { d.introduction = std::string(size_t(2) << 20, 'x'); });
        const QString target = box.WorkFile("gross.html");
        box.fake->saveFileNames.push_back(target);
        window->CommandExport();
        const auto messages = box.fake->Of("message");
        QCOMPARE(messages.size(), size_t(1));
        // The message is the German text with the limit, 1, in place of its argument.
        QCOMPARE(messages[0].text, German("txtPageTooLarge").arg(1));
        QVERIFY(!QFile::exists(target));
    }

    void thePreviewReplacesItsFileAndOpensIt() {
        PageSandbox box;
        auto window = ShownWindow();
        // With iso-8859-1, the second preview must hold entities instead of the umlauts of its
        // title.
        Arrange(*window, [&](Document& d) { d.extra.encoding = "iso-8859-1"; });
        window->findChild<QLineEdit*>("edtFormTitel")->setText("erste");
        window->CommandPreview();
        // The preview path is taken after the first preview, once the window's preview folder
        // exists.
        const QString preview = PageSandbox::PreviewFile(*window);
        QVERIFY(DesignerSandbox::ReadFile(preview).contains("erste"));
        // Both umlauts of the new title must come out as &uuml; and &auml; in the replaced preview
        // page.
        window->findChild<QLineEdit*>("edtFormTitel")->setText(Text("Vorschau f\xC3\xBCr B\xC3\xA4ren"));

        window->findChild<QAction*>("actPreview")->trigger();

        // The same folder and file again, the page replaced.
        QCOMPARE(box.fake->openedDocuments, (std::vector<QString>{preview, preview}));
        const QByteArray written = DesignerSandbox::ReadFile(preview);
        QVERIFY(!written.contains("erste"));
        QVERIFY(written.contains("Vorschau f&uuml;r B&auml;ren"));
        QVERIFY(box.fake->shown.empty());
    }

    // The preview goes into a folder of the designer's own under the user's runtime
    // folder: made fresh by it, closed to everyone else, not that of another designer,
    // gone with it. Nothing goes to the shared temporary folder, where another user
    // could have planted a link to one of the user's files.
    void thePreviewFolderIsPrivateFreshAndTheDesignersOwn() {
        // The link and the folder planted in TMPDIR take the names the preview page and its
        // libraries folder have. No preview may follow the link, and none may write into that
        // folder.
        PageSandbox box;
        const QString victim = box.WorkFile("wichtig.txt");
        DesignerSandbox::WriteFile(victim, "unberuehrt");
        // A symbolic link in the shared temporary folder, pointing at a file of the user's, under
        // the preview page's name.
        QVERIFY(QFile::link(victim, box.TempFile("tempqvform.htm")));
        QVERIFY(QDir(box.temp.path()).mkdir("tempqvform_files"));
        auto first = ShownWindow();
        auto second = ShownWindow();
        // No preview folder exists before the first preview asks for one.
        QVERIFY(first->Previews().Path().isEmpty());  // nothing made before a preview asks

        first->CommandPreview();
        second->CommandPreview();

        const QString folder = first->Previews().Path();
        const QString other = second->Previews().Path();
        QVERIFY(!folder.isEmpty() && !other.isEmpty());
        // Two windows get two folders, so one designer never writes into another's preview.
        QVERIFY(folder != other);
        for (const QString& f : {folder, other}) {
            const QFileInfo info(f);
            // The folder is a real directory, not a link, lying directly in the runtime folder and
            // owned by the runtime folder's owner.
            QVERIFY(info.isDir() && !info.isSymLink());
            QCOMPARE(info.absolutePath(), QFileInfo(box.runtime.path()).absoluteFilePath());
            QCOMPARE(info.ownerId(), QFileInfo(box.runtime.path()).ownerId());
            // The ReadUser, WriteUser and ExeUser bits describe the running user's own access.
            // Once they are masked out, only the owner's read, write and execute bits may remain:
            // no access for group or others.
            QCOMPARE(info.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QCOMPARE(box.fake->openedDocuments,
                 (std::vector<QString>{PageSandbox::PreviewFile(*first), PageSandbox::PreviewFile(*second)}));
        QVERIFY(QFile::exists(PageSandbox::PreviewFile(*first)));
        // The planted link and folder are as they were, and so is the file the link points to.
        QVERIFY(QFileInfo(box.TempFile("tempqvform.htm")).isSymLink());
        QCOMPARE(DesignerSandbox::ReadFile(victim), QByteArray("unberuehrt"));
        // The planted folder got no libraries or pages from the previews.
        QVERIFY(QDir(box.TempFile("tempqvform_files")).isEmpty());

        // The designer's end removes its folder, and only its own.
        first.reset();
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(QFileInfo::exists(other));
        second.reset();
        QVERIFY(!QFileInfo::exists(other));
        QVERIFY(box.fake->shown.empty());
    }

    void aPreviewThatCannotBeWrittenIsReportedAndStillOpened() {
        PageSandbox box;
        auto window = ShownWindow();
        window->CommandPreview();
        // The path of the page the first preview wrote, in the folder the window now has.
        const QString preview = PageSandbox::PreviewFile(*window);
        // A folder in the page's place: the next page cannot be written.
        QVERIFY(QFile::remove(preview));
        // A directory under the page's name, so writing the next page fails.
        QVERIFY(QDir(window->Previews().Path()).mkdir("tempqvform.htm"));

        window->CommandPreview();

        // The failed write gives one message, yet the preview path is opened a second time.
        QCOMPARE(box.fake->Of("message").size(), size_t(1));
        QCOMPARE(box.fake->openedDocuments, (std::vector<QString>{preview, preview}));
    }

    // A Bootstrap page that keeps its libraries beside it: the export and the
    // preview write the folder "<page name>_files" and link it; the copy keeps
    // the CDN links and says so.
    void aBootstrapPageKeepsItsLibrariesBesideTheExportAndThePreview() {
        // The libraries folder of the build is linked beside the sandboxed program, so the export
        // can copy Bootstrap from it.
        PageSandbox box;
        QVERIFY(QFile::link(QString(MQ_BIN_DIR) + "/libraries", box.AppFile("libraries")));
        auto window = ShownWindow();
        // Form type 1 with libraries beside the page. The answer queued by PrepareExport places
        // the page at seite.html.
        const QString target = PrepareExport(box, *window, 1, true);

        window->CommandExport();

        QVERIFY(box.fake->shown.empty());
        // The libraries go into a folder named after the page, seite_files, together with their
        // license.
        QVERIFY(QFile::exists(box.WorkFile("seite_files/bootstrap/css/bootstrap.min.css")));
        QVERIFY(QFile::exists(box.WorkFile("seite_files/bootstrap/LICENSE")));
        const QByteArray page = DesignerSandbox::ReadFile(target);
        // The page links its stylesheet by a path relative to its own folder, with no CDN address
        // left.
        QVERIFY(page.contains("<link rel=\"stylesheet\" href=\"seite_files/bootstrap/css/bootstrap.min.css\">"));
        QVERIFY(!page.contains("cdn.jsdelivr.net"));

        window->CommandPreview();
        // The preview copies the libraries into tempqvform_files beside its own page and links
        // them there.
        QVERIFY(QFile::exists(PageSandbox::PreviewFile(*window, "tempqvform_files/bootstrap/css/bootstrap.min.css")));
        QVERIFY(DesignerSandbox::ReadFile(PageSandbox::PreviewFile(*window)).contains("href=\"tempqvform_files/bootstrap/"));

        window->CommandCopyHtml();
        // The clipboard copy has no folder to go with it, so it keeps the CDN address.
        QVERIFY(box.fake->clipboard.contains("https://cdn.jsdelivr.net/npm/bootstrap@3.4.1/dist/css/bootstrap.min.css"));
        const auto infos = box.fake->Of("information");
        QCOMPARE(infos.size(), size_t(1));
        // The copy's single information adds the CDN note, after one empty line, to the usual copy
        // text.
        QCOMPARE(infos[0].text, German("txtMainFrmCopyToClipboard1") + "\n\n" + German("txtLibrariesCdnNote"));
    }

    void aPageWhoseLibrariesAreMissingIsNotWritten() {
        PageSandbox box;  // no libraries beside the program
        auto window = ShownWindow();
        const QString target = PrepareExport(box, *window, 1, true);

        // Without the libraries beside the program, the export stops with a message naming the
        // missing stylesheet. It writes neither the page nor its libraries folder.
        window->CommandExport();

        const auto messages = box.fake->Of("message");
        QCOMPARE(messages.size(), size_t(1));
        QVERIFY2(messages[0].text.contains("bootstrap.min.css"), qPrintable(messages[0].text));
        QVERIFY(!QFile::exists(target));
        QVERIFY(!QDir(box.WorkFile("seite_files")).exists());
    }

    // The two cases without a libraries folder: the standard design, even with the flag set, and
    // Bootstrap with its libraries on the CDN.
    void theStandardPageAndTheCdnPageHaveNoLibrariesFolder_data() {
        QTest::addColumn<int>("formType");
        QTest::addColumn<bool>("beside");
        QTest::newRow("Standard design, libraries beside") << 0 << true;
        QTest::newRow("Bootstrap design, libraries on the CDN") << 1 << false;
    }
    void theStandardPageAndTheCdnPageHaveNoLibrariesFolder() {
        QFETCH(int, formType);
        QFETCH(bool, beside);
        PageSandbox box;
        QVERIFY(QFile::link(QString(MQ_BIN_DIR) + "/libraries", box.AppFile("libraries")));
        auto window = ShownWindow();
        PrepareExport(box, *window, formType, beside);

        window->CommandExport();
        window->CommandCopyHtml();

        QVERIFY(QFile::exists(box.WorkFile("seite.html")));
        QVERIFY(!QDir(box.WorkFile("seite_files")).exists());
        // OwnAddresses left the export nothing to say, so the first information is the copy's own,
        // without the CDN note.
        QCOMPARE(box.fake->Of("information")[0].text, German("txtMainFrmCopyToClipboard1"));
    }

    void theCopyHoldsThePageAsShown() {
        PageSandbox box;
        auto window = ShownWindow();
        // The copy must keep the umlauts even in a document exported as iso-8859-1.
        Arrange(*window, [&](Document& d) { d.extra.encoding = "iso-8859-1"; });
        window->findChild<QLineEdit*>("edtFormTitel")->setText(Text("B\xC3\xA4renhof"));

        window->findChild<QAction*>("actCopyHtml")->trigger();

        const QString copied = box.fake->clipboard;
        QVERIFY(copied.contains(Text("B\xC3\xA4renhof")));
        QVERIFY(!copied.contains("&auml;"));
        QVERIFY(copied.startsWith("<!DOCTYPE html>"));
        // The clipboard holds the code view's lines joined by the platform's line end, and ends
        // with one.
        QCOMPARE(copied, Code(*window)->LinesText(CodeView::PlatformLineEnd()));
#ifndef Q_OS_WIN
        QVERIFY(!copied.contains('\r'));
#endif
        QVERIFY(copied.endsWith(CodeView::PlatformLineEnd()));
        const auto infos = box.fake->Of("information");
        QCOMPARE(infos.size(), size_t(1));
        QCOMPARE(infos[0].title, German("txtMainFrmCopyToClipboard2"));
        QCOMPARE(infos[0].text, German("txtMainFrmCopyToClipboard1"));
    }

    // The text is set without fields first, to show that the button does nothing while the
    // placeholder list is empty.
    void einfuegenPutsThePlaceholderAtTheCursorOrOverTheSelection() {
        PageSandbox box;
        auto window = ShownWindow();
        auto* memo = window->findChild<QPlainTextEdit*>("memoMailtext");
        auto* insert = window->findChild<QPushButton*>("btInsertPlaceholder");
        auto* list = window->findChild<QComboBox*>("cboPlatzhalter");

        // No fields, no placeholders: nothing happens.
        memo->setPlainText("Hallo Welt");
        insert->click();
        QCOMPARE(memo->toPlainText(), QString("Hallo Welt"));

        Arrange(*window, [](Document& d) { AddField<SingleLineField>(d, "name"); });
        Arrange(*window, [](Document& d) { AddField<SingleLineField>(d, "email"); });
        // UpdateUI refills the placeholder list from the fields just added.
        window->UpdateUI();
        list->setCurrentIndex(list->findText("email"));

        QTextCursor cursor = memo->textCursor();
        // Position 6 lies right after "Hallo ", so "{#email#}" goes in before "Welt".
        cursor.setPosition(6);
        memo->setTextCursor(cursor);
        insert->click();
        QCOMPARE(memo->toPlainText(), QString("Hallo {#email#}Welt"));

        list->setCurrentIndex(list->findText("name"));
        cursor = memo->textCursor();
        // "Hallo " is 6 characters and "{#email#}" 9, so "Welt" now spans 15 to 19. The selected
        // word is replaced by "{#name#}".
        cursor.setPosition(15);
        cursor.setPosition(19, QTextCursor::KeepAnchor);  // "Welt"
        memo->setTextCursor(cursor);
        insert->click();
        QCOMPARE(memo->toPlainText(), QString("Hallo {#email#}{#name#}"));
        // The inserted placeholders reach the document's mail text, not only the box.
        QCOMPARE(window->Doc().mailText, std::string("Hallo {#email#}{#name#}"));
        QVERIFY(box.fake->shown.empty());
    }

    // Each row holds the field names and whether ticking the sender copy is kept. By these rows,
    // only EMail, email, Email and EMAIL count. Other spellings, and "email " with a trailing
    // space, do not.
    void theCopyToTheSenderNeedsAnAddressField_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("no fields") << QStringList{} << false;
        QTest::newRow("E-Mail") << QStringList{"name", "E-Mail"} << false;
        QTest::newRow("e-mail in other case") << QStringList{"eMail", "EMAil", "email "} << false;
        QTest::newRow("EMail") << QStringList{"name", "EMail"} << true;
        QTest::newRow("email") << QStringList{"email"} << true;
        QTest::newRow("Email") << QStringList{"Email"} << true;
        QTest::newRow("EMAIL") << QStringList{"EMAIL"} << true;
    }
    void theCopyToTheSenderNeedsAnAddressField() {
        QFETCH(QStringList, names);
        QFETCH(bool, accepted);
        PageSandbox box;
        auto window = ShownWindow();
        Arrange(*window, [&](Document& d) {
            for (const QString& name : names) AddField<SingleLineField>(d, qPrintable(name));
        });
        window->UpdateUI();
        Tabs(*window)->setCurrentWidget(window->findChild<QWidget*>("tabEinstellungen"));
        auto* check = window->findChild<QCheckBox*>("chkAbsender");
        // The window must be exposed before the click, or the click does not reach the check box.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));

        // The click goes 8 pixels from the left at half height, where the box's indicator lies.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));

        // A refused tick leaves both the box and the document unticked, and says why in one
        // information.
        QCOMPARE(check->isChecked(), accepted);
        QCOMPARE(window->Doc().senderCopy, accepted);
        const auto infos = box.fake->Of("information");
        if (accepted) {
            QVERIFY(infos.empty());
        } else {
            QCOMPARE(infos.size(), size_t(1));
            QCOMPARE(infos[0].title, German("MsgInformation"));
            QCOMPARE(infos[0].text, German("txtMainFrmEmailField"));
        }
    }

    void aTickedCopyWithoutAddressFieldIsUntickedByTheNextClick() {
        PageSandbox box;
        auto window = ShownWindow();
        // A box inside a checkbox list is no address field.
        Arrange(*window, [](Document& d) {
            // An item named email inside a check box list does not count as an address field,
            // although the sender copy was already set.
            auto& list = AddField<CheckBoxListField>(d, "auswahl");
            auto inner = std::make_unique<CheckBoxListItem>();
            inner->name = "email";
            list.ItemList.push_back(std::move(inner));
            d.senderCopy = true;
        });
        Tabs(*window)->setCurrentWidget(window->findChild<QWidget*>("tabEinstellungen"));
        auto* check = window->findChild<QCheckBox*>("chkAbsender");
        QVERIFY(check->isChecked());

        // The double click must end unticked: a copy set without an address field cannot stay
        // ticked.
        QTest::mouseDClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));

        QVERIFY(!check->isChecked());
        QVERIFY(!window->Doc().senderCopy);
        QVERIFY(!box.fake->Of("information").empty());

        // Renamed to EMail (as a field of its own), the box can be ticked.
        Arrange(*window, [](Document& d) { AddField<SingleLineField>(d, "EMail"); });
        // The earlier informations are cleared, so the check below sees only what this click
        // shows.
        box.fake->shown.clear();
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
        QVERIFY(check->isChecked());
        QVERIFY(window->Doc().senderCopy);
        QVERIFY(box.fake->shown.empty());
    }

    void theLinkTestsOpenTheAddressesAsTheyStand() {
        PageSandbox box;
        auto window = ShownWindow();
        // Both addresses are given with a query, to see how each test passes them on.
        window->findChild<QLineEdit*>("edtDanke")->setText("https://www.example.com/danke.html?von=formular");
        window->findChild<QComboBox*>("cboFormMailer")->setEditText("https://www.example.com/fm.php?lang=de");

        window->findChild<QAction*>("actTestDanke")->trigger();
        window->findChild<QAction*>("actTestFormMailer")->trigger();

        // The thank-you page opens exactly as typed. The form mailer's test appends
        // "?action=checkurl" to the typed text, query and all, which gives two question marks.
        QCOMPARE(box.fake->openedUrls,
                 (std::vector<QString>{"https://www.example.com/danke.html?von=formular",
                                       "https://www.example.com/fm.php?lang=de?action=checkurl"}));
        QVERIFY(box.fake->openedDocuments.empty());
        // The document keeps the address without the test's suffix.
        QCOMPARE(window->Doc().formMailer, std::string("https://www.example.com/fm.php?lang=de"));
    }

    // Each row holds the language, the form mailer's help page, and the folder of the general
    // help. A language without help pages falls back to the English ones.
    void theHelpFollowsTheLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("code");
        QTest::newRow("Deutsch") << "Deutsch" << "de_formmailer.htm" << "de";
        QTest::newRow("English") << "English" << "en_formmailer.htm" << "en";
        // The literal is split after the escape: "\xA7a" would be read as a single longer hex
        // escape.
        QTest::newRow(qPrintable(Text("Fran\xC3\xA7" "ais"))) << Text("Fran\xC3\xA7" "ais") << "fr_formmailer.htm"
                                                             << "fr";
        QTest::newRow("Italiano") << "Italiano" << "it_formmailer.htm" << "it";
        QTest::newRow("another language") << "Nederlands" << "en_formmailer.htm" << "en";
    }
    void theHelpFollowsTheLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, page);
        QFETCH(QString, code);
        PageSandbox box(language.toUtf8().constData());
        // A help index is written for each of the four languages, so the language alone picks the
        // page.
        for (const char* folder : {"de", "en", "fr", "it"}) {
            QDir(box.AppFolder()).mkpath(QString("help/") + folder);
            DesignerSandbox::WriteFile(box.AppFile(QString("help/") + folder + "/index.html"), "<!doctype html>");
        }
        auto window = ShownWindow();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));

        window->findChild<QAction*>("actFormMailerHelp")->trigger();
        // F1 opens the general help. Together with the action above, that is two documents in this
        // order.
        QTest::keyClick(window.get(), Qt::Key_F1);

        QCOMPARE(box.fake->openedDocuments,
                 (std::vector<QString>{box.AppFile(page), box.AppFile("help/" + code + "/index.html")}));
        QVERIFY(box.fake->openedUrls.empty());

        // Without its language's pages the English ones open.
        QDir(box.AppFile("help/" + code)).removeRecursively();
        window->findChild<QAction*>("actHelp")->trigger();
        QCOMPARE(box.fake->openedDocuments.back(), box.AppFile("help/en/index.html"));
    }

    // The form mailer's files beside the program.
    static void CopyReceiverFiles(PageSandbox& box) {
        QDir(box.AppFolder()).mkpath("receiver/lib");
        for (const char* name : {"formmail.php", "lib/Mailer.php"})
            QFile::copy(QString(MQ_FIXTURE_DIR "/receiver_src/") + name, box.AppFile("receiver/") + name);
    }

    void theFormMailerIsWrittenIntoTheChosenFolder() {
        PageSandbox box;
        CopyReceiverFiles(box);
        auto window = ShownWindow();
        Arrange(*window, OwnAddresses);
        Arrange(*window, [&](Document& d) {
            // The sender copy is set with the captcha off. By the checks below, the written
            // config.php still has sender_copy false and the dialog says so.
            d.captcha = false;
            d.senderCopy = true;
        });
        window->findChild<QLineEdit*>("edtDanke")->setText("https://forms.firma.de/danke.html");
        // A folder that does not exist yet. Writing the form mailer makes it.
        const QString folder = box.temp.path() + "/site/formmailer";

        // Cancelled: nothing written, nothing said.
        box.fake->folderNames.push_back(QString());
        window->findChild<QAction*>("actExportReceiver")->trigger();
        QVERIFY(!QFile::exists(folder));
        QVERIFY(box.fake->shown.empty());
        // Even the cancelled chooser had the form mailer's title.
        QCOMPARE(box.fake->dialogTitles.back(), mq::ui::LanguageText(TextKey::ChooseFormMailerFolder));

        // A new folder: written, then the next steps, the address offered and taken.
        QString notes, upload, linkTest;
        box.fake->folderNames.push_back(folder);
        // The handler runs in place of the dialog's own loop. It reads the labels, changes the
        // proposed address, and presses the dialog's buttons.
        box.fake->dialogs.push_back([&](QDialog& d) {
            notes = d.findChild<QLabel*>("lblNotes")->text();
            upload = d.findChild<QLabel*>("lblUpload")->text();
            auto* address = d.findChild<QLineEdit*>("edtReceiverAddress");
            // QCOMPARE returns from the function it stands in when it fails. It is wrapped in a
            // lambda returning void, since this handler must return an int.
            [&] { QCOMPARE(address->text(), QString("https://forms.firma.de/formmailer/formmail.php")); }();
            // An address other than the proposed one, so the test can see that the typed text is
            // what gets taken.
            address->setText("https://forms.firma.de/kontakt/formmail.php");
            linkTest = d.findChild<QLabel*>("lblLinkTest")->text();
            d.findChild<QPushButton*>("btSetFormMailer")->click();
            d.findChild<QPushButton*>("btLinkTest")->click();
            d.findChild<QPushButton*>("btReadme")->click();
            return int(QDialog::Accepted);
        });
        window->findChild<QAction*>("actExportReceiver")->trigger();
        // The dialog was executed with this object name.
        QCOMPARE(box.fake->executedDialogs.back(), QString("TReceiverWrittenDialog"));
        QVERIFY(QFile::exists(folder + "/formmail.php"));
        QVERIFY(QFile::exists(folder + "/lib/Mailer.php"));
        const QByteArray config = DesignerSandbox::ReadFile(folder + "/config.php");
        QVERIFY(config.contains("'sender_copy' => false,"));
        QCOMPARE(notes, mq::ui::LanguageText("txtReceiverNoCopy"));
        QCOMPARE(upload, mq::ui::LanguageText("txtReceiverNextUpload").arg(folder));
        // The link test label shows the typed address with "?action=checkurl" appended.
        QCOMPARE(linkTest, QString("https://forms.firma.de/kontakt/formmail.php?action=checkurl"));
        QCOMPARE(window->Doc().formMailer, std::string("https://forms.firma.de/kontakt/formmail.php"));
        QCOMPARE(window->findChild<QComboBox*>("cboFormMailer")->currentText(),
                 QString("https://forms.firma.de/kontakt/formmail.php"));
        // Taking the address is one undo step, with this undo text.
        QCOMPARE(window->UndoStack().undoText(), QString("txtUndoChange|74"));
        QCOMPARE(box.fake->openedUrls.back(), linkTest);
        // The readme button opened README.txt in the written folder.
        QCOMPARE(box.fake->openedDocuments.back(), QDir(folder).filePath("README.txt"));
        QVERIFY(box.fake->Of("information").empty());

        // A second time: the configuration stays, its merged copy comes beside it.
        box.fake->folderNames.push_back(folder);
        box.fake->dialogs.push_back([&](QDialog& d) {
            notes = d.findChild<QLabel*>("lblNotes")->text();
            return int(QDialog::Accepted);
        });
        window->findChild<QAction*>("actExportReceiver")->trigger();
        QCOMPARE(DesignerSandbox::ReadFile(folder + "/config.php"), config);
        QVERIFY(QFile::exists(folder + "/config.new.php"));
        QVERIFY(notes.endsWith(mq::ui::LanguageText("txtReceiverConfigNew").replace("%1", folder)));

        // What the form should not go out with comes first.
        Arrange(*window, [&](Document& d) { d.thanksPage = "https://www.example.org/danke.html"; });
        box.fake->folderNames.push_back(folder);
        box.fake->dialogs.push_back([&](QDialog& d) {
            notes = d.findChild<QLabel*>("lblNotes")->text();
            return int(QDialog::Rejected);
        });
        window->findChild<QAction*>("actExportReceiver")->trigger();
        QVERIFY(notes.startsWith(
            mq::ui::LanguageText("txtReceiverExampleAddress").replace("%1", "https://www.example.org/danke.html") + "\n\n"));
        QVERIFY(box.fake->Of("information").empty());

        // Without the form mailer's files beside the program: a message, nothing written.
        QDir(box.AppFile("receiver")).removeRecursively();
        box.fake->folderNames.push_back(box.temp.path() + "/other");
        window->findChild<QAction*>("actExportReceiver")->trigger();
        QCOMPARE(box.fake->Of("message").size(), size_t(1));
        QVERIFY(!QFile::exists(box.temp.path() + "/other"));
        QCOMPARE(box.fake->unexpected, 0);
    }

    // A new document's form mailer, written into a new folder: the address typed in the
    // dialog and taken reaches config.php, and 'from' follows its host. A config.php the
    // user changed meanwhile stays as it is, and the dialog says which shared values differ.
    void theAddressTakenInTheDialogReachesTheConfiguration_data() {
        // One run with the config.php the designer wrote, one with a config.php the user changed
        // while the dialog was open.
        QTest::addColumn<bool>("edited");
        QTest::newRow("the designer's own config.php") << false;
        QTest::newRow("a config.php the user edited") << true;
    }
    void theAddressTakenInTheDialogReachesTheConfiguration() {
        QFETCH(bool, edited);
        PageSandbox box;
        CopyReceiverFiles(box);
        auto window = ShownWindow();
        Arrange(*window, [](Document& d) {
            d.recipient = "info@firma.de";
            d.formMailer = "https://www.example.com/cgi-bin/formmail.php";  // as a new document has it
            d.thanksPage = "https://www.firma.de/danke.html";
            // A note the writer gives each time: said once, at the top, not again under the address.
            d.senderCopy = true;
            d.captcha = false;
        });
        const QString folder = box.temp.path() + "/kontakt";
        const QString typed = "https://www.firma.de/kontakt/formmail.php";
        QByteArray userConfig;
        QString said;
        box.fake->folderNames.push_back(folder);
        box.fake->dialogs.push_back([&](QDialog& d) {
            if (edited) {
                // The file is changed while the dialog is open: after the designer wrote it and
                // before the address is taken.
                userConfig = DesignerSandbox::ReadFile(folder + "/config.php") + "// my own note\n";
                DesignerSandbox::WriteFile(folder + "/config.php", userConfig);
            }
            d.findChild<QLineEdit*>("edtReceiverAddress")->setText(typed);
            d.findChild<QPushButton*>("btSetFormMailer")->click();
            auto* update = d.findChild<QLabel*>("lblConfigUpdate");
            // isVisibleTo asks about the label relative to the dialog, so the answer does not
            // depend on the dialog itself being on screen.
            said = update->isVisibleTo(&d) ? update->text() : QString();
            return int(QDialog::Accepted);
        });
        window->findChild<QAction*>("actExportReceiver")->trigger();

        QCOMPARE(window->Doc().formMailer, typed.toStdString());
        const QByteArray config = DesignerSandbox::ReadFile(folder + "/config.php");
        if (!edited) {
            QVERIFY2(config.contains("'from' => 'noreply@www.firma.de',"), config.constData());
            QVERIFY(config.contains("'address' => '" + typed.toUtf8() + "',"));
            QVERIFY(!config.contains("example.com"));
            QVERIFY(!QFile::exists(folder + "/config.new.php"));
            QCOMPARE(said, German("txtReceiverConfigUpdated").replace("%1", typed));
        } else {
            QCOMPARE(config, userConfig);
            QVERIFY(QFile::exists(folder + "/config.new.php"));
            // The user's file stays byte for byte. The note lists each shared value that differs,
            // as old -> new: 'from' for both hosts, and 'address' from the new document's example
            // address to the typed one.
            QVERIFY2(said.contains(German("txtReceiverSharedDiffers").section("%1", 0, 0) +
                                   "'from': 'noreply@www.example.com' -> 'noreply@www.firma.de'; 'address': "
                                   "'https://www.example.com/cgi-bin/formmail.php' -> '" + typed + "'"),
                     qPrintable(said));
        }
        QCOMPARE(box.fake->unexpected, 0);
    }

    // The address the uploaded form mailer will have, as the dialog proposes it.
    void theProposedFormMailerAddress_data() {
        // Each row holds the form mailer's present address, the thank-you page, and the address
        // proposed for the folder "fm".
        QTest::addColumn<QString>("present");
        QTest::addColumn<QString>("thanks");
        QTest::addColumn<QString>("proposed");
        // The thank-you page's host, shop.example.net, wins over the present address, and gets the
        // folder and formmail.php.
        QTest::newRow("the thank-you page's host") << "https://www.example.com/cgi-bin/formmail.php"
                                                   << "https://shop.example.net/danke.html"
                                                   << "https://shop.example.net/fm/formmail.php";
        // A present address already in the folder fm is kept, whatever host the thank-you page
        // has.
        QTest::newRow("already in the folder") << "https://a.example/fm/formmail.php" << "https://b.example/"
                                               << "https://a.example/fm/formmail.php";
        // The thank-you page's port 8080 stays in the proposal.
        QTest::newRow("a port is kept") << "" << "http://127.0.0.1:8080/danke.html"
                                        << "http://127.0.0.1:8080/fm/formmail.php";
        // "danke.html" has no host, so the present address's host c.example is used.
        QTest::newRow("no usable thank-you page") << "https://c.example/x.php" << "danke.html"
                                                  << "https://c.example/fm/formmail.php";
        QTest::newRow("nothing to go by") << "" << "" << "https://www.example.com/fm/formmail.php";
    }
    void theProposedFormMailerAddress() {
        QFETCH(QString, present);
        QFETCH(QString, thanks);
        QFETCH(QString, proposed);
        QCOMPARE(mq::ui::ProposedReceiverAddress(present, thanks, "fm"), proposed);
    }

    // The folder chooser takes a new name typed in, inside a folder that exists.
    void theFolderChooserTakesANewFolderName() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("vorhanden"));
        // Each row holds the typed name, the folder it must give, and whether accept closes the
        // dialog. The third row asks for a folder inside a missing one and is refused.
        const struct { const char* typed; QString chosen; bool closes; } rows[] = {
            {"neu", dir.path() + "/neu", true},
            {"vorhanden", dir.path() + "/vorhanden", true},
            {"fehlt/neu", QString(), false},  // inside a folder that is not there: refused
        };
        for (const auto& row : rows) {
            mq::ui::FolderDialog chooser(nullptr, "Ordner", dir.path());
            chooser.show();
            auto* name = chooser.findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(name);
            name->setText(row.typed);
            // The timer fires inside the modal loop of a refusal's message box and closes it.
            // Otherwise accept would wait on that box for good.
            QTimer::singleShot(0, [] {
                // A refusal comes as a message box of the dialog's own.
                if (QWidget* box = QApplication::activeModalWidget(); box && box->objectName() != "FolderDialog")
                    box->close();
            });
            chooser.accept();
            QCOMPARE(chooser.result() == QDialog::Accepted, row.closes);
            if (row.closes) QCOMPARE(QDir::cleanPath(chooser.ChosenFolder()), row.chosen);
            // Even after the row "neu" was accepted, the folder neu does not exist: the chooser
            // only names a folder.
            QVERIFY(!QFileInfo::exists(dir.path() + "/neu"));  // nothing made by the chooser
        }
    }

    void withoutABrowserEveryOpeningCommandSaysSo() {
        PageSandbox box;
        auto window = ShownWindow();
        // From here on, opening a page or address fails as it does without a browser.
        box.fake->browserStarts = false;
        window->findChild<QLineEdit*>("edtDanke")->setText("https://www.example.com/danke.html");
        const struct { const char* what; std::function<void()> run; } commands[] = {
            {"preview", [&] { window->CommandPreview(); }},
            {"thank-you link test", [&] { window->findChild<QAction*>("actTestDanke")->trigger(); }},
            {"form-mailer link test", [&] { window->findChild<QAction*>("actTestFormMailer")->trigger(); }},
        };
        for (const auto& c : commands) {
            box.fake->shown.clear();
            c.run();
            const auto messages = box.fake->Of("message");
            QVERIFY2(messages.size() == 1, c.what);
            // The message names what was to be opened: the last address if one was opened,
            // otherwise the last document, and an empty text if neither was.
            const QString opened = box.fake->openedDocuments.empty() && box.fake->openedUrls.empty()
                                       ? QString()
                                       : (!box.fake->openedUrls.empty() ? box.fake->openedUrls.back()
                                                                       : box.fake->openedDocuments.back());
            QCOMPARE(messages[0].text, mq::ui::LanguageText("txtNoBrowser").replace("%1", opened));
            box.fake->openedUrls.clear();
            box.fake->openedDocuments.clear();
        }
        // With a browser nothing is said.
        box.fake->browserStarts = true;
        box.fake->shown.clear();
        window->findChild<QAction*>("actHelp")->trigger();
        QVERIFY(box.fake->shown.empty());
    }

    // Without a program for web pages the help offers itself in a window of the program's
    // own: F1 and the form mailer's help, each with its page.
    void withoutABrowserTheHelpOffersAWindowOfItsOwn() {
        PageSandbox box;
        // One help page and one form mailer page, each with its own heading, checked below.
        QDir(box.AppFolder()).mkpath("help/de");
        DesignerSandbox::WriteFile(box.AppFile("help/de/index.html"),
                                   "<html><head><title>Hilfe</title></head><body><h1>Erste Schritte</h1></body></html>");
        DesignerSandbox::WriteFile(box.AppFile("de_formmailer.htm"), "<html><body><h1>Der FormMailer</h1></body></html>");
        auto window = ShownWindow();
        box.fake->browserStarts = false;

        // No: nothing else.
        box.fake->answers.push_back(Answer::No);
        window->findChild<QAction*>("actHelp")->trigger();
        const auto questions = box.fake->Of("question-information");
        QCOMPARE(questions.size(), size_t(1));
        // The question names the page that could not be opened in a browser.
        QCOMPARE(questions[0].text, German("txtNoBrowserHelp").replace("%1", box.AppFile("help/de/index.html")));
        QVERIFY(!window->Help());
        QVERIFY(box.fake->Of("message").empty());

        // Yes: the page in the program's own window.
        const std::pair<const char*, const char*> helps[] = {{"actHelp", "Erste Schritte"},
                                                             {"actFormMailerHelp", "Der FormMailer"}};
        for (const auto& [action, heading] : helps) {
            box.fake->answers.push_back(Answer::Yes);
            window->findChild<QAction*>(action)->trigger();
            QVERIFY(window->Help());
            QVERIFY(window->Help()->isVisible());
            // The program's window shows the very page that was to be opened, and holds its
            // heading.
            QCOMPARE(window->Help()->Browser()->source(), QUrl::fromLocalFile(box.fake->openedDocuments.back()));
            QVERIFY2(window->Help()->Browser()->toPlainText().contains(heading),
                     qPrintable(window->Help()->Browser()->toPlainText()));
        }
        // The help window's title is the Help text without its mnemonic ampersand.
        QCOMPARE(window->Help()->windowTitle(), German(TextKey::Help).remove('&'));
        QCOMPARE(box.fake->unexpected, 0);
    }

    // The help pages lie beside the program and tell the user what the page
    // sends to the form mailer: every hidden input the template names.
    void theHelpPagesDescribeWhatThePageSends_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("lang");
        QTest::newRow("de") << "de_formmailer.htm" << "de";
        QTest::newRow("en") << "en_formmailer.htm" << "en";
        QTest::newRow("fr") << "fr_formmailer.htm" << "fr";
        QTest::newRow("it") << "it_formmailer.htm" << "it";
    }
    void theHelpPagesDescribeWhatThePageSends() {
        QFETCH(QString, page);
        QFETCH(QString, lang);
        // The help page from the resources must be there, and must equal the copy beside the built
        // program byte for byte.
        const QByteArray source = DesignerSandbox::ReadFile(QString(MQ_RESOURCE_DIR) + "/" + page);
        QVERIFY2(!source.isEmpty(), qPrintable(page));
        QCOMPARE(DesignerSandbox::ReadFile(QString(MQ_BIN_DIR) + "/" + page), source);
        const QString html = QString::fromUtf8(source);
        QVERIFY(html.contains("<html lang=\"" + lang + "\">"));
        QVERIFY(html.contains("<meta charset=\"utf-8\">"));
        QVERIFY(html.trimmed().endsWith("</html>"));
        // Texts each page must name: the link test's suffix, the settings file, its section and
        // key, and 255.
        for (const char* text : {"?action=checkurl", "ProgramSettings.ini", "[FormMailer]", "Key=77", "255"})
            QVERIFY2(html.contains(text), text);

        // The names of the hidden inputs from the comment at the top of the template.
        const QString templ = QString::fromUtf8(DesignerSandbox::ReadFile(QString(MQ_RESOURCE_DIR) + "/template.htm"));
        // Only the text up to the template's first "-->" is searched: its opening comment.
        const QString comment = templ.section("-->", 0, 0);
        QStringList inputs;
        // The hidden inputs by name: formid, every settings name, admin with an optional digit,
        // ReturnToSender and captcha_code.
        const QRegularExpression name(R"(\b(formid|settings\w*|admin\d?|ReturnToSender|captcha_code)\b)");
        for (auto it = name.globalMatch(comment); it.hasNext();) {
            const QString input = it.next().captured(1);
            // Each name is kept once, however often the comment repeats it.
            if (!inputs.contains(input)) inputs << input;
        }
        // The template names at least 18 distinct inputs, and each must appear in the help page as
        // <code>name</code>.
        QVERIFY(inputs.size() >= 18);
        for (const QString& input : inputs) QVERIFY2(html.contains("<code>" + input + "</code>"), qPrintable(input));
    }

    // Pictures for the README, when asked for: the "HTML-Code" tab with a default project.
    void screenshotOfTheCodeView() {
        // Screenshots are taken only when MQ_SCREENSHOT_DIR names a folder. Otherwise the test is
        // skipped.
        const QString folder = qEnvironmentVariable("MQ_SCREENSHOT_DIR");
        if (folder.isEmpty()) QSKIP("set MQ_SCREENSHOT_DIR to take screenshots");
        PageSandbox box;
        auto window = ShownWindow();
        window->resize(1000, 720);
        // The second argument, true, is passed here, where the other tests pass false when loading
        // a project file.
        window->LoadFile(QString(MQ_RESOURCE_DIR) + "/default_de.qvf", true);
        ShowCodeTab(*window);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The view is scrolled down to value 200, past the page's head, and given 50 ms to repaint
        // before the grab.
        Code(*window)->verticalScrollBar()->setValue(200);
        QTest::qWait(50);
        QVERIFY(window->grab().save(folder + "/main_code_view.png"));
        // With the find bar open on a word of the page.
        window->findChild<CodeFindBar*>("CodeFindBar")->Open();
        QTest::keyClicks(window->findChild<QLineEdit*>("edtCodeFind"), "Betreff");
        QTest::qWait(50);
        QVERIFY(window->grab().save(folder + "/main_code_find.png"));
        QVERIFY(box.fake->shown.empty());
    }
};

MQ_UI_TEST(MainWindowCommandsTest)
}  // namespace main_window_commands_test
#include "main_window_commands_test.moc"
