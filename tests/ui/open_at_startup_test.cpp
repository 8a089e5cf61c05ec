// SPDX-License-Identifier: GPL-3.0-or-later
// `mailquill FILE.qvf`: the file named on the command line is opened when the
// window first appears, in place of the new-document chooser, and a file that
// cannot be opened is reported as the open command reports it.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>

#include "ui_test_main.h"
#include "settings/program_settings.h"
#include "ui/application.h"
#include "ui/main_window.h"
#include "ui_test_support.h"

namespace open_at_startup_test {

using namespace mq;
using namespace mq::ui;
using mqtest::DesignerSandbox;
using mqtest::German;

namespace {

// Reads the first column of each top-level row of the tree named "itemList", in order, which is
// how the tests see which fields an opened project lists; the view pointer is not checked, so the
// window must have that child.
QStringList ListedFieldNames(const MainWindow& window) {
    QStringList names;
    const auto* view = window.findChild<QTreeWidget*>("itemList");
    for (int row = 0; row < view->topLevelItemCount(); ++row) names << view->topLevelItem(row)->text(0);
    return names;
}

}  // namespace

// Each slot builds its own DesignerSandbox, so the recorded dialogs and messages in box.fake start
// empty for every test.
class OpenAtStartupTest : public QObject {
    Q_OBJECT

    // Starts the designer as the program does, with `file` as its argument, and
    // waits until the start-up document has come.
    static std::unique_ptr<MainWindow> StartWith(DesignerSandbox& box, const QString& file) {
        // The arguments are built as a real command line: the program name, then both folder
        // options pointing at the sandbox, then the file only when one is given, so an empty
        // QString starts the designer with no file argument at all.
        QString error;
        QStringList arguments{"mailquill", "--app-folder", box.AppFolder(), "--data-folder", box.DataFolder()};
        if (!file.isEmpty()) arguments << file;
        const auto options = ParseDesignerOptions(arguments, &error);
        // qFatal stops the whole run instead of failing one slot, because nothing after this point
        // can work without parsed options.
        if (!options) qFatal("options rejected: %s", qPrintable(error));
        auto window = StartDesigner(*qApp, *options, box.reporter);
        window->show();
        // The start-up document is opened from the timer named "StartupTimer"; once it is no
        // longer active, within 5000 ms, the chooser or the file open has run and the window's
        // state can be checked.
        auto* timer = window->findChild<QTimer*>("StartupTimer");
        if (!QTest::qWaitFor([timer] { return !timer->isActive(); }, 5000)) qFatal("no start-up document");
        return window;
    }

private slots:
    // Each row gives the arguments after the program name and the projectFile and appFolder the
    // parser must produce, an empty string meaning no value; for example "sub/../form.qvf" is
    // resolved against the current directory and normalised, so the expected file is cwd +
    // "/form.qvf".
    void theFileArgument_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("projectFile");
        QTest::addColumn<QString>("appFolder");
        const QString cwd = QDir::currentPath();
        QTest::newRow("none") << QStringList{} << "" << "";
        QTest::newRow("absolute") << QStringList{"/p/form.qvf"} << "/p/form.qvf" << "";
        QTest::newRow("relative, made absolute") << QStringList{"sub/../form.qvf"} << cwd + "/form.qvf" << "";
        QTest::newRow("the first of several") << QStringList{"/p/a.qvf", "/p/b.qvf"} << "/p/a.qvf" << "";
        // "--app-folder" takes "/a" as its value, so "/p/a.qvf" is the first free argument, and
        // the flag after it is not taken for a file.
        QTest::newRow("options before and after")
            << QStringList{"--app-folder", "/a", "/p/a.qvf", "--quit-after-first-document"} << "/p/a.qvf" << "/a";
        // The value after a folder option belongs to that option even when it looks like a project
        // file, so no project file is set.
        QTest::newRow("a folder option's value is no file") << QStringList{"--app-folder", "/p/a.qvf"} << "" << "/p/a.qvf";
        // After "--" a name starting with a dash is a file, not an option, and is made absolute
        // like any relative name.
        QTest::newRow("after --, a name with a dash") << QStringList{"--", "-form.qvf"} << cwd + "/-form.qvf" << "";
        QTest::newRow("an empty argument is skipped") << QStringList{"", "/p/a.qvf"} << "/p/a.qvf" << "";
    }
    void theFileArgument() {
        QFETCH(QStringList, arguments);
        // The data rows leave out the program name, so it is put in front here, in the same place
        // StartWith puts it.
        arguments.prepend("mailquill");
        QString error;
        const auto options = ParseDesignerOptions(arguments, &error);
        QVERIFY2(options.has_value(), qPrintable(error));
        // QTEST compares the value with the column of the same name in the current data row.
        QTEST(options->projectFile, "projectFile");
        QTEST(options->appFolder, "appFolder");
    }

    // A file argument does not make the parser lenient: an unknown option still rejects the whole
    // line, and the error text names that option.
    void anUnknownOptionBesideAFileIsStillAnError() {
        QString error;
        QVERIFY(!ParseDesignerOptions({"mailquill", "/p/a.qvf", "--fast"}, &error));
        QVERIFY(error.contains("--fast"));
    }

    // The second row shows that the name ending does not decide whether the file opens, since both
    // rows copy the same .qvf fixture.
    void theNamedProjectOpensInsteadOfTheChooser_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("a .qvf file") << "kontakt.qvf";
        // The desktop recognises a renamed project by its content and hands it over too.
        QTest::newRow("a project renamed") << "kontakt.txt";
    }
    void theNamedProjectOpensInsteadOfTheChooser() {
        QFETCH(QString, name);
        DesignerSandbox box;
        const QString file = box.WorkFile(name);
        DesignerSandbox::CopyInto(DesignerSandbox::Fixture("default_en.qvf"), file);

        auto window = StartWith(box, file);

        // No executed dialog and nothing shown means the chooser was skipped and no error came;
        // the status, file name, field list and title edit then all come from the fixture.
        QCOMPARE(box.fake->executedDialogs, std::vector<QString>{});  // no chooser
        QCOMPARE(box.fake->shown.size(), size_t(0));
        QCOMPARE(window->StatusText(), file);
        QVERIFY(window->HasFileName);
        QCOMPARE(window->CurrentFileName, file);
        QCOMPARE(ListedFieldNames(*window), (QStringList{"email", "message"}));
        QCOMPARE(window->findChild<QLineEdit*>("edtFormTitel")->text(), QString("Default en"));
    }

    void withoutAFileTheChooserComes() {
        DesignerSandbox box;
        // The queued handler answers the first executed dialog by rejecting it, so the chooser
        // closes without a document and the window stays untitled.
        box.fake->dialogs.push_back([](QDialog& d) {
            d.reject();
            return d.result();
        });
        auto window = StartWith(box, QString());
        QCOMPARE(box.fake->executedDialogs, std::vector<QString>{"TFormType"});
        QVERIFY(!window->HasFileName);
        QCOMPARE(window->StatusText(), QString("unbenannt.qvf"));
    }

    // A missing file gives exactly one message, with the translated txtMainFrmFileNotFound text,
    // and the chooser does not come in its place.
    void aMissingFileIsReportedAsTheOpenCommandReportsIt() {
        DesignerSandbox box;
        auto window = StartWith(box, box.WorkFile("missing.qvf"));
        QCOMPARE(box.fake->executedDialogs, std::vector<QString>{});
        QCOMPARE(box.fake->shown.size(), size_t(1));
        QCOMPARE(box.fake->shown[0].kind, QString("message"));
        QCOMPARE(box.fake->shown[0].text, German("txtMainFrmFileNotFound"));
        QVERIFY(!window->HasFileName);
        QCOMPARE(window->StatusText(), QString("unbenannt.qvf"));
    }

    // A folder exists but is not a file, and it gets the same single message as a missing file.
    void aFolderIsNoFile() {
        DesignerSandbox box;
        auto window = StartWith(box, box.work.path());
        QCOMPARE(box.fake->shown.size(), size_t(1));
        QCOMPARE(box.fake->shown[0].text, German("txtMainFrmFileNotFound"));
        QCOMPARE(window->StatusText(), QString("unbenannt.qvf"));
    }

    // The fixture is a file with the wrong content; the error's title joins two translated texts
    // with a blank line, the second filled with the fixture's path, and its text begins with the
    // exception's class and message.
    void aFileThatIsNoProjectShowsTheLoadError() {
        DesignerSandbox box;
        auto window = StartWith(box, DesignerSandbox::Fixture("wrong_program.qvf"));
        const auto errors = box.fake->Of("error");
        QCOMPARE(errors.size(), size_t(1));
        QCOMPARE(errors[0].title, German("txtMainFrmNoQVFile") + "\n\n" +
                                      German("txtOpenErrWrongFile").arg(DesignerSandbox::Fixture("wrong_program.qvf")));
        QVERIFY2(errors[0].text.startsWith("Exception Class: Exception\r\nMessage:Wrong File"),
                 qPrintable(errors[0].text));
        QCOMPARE(box.fake->executedDialogs, std::vector<QString>{});
        QVERIFY(!window->HasFileName);
        QCOMPARE(window->StatusText(), QString("unbenannt.qvf"));
    }
};

MQ_UI_TEST(OpenAtStartupTest)
}  // namespace open_at_startup_test
#include "open_at_startup_test.moc"
