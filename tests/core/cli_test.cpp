// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real mailquill-cli binary, as a user or a script would.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "export/text_replace.h"
#include "model/document.h"
#include "persistence/file_io.h"
#include "persistence/project_file.h"
#include "platform/files.h"
#include "test_paths.h"
#include "test_support.h"

namespace cli_test {

namespace {

// Collects what one CLI run left behind. exitCode starts at -1, so a result that no run filled in
// never passes for success (0) or for either failure code (1, 2) that the tests expect.
struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Base fixture. Each test gets its own temporary folder, so one test's data folder, captured
// output and written projects never meet another's.
class CliTest : public ::testing::Test {
protected:
    // Runs the CLI with the fixture program folder and a fresh data folder.
    // Standard output goes to a file of the test's, or to `stdoutPath` when given (/dev/full, say).
    CliResult Run(std::vector<std::string> args, bool withFolders = true, const std::string& stdoutPath = {}) {
        // withFolders appends the folder options after the caller's arguments. Tests that place
        // options themselves, or that check usage errors, pass false so the command line reaches
        // the program exactly as written; a trailing "--data-folder" would otherwise get a value.
        if (withFolders) {
            args.insert(args.end(), {"--app-folder", MQ_FIXTURE_DIR "/cli/app", "--data-folder", dataFolder()});
        }
        // When stdoutPath is given the output is not read back, since it may be a device such as
        // /dev/full, so r.out stays empty for such runs.
        const std::string outPath = stdoutPath.empty() ? tmp_.Path("stdout.txt") : stdoutPath;
        const std::string errPath = tmp_.Path("stderr.txt");
        CliResult r;
        // Both streams go to the same two paths for every run in a test, so each result is read
        // right after its own run and before the next one starts.
        r.exitCode = mqtest::RunProgram(MQ_CLI_PATH, args, outPath, errPath);
        if (stdoutPath.empty()) r.out = mq::ReadWholeFile(outPath);
        r.err = mq::ReadWholeFile(errPath);
        return r;
    }
    // A path under the temporary folder that does not exist until a run or a test creates it;
    // TheDataFolderIsPreparedAsTheDesignerDoes shows the CLI creating it on first use.
    std::string dataFolder() const { return tmp_.Path("data"); }
    // The name is appended as given to the fixture folder's project subfolder.
    std::string Fixture(const std::string& name) const { return MQ_FIXTURE_DIR "/project/" + name; }

    mqtest::TempDir tmp_;
};

}  // namespace

// Resave loads a project and writes it again. Comparing against a stored canonical file pins the
// writer's exact bytes, and the second round trip shows the canonical file is a fixed point.
TEST_F(CliTest, ResaveTurnsAHandWrittenFileIntoTheCanonicalOne) {
    const std::string out = tmp_.Path("out.qvf");
    // Run appends the fixture app folder and a fresh data folder after the output path.
    const CliResult r = Run({"resave", Fixture("handwritten.qvf"), out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A clean load and save prints nothing to standard error.
    EXPECT_EQ(r.err, "");
    // The empty form-mailer address took the first stored link, the missing
    // captcha message the language text; element order, line breaks and
    // defaults are those of a saved document.
    EXPECT_EQ(mq::ReadWholeFile(out), mq::ReadWholeFile(Fixture("handwritten.canonical.qvf")));
    // Re-saving the canonical file changes nothing.
    const std::string again = tmp_.Path("again.qvf");
    ASSERT_EQ(Run({"resave", out, again}).exitCode, 0);
    EXPECT_EQ(mq::ReadWholeFile(again), mq::ReadWholeFile(out));
}

// check reports the field count and the form type with its name in brackets. A type the program
// does not know is still reported, as "unknown", and the run exits with 0 rather than failing.
TEST_F(CliTest, CheckPrintsTheFieldCountAndFormType) {
    // withFolders is false and --data-folder comes before the command, so options are accepted
    // ahead of the subcommand too; no --app-folder is passed here.
    const CliResult r = Run({"--data-folder", dataFolder(), "check", Fixture("handwritten.qvf")}, false);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "fields: 4\nform type: 1 (Bootstrap)\n");
    const CliResult unknown = Run({"--data-folder", dataFolder(), "check", Fixture("unknown_form_type.qvf")}, false);
    EXPECT_EQ(unknown.exitCode, 0) << unknown.err;
    EXPECT_EQ(unknown.out, "fields: 0\nform type: 2 (unknown)\n");
}

// The data folder does not exist before this run. A single check creates the three files there,
// and formmailers.xml must match the app folder's copy byte for byte.
TEST_F(CliTest, TheDataFolderIsPreparedAsTheDesignerDoes) {
    ASSERT_EQ(Run({"check", Fixture("initial_document.qvf")}).exitCode, 0);
    for (const char* name : {"ProgramSettings.ini", "formmailers.xml", "vorlagen.xml"})
        EXPECT_TRUE(std::filesystem::exists(dataFolder() + "/" + name)) << name;
    EXPECT_EQ(mq::ReadWholeFile(dataFolder() + "/formmailers.xml"),
              mq::ReadWholeFile(MQ_FIXTURE_DIR "/cli/app/formmailers.xml"));
}

// Four load failures: a file whose Prog names another program, truncated XML, a non-numeric form
// type, and a file that does not exist.
TEST_F(CliTest, AFailedLoadPrintsTheMessageAndWritesNothing) {
    mq::WriteFileAtomically(tmp_.Path("other.qvf"),
                            "<xml><FileInfo><Prog>Other</Prog></FileInfo><FileContent/></xml>");
    mq::WriteFileAtomically(tmp_.Path("broken.qvf"), "<xml><FileInfo>");
    mq::WriteFileAtomically(tmp_.Path("badvalue.qvf"),
                            "<xml><FileInfo><Prog>Mailquill</Prog></FileInfo><FileContent>"
                            "<ComboFormType>x</ComboFormType></FileContent></xml>");
    // A null message means the exact text is not pinned, only that some message appears; the
    // wrong-program case has a fixed text.
    const struct { const char* input; const char* message; } cases[] = {
        {"other.qvf", "Wrong File\n"},
        {"broken.qvf", nullptr},
        {"badvalue.qvf", nullptr},
        {"missing.qvf", nullptr},
    };
    for (const auto& c : cases) {
        // Every case uses the same output path, and none may create it, so a file left behind by
        // one case would also fail the checks of the next.
        const std::string out = tmp_.Path("out.qvf");
        const CliResult r = Run({"resave", tmp_.Path(c.input), out});
        EXPECT_EQ(r.exitCode, 1) << c.input;
        if (c.message) EXPECT_EQ(r.err, c.message);
        else EXPECT_FALSE(r.err.empty()) << c.input;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.input;
    }
    // An existing output file stays as it was.
    mq::WriteFileAtomically(tmp_.Path("keep.qvf"), "old");
    // A failed load must neither truncate nor replace an output file that already exists; the file
    // still holds "old" afterwards.
    EXPECT_EQ(Run({"resave", tmp_.Path("other.qvf"), tmp_.Path("keep.qvf")}).exitCode, 1);
    EXPECT_EQ(mq::ReadWholeFile(tmp_.Path("keep.qvf")), "old");
}

// Exit code 2 marks command-line mistakes and always comes with the usage text on standard error.
// Exit code 1 is kept for failures of the work itself.
TEST_F(CliTest, UsageErrorsExitWithTwo) {
    // In order: no arguments, an unknown command, a command without its file, resave with only one
    // of its two paths, an unknown option, and an option missing its value.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate", "x.qvf"},
        {"check"},
        {"resave", "only-one.qvf"},
        {"check", "a.qvf", "--no-such-option"},
        {"check", "a.qvf", "--data-folder"},
    };
    for (const auto& args : cases) {
        const CliResult r = Run(args, false);
        // The label is the command word, or empty for the run with no arguments, so a failing case
        // can be told apart.
        EXPECT_EQ(r.exitCode, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(r.err.find("Usage:"), std::string::npos);
    }
    // --help and --version are not usage errors: both exit with 0.
    EXPECT_EQ(Run({"--help"}, false).exitCode, 0);
    const CliResult v = Run({"--version"}, false);
    EXPECT_EQ(v.exitCode, 0);
    // rfind with position 0 returns 0 only when the output starts with the program name and a
    // space.
    EXPECT_EQ(v.out.rfind("mailquill-cli ", 0), 0u);
}

namespace {

// Export runs against the pipeline fixture folder, whose template shows the fields.
class CliExportTest : public CliTest {
protected:
    // Puts the export command first and the pipeline fixture folder and data folder last. The
    // project and options sit in between, in whatever order the test gives them.
    CliResult Export(std::vector<std::string> args) {
        args.insert(args.begin(), "export");
        args.insert(args.end(), {"--app-folder", MQ_FIXTURE_DIR "/pipeline", "--data-folder", dataFolder()});
        return Run(args, false);
    }
};

}  // namespace

// With -o the page goes to the file; without it the same bytes go to standard output. Options work
// both as "--opt value" and as "--opt=value", before or after the project.
TEST_F(CliExportTest, WritesThePageFileOrTheSameBytesToStandardOutput) {
    const std::string out = tmp_.Path("form.html");
    const CliResult toFile = Export({Fixture("handwritten.qvf"), "-o", out, "--form-type", "0", "--form-id", "42"});
    ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
    const std::string page = mq::ReadWholeFile(out);
    // The page must open with the first field's row from the template, and its CRLF line ending
    // must come through unchanged.
    EXPECT_EQ(page.rfind("<html><tr><td align=\"right\"  valign=\"top\" class=\"my\" nowrap>Ihr Name</td>\r\n", 0), 0u);
    // The calendar field's year range reaches the script call.
    EXPECT_NE(page.find("termin_Cal = new DynCal('termin_Cal', 'termin_Callback',2026,2028);"), std::string::npos);
    // The page ends with a newline.
    EXPECT_EQ(page.back(), '\n');

    const CliResult toStdout = Export({"--form-id=42", "--form-type=0", Fixture("handwritten.qvf")});
    ASSERT_EQ(toStdout.exitCode, 0) << toStdout.err;
    EXPECT_EQ(toStdout.out, page);
}

// File and folder names with spaces and letters beyond ASCII reach the program
// and the files as they are (on Windows through its wide-character calls).
TEST_F(CliExportTest, NamesWithSpacesAndAccentedLettersWork) {
    // The folder, project, copy and page names mix spaces with non-ASCII letters written as UTF-8
    // byte escapes. PathFromUtf8 converts them to the platform path type so the test itself
    // creates the folder correctly.
    const std::string folder = tmp_.Path("Formulare f\xC3\xBCr Zo\xC3\xAB");
    std::filesystem::create_directories(mq::platform::PathFromUtf8(folder));
    const std::string project = folder + "/Anfrage M\xC3\xA4rz.qvf";
    mq::WriteFileAtomically(project, mq::ReadWholeFile(Fixture("handwritten.qvf")));

    const std::string copy = folder + "/Kopie \xC3\xA9t\xC3\xA9.qvf";
    // resave reads and writes through these names, and the copy must equal the canonical file,
    // just as with plain names.
    const CliResult resaved = Run({"resave", project, copy});
    ASSERT_EQ(resaved.exitCode, 0) << resaved.err;
    EXPECT_EQ(mq::ReadWholeFile(copy), mq::ReadWholeFile(Fixture("handwritten.canonical.qvf")));

    const std::string page = folder + "/Seite \xC3\x9F.html";
    const CliResult exported = Export({copy, "-o", page, "--form-type", "0", "--form-id", "42"});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    // Exporting to standard output gives the same bytes as the file written through the non-ASCII
    // name.
    EXPECT_EQ(Export({"--form-id=42", "--form-type=0", copy}).out, mq::ReadWholeFile(page));
    // The names on disk are exactly these, not the same letters in another encoding.
    std::vector<std::string> names;
    // Utf8FromPath turns each name on disk back into UTF-8 for comparison with the strings above.
    // The list is sorted because directory order is unspecified.
    for (const auto& entry : std::filesystem::directory_iterator(mq::platform::PathFromUtf8(folder))) {
        names.push_back(mq::platform::Utf8FromPath(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Anfrage M\xC3\xA4rz.qvf", "Kopie \xC3\xA9t\xC3\xA9.qvf",
                                               "Seite \xC3\x9F.html"}));
    // A missing file is named in the message as it was given.
    const CliResult missing = Run({"check", folder + "/fehlt \xC3\xB6.qvf"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("fehlt \xC3\xB6.qvf"), std::string::npos) << missing.err;
}

// --form-type overrides the project's stored design for one run only. The initial document under
// the Standard design yields the bare html element followed by a CRLF and a newline.
TEST_F(CliExportTest, FormTypeChoosesTheDesignForThisExportOnly) {
    // The fixture is a Bootstrap project; the Standard design can still be asked for.
    EXPECT_EQ(Export({Fixture("handwritten.qvf"), "--form-type", "0"}).exitCode, 0);
    const CliResult r = Export({Fixture("initial_document.qvf"), "--form-type", "0"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "<html></html>\r\n\n");
}

// Without a template the export fails with exit 1 and names template.htm, and no page file is
// created.
TEST_F(CliExportTest, AFailedExportLeavesNoFile) {
    const std::string out = tmp_.Path("form.html");
    // The data folder's program folder has no template: the export stops with the file error.
    const CliResult r = Run({"export", Fixture("initial_document.qvf"), "-o", out, "--app-folder", tmp_.Path("nothing"),
                             "--data-folder", dataFolder()},
                            false);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("template.htm"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(out));

    // The folder no/dir does not exist. The run fails with exit 1 and a message naming the path it
    // could not write.
    const CliResult unwritable = Export({Fixture("initial_document.qvf"), "--form-type", "0", "-o", tmp_.Path("no/dir/x.html")});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("no/dir/x.html"), std::string::npos) << unwritable.err;
}

// A Bootstrap page that keeps its libraries beside it: written to a file, it
// gets the folder; on standard output it keeps the CDN and says so; without
// the libraries beside the program nothing is written. The project is the
// published one without the page for every visitor, whose date field would
// bring its own calendar and need no jQuery.
TEST_F(CliTest, TheLibrariesGoBesideThePageFile) {
    // The golden published project with chkAccessiblePage switched from -1 to 0, written to a file
    // of this test's own.
    const std::string project = tmp_.Path("libraries.qvf");
    const std::string published = mq::ReadWholeFile(MQ_FIXTURE_DIR "/golden/all_kinds_published.qvf");
    const std::string accessible = "<chkAccessiblePage>-1</chkAccessiblePage>";
    // Guards the replacement: without the exact element, ReplaceAll would change nothing and the
    // test would quietly run on the accessible page.
    ASSERT_NE(published.find(accessible), std::string::npos);
    mq::WriteFileAtomically(project, mq::ReplaceAll(published, accessible, "<chkAccessiblePage>0</chkAccessiblePage>"));
    // MQ_BIN_DIR serves as the app folder because it holds the templates together with the
    // libraries the Bootstrap export copies.
    const std::vector<std::string> folders = {"--app-folder", MQ_BIN_DIR, "--data-folder", dataFolder()};
    // Each run exports as Bootstrap (form type 1) with form ID 7. Extra arguments go between these
    // and the folder options.
    auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"export", project, "--form-type", "1", "--form-id", "7"});
        args.insert(args.end(), folders.begin(), folders.end());
        return Run(args, false);
    };
    const std::string out = tmp_.Path("seite.html");
    const CliResult toFile = run({"-o", out});
    ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
    // The fixture's example addresses are warned about; the libraries have nothing to say.
    EXPECT_EQ(toFile.err.find("libraries"), std::string::npos) << toFile.err;
    // For seite.html the script tag points to a folder named after the page with a "_files"
    // suffix, relative to the page.
    EXPECT_NE(mq::ReadWholeFile(out).find("<script src=\"seite_files/jquery/jquery.min.js\"></script>"), std::string::npos);
    // Each listed library file must be copied into that folder as a regular file.
    for (const char* file : {"bootstrap/css/bootstrap.min.css", "jquery/jquery.min.js", "jquery-ui/jquery-ui.min.js",
                             "jquery-ui/LICENSE"})
        EXPECT_TRUE(std::filesystem::is_regular_file(tmp_.Path(std::string("seite_files/") + file))) << file;

    // With no -o there is no folder beside the page, so the script tags keep their CDN URLs and a
    // note on standard error says so.
    const CliResult toStdout = run({});
    ASSERT_EQ(toStdout.exitCode, 0) << toStdout.err;
    EXPECT_NE(toStdout.out.find("https://cdn.jsdelivr.net/npm/jquery@3.7.1/dist/jquery.min.js"), std::string::npos);
    EXPECT_NE(toStdout.err.find("standard output loads its libraries from their CDN addresses"), std::string::npos);
    // The Standard design loads no libraries: nothing to say.
    const CliResult standard = Run({"export", project, "--form-type", "0", "--app-folder", MQ_BIN_DIR, "--data-folder",
                                    dataFolder()},
                                   false);
    // Form type 0 loads no libraries, so no library note appears.
    EXPECT_EQ(standard.exitCode, 0);
    EXPECT_EQ(standard.err.find("libraries"), std::string::npos) << standard.err;

    // app.path ends with "/", which the substr below strips before the copy.
    mqtest::TempDir app;  // the templates without the libraries
    // Named without its final "/": libstdc++ for Windows copies nothing into a folder named with one.
    std::filesystem::copy(MQ_RESOURCE_DIR, app.path.substr(0, app.path.size() - 1),
                          std::filesystem::copy_options::recursive);
    // This app folder has the templates but not the libraries. A Bootstrap export into it must
    // fail naming bootstrap.min.css and leave neither the page nor its _files folder behind.
    const std::string missing = tmp_.Path("ohne.html");
    const CliResult without = Run({"export", project, "--form-type", "1", "-o", missing, "--app-folder", app.path,
                                   "--data-folder", dataFolder()},
                                  false);
    EXPECT_EQ(without.exitCode, 1);
    EXPECT_NE(without.err.find("bootstrap.min.css"), std::string::npos) << without.err;
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_FALSE(std::filesystem::exists(tmp_.Path("ohne_files")));
}

// A stored form type of 2 is no design the export knows. With or without -o, the run fails with
// exit 1, names the ComboFormType value, prints nothing to standard output and writes no file.
TEST_F(CliExportTest, AnUnknownFormTypeIsAFailureWithAMessage) {
    const std::string out = tmp_.Path("form.html");
    // Both cases check the same path. The second has no -o, so the check there also confirms the
    // first case left nothing.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {Fixture("unknown_form_type.qvf"), "-o", out},
             {Fixture("unknown_form_type.qvf")},
         }) {
        const CliResult r = Export(args);
        EXPECT_EQ(r.exitCode, 1) << args.size();
        EXPECT_NE(r.err.find("ComboFormType) is 2"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // The design chosen for this export alone still works for such a project.
    EXPECT_EQ(Export({Fixture("unknown_form_type.qvf"), "--form-type", "0"}).exitCode, 0);
}

// /dev/full accepts writes but fails each one with "No space left on device". The CLI must notice
// the failed write, exit with 1 and report it with the system's message.
TEST_F(CliExportTest, StandardOutputThatCannotBeWrittenIsReported) {
    // GTEST_SKIP returns from the test body, so the device path is never used on Windows.
    if (mqtest::kWindows) GTEST_SKIP() << "Windows has no device that is always full, like /dev/full";
    const CliResult r = Run({"export", Fixture("initial_document.qvf"), "--form-type", "0", "--app-folder",
                             MQ_FIXTURE_DIR "/pipeline", "--data-folder", dataFolder()},
                            false, "/dev/full");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("standard output"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
}

TEST_F(CliExportTest, ThePageSizeLimitComesFromTheProgramSettings) {
    mq::Document doc;
    doc.formType = 0;
    // With the closing text set below, the page holds 20000 × 100 = 2,000,000 bytes of it, which
    // is the 2 MB the next comment speaks of.
    for (int i = 0; i < 20000; ++i) doc.extra.standardTemplate += "<!-- TEXTENDE -->";
    doc.closingText = std::string(100, 'e');  // a page of 2 MB
    const std::string project = tmp_.Path("repeats.qvf"), out = tmp_.Path("form.html");
    mq::ProjectFile::Write(doc, project);

    // The settings file can only be written once its folder exists. Run has not created that
    // folder yet in this test.
    std::filesystem::create_directories(dataFolder());
    mq::WriteFileAtomically(dataFolder() + "/ProgramSettings.ini",
                            "[Language]\nlang=Deutsch\nfirst=0\n[Export]\nMaxPageMB=1\n");
    // Under MaxPageMB=1 the page is too large. The export stops with exit 1, names the setting,
    // and writes no file.
    const CliResult refused = Export({project, "-o", out});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("MaxPageMB"), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(out));

    mq::WriteFileAtomically(dataFolder() + "/ProgramSettings.ini",
                            "[Language]\nlang=Deutsch\nfirst=0\n[Export]\nMaxPageMB=2\n");
    // Under MaxPageMB=2 the same page fits and is written.
    const CliResult made = Export({project, "-o", out});
    EXPECT_EQ(made.exitCode, 0) << made.err;
}

// Each listed value is a usage error (exit 2): form type 2; form IDs -1, 10000000 (eight digits),
// 12a and 007; and -o without a value. The checks below show that 9999999 and 0 pass.
TEST_F(CliExportTest, OptionValuesAreChecked) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {Fixture("initial_document.qvf"), "--form-type", "2"},
             {Fixture("initial_document.qvf"), "--form-id", "-1"},
             {Fixture("initial_document.qvf"), "--form-id", "10000000"},
             {Fixture("initial_document.qvf"), "--form-id", "12a"},
             {Fixture("initial_document.qvf"), "--form-id", "007"},
             {Fixture("initial_document.qvf"), "-o"},
         }) {
        const CliResult r = Export(args);
        // args[1] is the option and args[2] its value if it has one; the -o case has none, hence
        // the size check.
        EXPECT_EQ(r.exitCode, 2) << args[1] << " " << (args.size() > 2 ? args[2] : "");
    }
    EXPECT_EQ(Export({Fixture("initial_document.qvf"), "--form-type", "0", "--form-id", "9999999"}).exitCode, 0);
    EXPECT_EQ(Export({Fixture("initial_document.qvf"), "--form-type", "0", "--form-id", "0"}).exitCode, 0);
}

TEST_F(CliExportTest, LanguageChoosesTheTextsOfThePage) {
    // A hand-written project with a single calendar field d covering the years 2020 to 2021.
    mq::WriteFileAtomically(tmp_.Path("cal.qvf"),
                            "<xml><FileInfo><Prog>Mailquill</Prog></FileInfo><FileContent>"
                            "<HtmlTemplate>PCEtLSBKU0NBTCAtLT4=</HtmlTemplate><encoding>utf-8</encoding><ItemList><forms>"
                            "<typ>TCalField</typ><name>d</name><StartYear>2020</StartYear><EndYear>2021</EndYear>"
                            "</forms></ItemList></FileContent></xml>");  // the template is "<!-- JSCAL -->"
    const CliResult german = Export({tmp_.Path("cal.qvf")});
    ASSERT_EQ(german.exitCode, 0) << german.err;
    // Without --language the calendar's month names are German.
    EXPECT_NE(german.out.find("\"Januar\""), std::string::npos);
    const CliResult english = Export({tmp_.Path("cal.qvf"), "--language", "English"});
    ASSERT_EQ(english.exitCode, 0) << english.err;
    EXPECT_NE(english.out.find("\"January\""), std::string::npos);
    EXPECT_NE(english.out.find("\"error\""), std::string::npos);  // keys the English section lacks
}

// Warnings never mix into the page. Standard output holds the page alone, standard error holds the
// prefixed warnings, and the exit code stays 0.
TEST_F(CliExportTest, WarningsGoToStandardErrorAndThePageStillGoesOut) {
    // The initial document's addresses lie on example.com.
    const CliResult r = Export({Fixture("initial_document.qvf"), "--form-type", "0"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "<html></html>\r\n\n") << "standard output holds the page alone";
    EXPECT_NE(r.err.find("mailquill-cli: warning: These addresses lie on a domain kept for examples"), std::string::npos)
        << r.err;
    // The warning lists the document's three addresses in this order, separated by commas and
    // ended by a period.
    EXPECT_NE(r.err.find("info@example.com, https://www.example.com/cgi-bin/formmail.php, "
                         "https://www.example.com/danke.html."),
              std::string::npos)
        << r.err;

    // This document uses non-example addresses and its own Standard template. The only warning
    // left is the one about the template lacking the robot filter inputs.
    mq::Document own;
    own.formType = 0;
    own.recipient = "info@firma.de";
    own.formMailer = "https://www.firma.de/formmail.php";
    own.thanksPage = "https://www.firma.de/danke.html";
    own.extra.standardTemplate = "<!-- FIELDS -->";
    mq::ProjectFile::Write(own, tmp_.Path("own.qvf"));
    const CliResult ownTemplate = Export({tmp_.Path("own.qvf"), "-o", tmp_.Path("own.html")});
    ASSERT_EQ(ownTemplate.exitCode, 0) << ownTemplate.err;
    EXPECT_EQ(ownTemplate.err, "mailquill-cli: warning: The form's own page template lacks the robot filter inputs mq_hp "
                               "and mq_elapsed: the form mailer cannot tell robots by them, so more spam gets through.\n");
    // Once the template carries both input names, the warning disappears and standard error is
    // empty.
    own.extra.standardTemplate = "<input name=\"mq_hp\"><input name=\"mq_elapsed\"><!-- FIELDS -->";
    mq::ProjectFile::Write(own, tmp_.Path("own.qvf"));
    EXPECT_EQ(Export({tmp_.Path("own.qvf"), "-o", tmp_.Path("own.html")}).err, "");
}

// A page for every visitor names its controls whether or not they show a
// caption, but a sighted visitor sees none: the export says which fields.
TEST_F(CliExportTest, AFieldWithoutCaptionIsNamedInAWarning) {
    // Two single-line fields, one without a label. Non-example addresses keep any other warning
    // out of the exact comparison.
    mq::Document doc;
    doc.recipient = "info@firma.de";
    doc.formMailer = "https://www.firma.de/formmail.php";
    doc.thanksPage = "https://www.firma.de/danke.html";
    doc.accessiblePage = true;
    auto bare = std::make_unique<mq::SingleLineField>();
    bare->name = "bare";
    doc.fields.Add(std::move(bare));
    auto named = std::make_unique<mq::SingleLineField>();
    named->name = "named";
    named->label = "Name";
    doc.fields.Add(std::move(named));
    // The same document is saved once as an accessible page and once not. The caption warning
    // appears only in the first case and names only the unlabelled field.
    for (const bool accessible : {true, false}) {
        doc.accessiblePage = accessible;
        mq::ProjectFile::Write(doc, tmp_.Path("bare.qvf"));
        // Uses MQ_BIN_DIR as the app folder, as the library test does, instead of the pipeline
        // fixture that Export uses.
        const CliResult r = Run({"export", tmp_.Path("bare.qvf"), "-o", tmp_.Path("bare.html"), "--app-folder", MQ_BIN_DIR,
                                 "--data-folder", dataFolder()},
                                false);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, accessible ? "mailquill-cli: warning: These fields show no caption: bare. A screen reader names "
                                      "each by its text after it or by its name; give each a caption, so that every "
                                      "visitor sees what it asks for.\n"
                                    : "");
    }
}

namespace {

// The receiver command runs against the command line's fixture folder with a form
// mailer of a few files beside it.
class CliReceiverTest : public CliTest {
protected:
    // Builds the app folder afresh for each test: three files from the CLI fixture folder plus a
    // receiver subfolder copied from its sources. copy_file throws if the target exists, which
    // cannot happen because app_ lies in the new temporary folder.
    void SetUp() override {
        namespace fs = std::filesystem;
        fs::create_directories(app_);
        for (const char* name : {"lang.ini", "formmailers.xml", "vorlagen.xml"})
            fs::copy_file(std::string(MQ_FIXTURE_DIR "/cli/app/") + name, app_ + "/" + name);
        fs::copy(MQ_FIXTURE_DIR "/receiver_src", app_ + "/receiver", fs::copy_options::recursive);
    }
    // Same layout as Export: the command first, the folders last.
    CliResult Receiver(std::vector<std::string> args) {
        args.insert(args.begin(), "receiver");
        args.insert(args.end(), {"--app-folder", app_, "--data-folder", dataFolder()});
        return Run(args, false);
    }
    // A project of the firm's own addresses, saved as `name`.
    std::string Project(const std::string& name, bool captcha) {
        // Only the addresses and the captcha flag are set; every other setting keeps the
        // Document's defaults.
        mq::Document doc;
        doc.recipient = "info@firma.de";
        doc.formMailer = "https://www.firma.de/formmail.php";
        doc.thanksPage = "https://www.firma.de/danke.html";
        doc.captcha = captcha;
        mq::ProjectFile::Write(doc, tmp_.Path(name));
        // Returns the path so the caller can pass it straight to the CLI.
        return tmp_.Path(name);
    }
    // Writes a minimal settings file whose language becomes the default for receiver runs. The
    // folder is created first because no run has made it yet.
    void Settings(const std::string& language) {
        std::filesystem::create_directories(dataFolder());
        mq::WriteFileAtomically(dataFolder() + "/ProgramSettings.ini", "[Language]\nlang=" + language + "\nfirst=0\n");
    }
    // Initialised from tmp_, a base-class member, which is constructed before this one.
    std::string app_ = tmp_.Path("app");
};

}  // namespace

// The language in the settings file is the default, and --language overrides it in either the
// separate or the "=" form. The code must appear twice in config.php: at the top level with four
// spaces, and with twelve spaces beside the label that carries the project's file name.
TEST_F(CliReceiverTest, TheFormMailerSpeaksTheLanguageAskedFor) {
    Settings("Fran\xC3\xA7" "ais");
    const struct { std::vector<std::string> option; const char* language; } cases[] = {
        {{}, "fr"}, {{"--language", "Italiano"}, "it"}, {{"--language=Deutsch"}, "de"}, {{"--language", "English"}, "en"},
    };
    for (const auto& c : cases) {
        // Each case writes to its own output folder, so no run merges into an earlier one.
        const std::string out = tmp_.Path(std::string("site-") + c.language);
        // Project rewrites kontakt.qvf on every call with the same content.
        std::vector<std::string> args = {Project("kontakt.qvf", true), "-o", out};
        args.insert(args.end(), c.option.begin(), c.option.end());
        const CliResult r = Receiver(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "") << "nothing to warn about";
        EXPECT_NE(r.out.find("The form mailer is in"), std::string::npos) << r.out;
        const std::string config = mq::ReadWholeFile(out + "/config.php");
        EXPECT_NE(config.find(std::string("    'language' => '") + c.language + "',\n"), std::string::npos) << c.language;
        EXPECT_NE(config.find(std::string("            'language' => '") + c.language + "',\n"), std::string::npos);
        EXPECT_NE(config.find("            'label' => 'kontakt.qvf',\n"), std::string::npos) << "the project's file name";
    }
    // An unknown name, a short code instead of a full language name, and an empty value are each
    // usage errors, and none creates the output folder.
    for (const char* wrong : {"Klingon", "de", ""}) {
        const CliResult r = Receiver({Project("kontakt.qvf", true), "-o", tmp_.Path("wrong"), "--language", wrong});
        EXPECT_EQ(r.exitCode, 2) << wrong;
        EXPECT_NE(r.err.find("--language takes Deutsch, English"), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(tmp_.Path("wrong"))) << wrong;
    }
}

TEST_F(CliReceiverTest, WarningsGoToStandardErrorWithTheFormsTheMergedRulesWouldRefuse) {
    const std::string site = tmp_.Path("site");
    // The example-address warning goes to standard error only. Standard output, which reports
    // where the form mailer went, holds no warning.
    const CliResult example = Receiver({Fixture("initial_document.qvf"), "-o", site});
    ASSERT_EQ(example.exitCode, 0) << example.err;
    EXPECT_NE(example.err.find("mailquill-cli: warning: These addresses lie on a domain kept for examples"),
              std::string::npos)
        << example.err;
    EXPECT_EQ(example.out.find("warning"), std::string::npos) << example.out;

    // A second form without a captcha for a shared recipient: its posts would now be refused.
    mq::Document second;
    // Both projects share the recipient and the mailer addresses, and only the second has a
    // captcha. The first run creates the folder; the second runs into the same folder.
    second.recipient = "info@example.com";
    second.formMailer = "https://www.firma.de/formmail.php";
    second.thanksPage = "https://www.firma.de/danke.html";
    second.captcha = false;
    mq::ProjectFile::Write(second, tmp_.Path("ohne.qvf"));
    mq::Document first;
    first.recipient = "info@example.com";
    first.formMailer = second.formMailer;
    first.thanksPage = second.thanksPage;
    first.captcha = true;
    mq::ProjectFile::Write(first, tmp_.Path("mit.qvf"));
    const std::string shared = tmp_.Path("shared");
    ASSERT_EQ(Receiver({tmp_.Path("ohne.qvf"), "-o", shared}).exitCode, 0);
    // Into an existing form mailer folder, the second run writes config.new.php beside the current
    // configuration. It warns that the merged rules would refuse the posts of the form without a
    // captcha, and suggests two remedies.
    const CliResult merged = Receiver({tmp_.Path("mit.qvf"), "-o", shared});
    ASSERT_EQ(merged.exitCode, 0) << merged.err;
    EXPECT_NE(merged.out.find("config.new.php beside it adds this form's rule set"), std::string::npos) << merged.out;
    EXPECT_NE(merged.err.find("mailquill-cli: warning: The form mailer would now refuse the posts of \"ohne.qvf\": "
                              "that form has no captcha"),
              std::string::npos)
        << merged.err;
    EXPECT_NE(merged.err.find("Add a captcha to it, or give it its own form mailer folder."), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(shared + "/config.new.php"));
}

}  // namespace cli_test
