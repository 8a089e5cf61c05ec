// SPDX-License-Identifier: GPL-3.0-or-later
// mailquill-cli: checks, re-saves and exports Mailquill projects without the
// designer. It prepares and uses the same data folder as the designer, and
// reads and writes projects exactly as the designer does.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/publish_command.h"
#include "export/accessible_page.h"
#include "export/export_factory.h"
#include "export/export_context.h"
#include "export/page_file.h"
#include "export/page_design.h"
#include "export/page_libraries.h"
#include "export/receiver_config.h"
#include "model/conversions.h"
#include "model/document.h"
#include "model/errors.h"
#include "model/reporter.h"
#include "persistence/project_file.h"
#include "platform/command_line.h"
#include "platform/files.h"
#include "settings/app_folders.h"
#include "settings/open_project.h"
#include "settings/program_settings.h"

namespace {

// Exit codes of every command: 0 for success, 1 when main catches any std::exception (or an
// export's file write reports failure), 2 when main catches a UsageError.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Printed to standard output on --help, and to standard error after the message of every
// UsageError, so a wrong call always shows the full usage.
constexpr const char* kUsage =
    "Usage:\n"
    "  mailquill-cli check  FILE.qvf           load a project; print its number of fields and form type\n"
    "  mailquill-cli resave IN.qvf OUT.qvf     load a project and save it again in canonical form\n"
    "  mailquill-cli export FILE.qvf [-o OUT.html] [--form-type 0|1] [--form-id N] [--language NAME]\n"
    "                                          write the form's HTML page, exactly as the designer's\n"
    "                                          \"HTML Export\" writes it (to standard output without -o); a\n"
    "                                          Bootstrap page that keeps its libraries beside it also gets\n"
    "                                          the folder OUT_files/\n"
    "  mailquill-cli receiver FILE.qvf -o DIR [--language NAME]\n"
    "                                          write the form mailer for this form into DIR, ready to upload:\n"
    "                                          its files and config.php (config.new.php beside an existing one)\n"
    "  mailquill-cli publish FILE.qvf [--to URL] [--page-url URL]\n"
    "                                          put the page, its libraries and its form mailer onto the\n"
    "                                          project's publish target, then check the site from outside\n"
    "\n"
    "Export options:\n"
    "  -o, --output FILE   the page file to write\n"
    "  --form-type 0|1     the design for this export only: 0 Standard, 1 Bootstrap (default: the project's)\n"
    "  --form-id N         a fixed form id (0 to 9999999) instead of a random one, so exports can be compared\n"
    "  --language NAME     the language of the page's messages and calendar (default: the program's)\n"
    "\n"
    "Receiver options:\n"
    "  -o, --output DIR    the folder to write the form mailer into\n"
    "  --language NAME     the language of the form mailer's own pages for this form: Deutsch, English,\n"
    "                      Fran\xC3\xA7" "ais or Italiano (default: the program's)\n"
    "\n"
    "Publish options:\n"
    "  --to URL            the server and the page's folder, in place of the project's target:\n"
    "                      sftp://user@host[:port]/folder/, ftpes://... (FTP with explicit TLS),\n"
    "                      ftps://... (implicit TLS), ftp://... (plain FTP, see --allow-plain-ftp);\n"
    "                      /folder/ from the server's root, /~/folder/ from the login's folder\n"
    "  --page-url URL      the page's public address, https://host/path/page.html\n"
    "  --key-file FILE     SFTP: log in with this private key (its passphrase from\n"
    "                      MAILQUILL_KEY_PASSPHRASE, or asked on a terminal)\n"
    "  --agent             SFTP: log in through the SSH agent (SSH_AUTH_SOCK)\n"
    "  --accept-server FINGERPRINT\n"
    "                      accept a server whose key or certificate shows this fingerprint, once you have\n"
    "                      checked it with the server's administrator (also one that changed)\n"
    "  --allow-plain-ftp   publish over plain FTP, which sends the password in the clear\n"
    "  --update-config     merge this form into a config.php changed by hand on the server (kept otherwise;\n"
    "                      config.new.php goes up beside it)\n"
    "  --update-shared     change the shared values of the server's config.php (key, from, address,\n"
    "                      language) that differ from what this form would write (kept otherwise)\n"
    "The password comes from the environment variable MAILQUILL_PUBLISH_PASSWORD, or is asked on a\n"
    "terminal; never from the command line. A server met for the first time is asked about on a\n"
    "terminal (else refused: see --accept-server); one whose identity changed is always refused.\n"
    "Exit status of publish: 0 when every check passed, 1 when the publish or a check failed.\n"
    "\n"
    "Both commands warn on standard error about what a form should not go out with: addresses\n"
    "on example.com, example.org or example.net, an empty thank-you page or form-mailer address,\n"
    "a page template without the robot filter inputs, and (receiver) forms of a shared form\n"
    "mailer whose posts the merged, stricter rules would refuse.\n"
    "\n"
    "Options (before or after the file arguments):\n"
    "  --app-folder DIR    folder with the program's resources (default: beside the program)\n"
    "  --data-folder DIR   per-user data folder (default: $XDG_CONFIG_HOME/mailquill/)\n"
    "  --help              show this help\n"
    "  --version           show the version\n"
    "\n"
    "Exit status: 0 success, 1 the operation failed (message on standard error,\n"
    "no output file written), 2 wrong usage.\n";

// What a form should not go out with, on standard error (the page may go to standard output).
void PrintWarnings(const std::vector<mq::ReceiverNote>& notes) {
    // Each note becomes one line with the program's prefix; going to standard error keeps a page
    // written to standard output free of warnings.
    for (const auto& note : notes) std::cerr << "mailquill-cli: warning: " << note.text << "\n";
}

// Messages the core wants to show the user go to standard error.
class StderrReporter : public mq::Reporter {
public:
    // The reporter that Session hands to ProgramSettings and to the HTML export, so anything those
    // want to tell the user reaches standard error with the same prefix.
    void ShowMessage(const std::string& text) override { std::cerr << "mailquill-cli: " << text << "\n"; }
};

// Deliberately not a std::exception: main catches it first and answers with exit code 2 and the
// usage text, while every other error gives exit code 1.
struct UsageError {
    std::string message;
};

// Filled only by ParseArguments; the commands read it and never change it.
struct Options {
    std::string command;
    std::vector<std::string> files;
    std::string appFolder;
    std::string dataFolder;
    std::string output;
    // The design chosen for this export (--form-type); nullptr: the document's.
    const mq::PageDesign* design = nullptr;
    std::optional<std::string> formId;
    std::optional<std::string> language;
    mq::cli::PublishOptions publish;
    bool help = false;
    bool version = false;
};

// Appends "/" only when the folder is not empty and lacks it: "data" becomes "data/", "data/" and
// "" stay as they are.
std::string WithTrailingSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// Skips args[0], the program's name. Options and positional words may come in any order, and an
// option starting with "--" may carry its value after "=", as in "--language=English".
Options ParseArguments(const std::vector<std::string>& args) {
    Options o;
    std::vector<std::string> positional;
    const size_t argc = args.size();
    for (size_t i = 1; i < argc; ++i) {
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
        if (arg.rfind("--", 0) == 0) {
            const auto eq = arg.find('=');
            if (eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg.resize(eq);
            }
        }
        // Returns the value written after "=", or else takes the next argument and advances i past
        // it, so that value is never read as a file. "--language" given as the last argument
        // throws "option --language needs a value".
        auto value = [&]() -> std::string {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= argc) throw UsageError{"option " + arg + " needs a value"};
            return args[++i];
        };
        // A repeated option keeps its last value, except --accept-server, whose values all
        // collect. A lone "-" has size 1 and so counts as a positional word.
        if (arg == "--help" || arg == "-h") o.help = true;
        else if (arg == "--version") o.version = true;
        else if (arg == "--app-folder") o.appFolder = WithTrailingSlash(value());
        else if (arg == "--data-folder") o.dataFolder = WithTrailingSlash(value());
        else if (arg == "-o" || arg == "--output") o.output = value();
        else if (arg == "--form-type") {
            const std::string v = value();
            if (v != "0" && v != "1") throw UsageError{"--form-type takes 0 (Standard) or 1 (Bootstrap)"};
            o.design = v == "1" ? &mq::PageDesign::Bootstrap() : &mq::PageDesign::Standard();
        } else if (arg == "--form-id") {
            const std::string v = value();
            int id = -1;
            // Only digits, at most seven of them, and no leading zero unless the whole value is
            // "0". So "0" and "9999999" pass, while "007", "" and "-1" are refused. The text
            // itself is kept, not the parsed number.
            if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos || v.size() > 7 ||
                (v.size() > 1 && v[0] == '0') || !mq::TryStrToInt(v, id))
                throw UsageError{"--form-id takes a whole number from 0 to 9999999"};
            o.formId = v;
        } else if (arg == "--language") o.language = value();
        else if (arg == "--to") o.publish.to = value();
        else if (arg == "--page-url") o.publish.pageUrl = value();
        else if (arg == "--key-file") o.publish.keyFile = value();
        else if (arg == "--agent") o.publish.agent = true;
        else if (arg == "--accept-server") o.publish.acceptServer.push_back(value());
        else if (arg == "--allow-plain-ftp") o.publish.allowPlainFtp = true;
        else if (arg == "--update-config") o.publish.updateConfig = true;
        else if (arg == "--update-shared") o.publish.updateShared = true;
        else if (arg == "--password" || arg == "-p")
            throw UsageError{"a password never goes on the command line (other users may see it): set "
                             "MAILQUILL_PUBLISH_PASSWORD, or run on a terminal to be asked"};
        else if (arg.size() > 1 && arg[0] == '-') throw UsageError{"unknown option " + arg};
        else positional.push_back(arg);
    }
    // The first positional word is the command and the rest are its files. With no positional word
    // the command stays empty, and Run reports "no command given".
    if (!positional.empty()) {
        o.command = positional.front();
        o.files.assign(positional.begin() + 1, positional.end());
    }
    return o;
}

// Everything a command needs from the program's folders, prepared the way the
// designer prepares them at start-up.
class Session {
public:
    // ConfigFile::Init runs before ProgramSettings is made, and the settings become the global
    // instance that Export and Receiver later reach through GetInstance. reporter_ is declared
    // before platform_, so it is already constructed when the settings receive it.
    explicit Session(const Options& o) : platform_(o.appFolder, o.dataFolder) {
        mq::ConfigFile::Init(platform_);
        mq::ProgramSettings::SetInstance(std::make_unique<mq::ProgramSettings>(platform_, reporter_));
    }

    // Loads a project into a fresh document as the designer's "open" does.
    std::unique_ptr<mq::Document> Load(const std::string& path) {
        // Errors from OpenProject leave this call, and through Run reach main, before any command
        // has written anything.
        auto doc = std::make_unique<mq::Document>();
        mq::OpenProject(*doc, path);
        return doc;
    }

    // The page as the designer's export generates it, with this run's choices.
    // Written to `pageFile`, it links the libraries folder beside it when the
    // document keeps its libraries there; on standard output it uses the CDN.
    std::string GeneratePage(const mq::Document& doc, const Options& o, const std::string& pageFile = {}) {
        // The language given by --language, if any, goes into the context here; the design
        // override and the fixed form id follow, both left empty when their options were not
        // given.
        mq::ExportContext context = mq::ExportContext::FromProgramSettings(doc, o.language);
        context.designOverride = o.design;
        context.fixedFormId = o.formId;
        // The page names its form as `receiver` labels the form's rule set: by the project's file name.
        context.formName = std::filesystem::path(o.files[0]).filename().string();
        const mq::PageDesign& design = Design(doc, o);
        // Without a page file no libraries folder is set, which is the case for a page going to
        // standard output.
        if (!pageFile.empty()) context.librariesFolder = mq::LibrariesAddressFor(doc, design, pageFile);
        return mq::ExportFactory::GenerateHTML(design, context);
    }

    // The design of this run's export; raises ConversionError for a form type no design has.
    const mq::PageDesign& Design(const mq::Document& doc, const Options& o) const {
        // With no --form-type, the design comes from the document's form type.
        return o.design ? *o.design : mq::PageDesign::ForExport(doc.formType);
    }

    mq::Reporter& GetReporter() { return reporter_; }

private:
    StderrReporter reporter_;
    mq::AppFolders platform_;
};

void RequireFiles(const Options& o, size_t count) {
    if (o.files.size() != count)
        throw UsageError{o.command + " needs " + std::to_string(count) + (count == 1 ? " file" : " files")};
}

// Uses ForFormType, which gives nullptr for a form type without a design, so check prints
// "unknown" where export would fail through Design.
int Check(const Options& o) {
    RequireFiles(o, 1);
    Session session(o);
    const auto doc = session.Load(o.files[0]);
    const mq::PageDesign* design = mq::PageDesign::ForFormType(doc->formType);
    std::cout << "fields: " << doc->fields.Count() << "\n"
              << "form type: " << doc->formType << " (" << (design ? design->Name() : "unknown") << ")\n";
    return kExitOk;
}

// The project is loaded fully before OUT.qvf is written, so a load error leaves no output file
// behind.
int Resave(const Options& o) {
    RequireFiles(o, 2);
    Session session(o);
    const auto doc = session.Load(o.files[0]);
    mq::ProjectFile::Write(*doc, o.files[1]);
    return kExitOk;
}

int Export(const Options& o) {
    RequireFiles(o, 1);
    Session session(o);
    const auto doc = session.Load(o.files[0]);
    // The page is generated before any warning is printed, so a failed generation ends the run
    // without warnings. o.output doubles as the page file that decides where the libraries are
    // linked.
    const std::string page = session.GeneratePage(*doc, o, o.output);
    PrintWarnings(mq::FormWarnings(*doc, session.Design(*doc, o)));
    PrintWarnings(mq::accessible::CaptionWarnings(*doc));
    // Without -o the page goes to standard output, and no libraries folder is written.
    if (o.output.empty()) {
        if (mq::KeepsLibrariesBeside(*doc, session.Design(*doc, o))) {
            std::cerr << "mailquill-cli: the page on standard output loads its libraries from their CDN addresses; "
                         "exported with -o FILE, they are written into a folder beside the page\n";
        }
        // The same bytes the page file would hold, its closing line feed included.
        errno = 0;
        // errno was set to zero just before the write, so a nonzero value afterwards belongs to
        // this write and not to an earlier call.
        std::cout << mq::EncodePageForFile(*doc, page) << '\n';
        // A failed write shows up only as a bad stream state after the flush, and the run then
        // reports an error instead of exit code 0.
        if (std::cout.flush()) return kExitOk;
        // A full disk or a closed pipe: the caller must learn why the page is missing.
        const int error = errno;
        throw mq::FileAccessError(std::string("Cannot write the page to standard output") +
                                  (error != 0 ? std::string(": ") + std::strerror(error) : std::string()));
    }
    // The libraries first: a page whose libraries could not be written is not written either.
    mq::WritePageLibraries(mq::ProgramSettings::GetInstance().Platform(), page, o.output);
    // The libraries were written above, before this call; a false result from the page write
    // becomes exit code 1.
    return mq::ExportHTMLFile(*doc, o.output, page, session.GetReporter()) ? kExitOk : kExitFailed;
}

// The form mailer's language code for a language name of the program.
std::string LanguageCode(const std::string& name) {
    // Maps the four language names of the program to the form mailer's codes; any other name
    // throws a UsageError naming the allowed ones.
    const std::pair<const char*, const char*> languages[] = {
        {"Deutsch", "de"}, {"English", "en"}, {"Fran\xC3\xA7" "ais", "fr"}, {"Italiano", "it"}};
    for (const auto& [language, code] : languages)
        if (name == language) return code;
    throw UsageError{"--language takes Deutsch, English, Fran\xC3\xA7" "ais or Italiano"};
}

int Receiver(const Options& o) {
    RequireFiles(o, 1);
    if (o.output.empty()) throw UsageError{"receiver needs -o DIR, the folder to write the form mailer into"};
    // Resolved before the Session is made, so a wrong --language ends with exit code 2 before
    // anything is loaded. An empty code stands for the program's own language.
    const std::string language = o.language ? LanguageCode(*o.language) : std::string();
    Session session(o);
    const auto doc = session.Load(o.files[0]);
    auto& settings = mq::ProgramSettings::GetInstance();
    // The form's warnings are collected before the form mailer is written, but they are printed
    // only after its notes.
    const std::vector<mq::ReceiverNote> warnings = mq::FormWarnings(*doc, mq::ReceiverDesign(*doc));
    // The form mailer's files come from the program's "receiver" folder, and the form is labelled
    // by the project's file name, as in GeneratePage.
    const auto notes = mq::WriteReceiver(*doc, settings.Platform().GetApplicationFolder("receiver"), o.output,
                                         settings.Read(mq::kFormMailerKey),
                                         language.empty() ? settings.LanguageShort() : language,
                                         mq::platform::Utf8FromPath(mq::platform::PathFromUtf8(o.files[0]).filename()));
    // Notes whose key starts with "txtReceiverMerge" go to standard error as warnings after the
    // form's warnings; all other notes go to standard output.
    std::vector<mq::ReceiverNote> merged;
    for (const auto& note : notes) {
        // The merged rules refusing a form's posts is a warning like the form's own.
        if (note.key.rfind("txtReceiverMerge", 0) == 0) merged.push_back(note);
        else std::cout << note.text << "\n";
    }
    PrintWarnings(warnings);
    PrintWarnings(merged);
    return kExitOk;
}

// The project is loaded even in a build without publishing, so a broken file is still reported as
// such. A PublishUsageError becomes a UsageError and thus exit code 2.
int Publish(const Options& o) {
    RequireFiles(o, 1);
    Session session(o);
    const auto doc = session.Load(o.files[0]);
#ifdef MQ_WITH_PUBLISH
    try {
        return mq::cli::Publish(*doc, std::filesystem::path(o.files[0]).filename().string(), o.publish);
    } catch (const mq::cli::PublishUsageError& e) {
        throw UsageError{e.message};
    }
#else
    // A build without libcurl (the Windows cross build) has no transfer to publish with.
    throw mq::Exception("This build of mailquill-cli cannot publish: it was built without libcurl.");
#endif
}

// --help is checked before --version, and both before the command, so "x --help --version" prints
// only the help. Errors from parsing the arguments come first of all.
int Run(const std::vector<std::string>& args) {
    const Options o = ParseArguments(args);
    if (o.help) {
        std::cout << kUsage;
        return kExitOk;
    }
    if (o.version) {
        std::cout << "mailquill-cli " << MAILQUILL_VERSION << "\n";
        return kExitOk;
    }
    if (o.command.empty()) throw UsageError{"no command given"};
    if (o.command == "check") return Check(o);
    if (o.command == "resave") return Resave(o);
    if (o.command == "export") return Export(o);
    if (o.command == "receiver") return Receiver(o);
    if (o.command == "publish") return Publish(o);
    throw UsageError{"unknown command " + o.command};
}

}  // namespace

int main(int argc, char** argv) {
    // Binary streams let standard output carry exactly the bytes that the page file would hold.
    mq::platform::UseBinaryStandardStreams();
    try {
        return Run(mq::platform::CommandLineArguments(argc, argv));
    } catch (const UsageError& e) {
        std::cerr << "mailquill-cli: " << e.message << "\n\n" << kUsage;
        return kExitUsage;
    } catch (const std::exception& e) {
        // The error's own message, as the designer shows it ("Wrong File", ...).
        std::cerr << e.what() << "\n";
        // Every other failure, whether loading, generating or writing, ends here with exit code 1.
        return kExitFailed;
    }
}
