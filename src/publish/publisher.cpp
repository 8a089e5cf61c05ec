// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/publisher.h"

#include <algorithm>
#include <map>
#include <set>

#include "export/export_context.h"
#include "export/export_factory.h"
#include "export/page_file.h"
#include "export/page_libraries.h"
#include "persistence/file_io.h"
#include "publish/hashing.h"
#include "publish/manifest.h"
#include "publish/publish_errors.h"
#include "publish/target_address.h"
#include "settings/program_settings.h"

namespace mq {

namespace {

// The order in which the served files are replaced: nothing a page links may be
// missing while it serves, and the form mailer's entry goes after the files it loads.
enum class Role { Library, FormMailer, Config, FormMailerEntry, Page };

struct UploadFile {
    std::string key;     // "root:path", as the record names it
    std::string remote;  // the full path on the server
    std::string bytes;
    Role role = Role::FormMailer;
    std::string sha256;
};

const char* const kPageRoot = "page";
const char* const kMailerRoot = "mailer";

std::string Absolute(const std::string& loginFolder, const std::string& folder) {
    if (!folder.empty() && folder.front() == '/') return folder;
    return loginFolder + folder;
}

std::string ParentFolder(const std::string& folder) {
    if (folder.size() <= 1) return {};
    return FolderOf(folder.substr(0, folder.size() - 1));
}

class Listings {
public:
    explicit Listings(RemoteFiles& remote) : remote_(remote) {}

    // The folder's entries, asked once; nothing for a folder that is not there.
    const std::optional<std::vector<RemoteEntry>>& Of(const std::string& folder) {
        auto found = listed_.find(folder);
        if (found == listed_.end()) found = listed_.emplace(folder, remote_.List(folder)).first;
        return found->second;
    }

    const RemoteEntry* Entry(const std::string& path) {
        const auto& entries = Of(FolderOf(path));
        if (!entries) return nullptr;
        const std::string name = BaseName(path);
        for (const RemoteEntry& entry : *entries)
            if (entry.name == name) return &entry;
        return nullptr;
    }

    // Makes the folder, and the folders above it that are missing.
    void Ensure(const std::string& folder) {
        if (folder.empty() || folder == "/" || Of(folder)) return;
        Ensure(ParentFolder(folder));
        remote_.MakeFolder(folder);
        listed_[folder] = std::vector<RemoteEntry>();
    }

private:
    RemoteFiles& remote_;
    std::map<std::string, std::optional<std::vector<RemoteEntry>>> listed_;
};

std::string Connect(RemoteFiles& remote, const KnownServers* known, PublishObserver& observer) {
    for (int attempt = 0;; ++attempt) {
        try {
            return remote.LoginFolder();
        } catch (const ServerIdentityError& error) {
            // One new identity per connection at most; a server that keeps changing it is not accepted.
            if (!known || attempt >= 2 || !observer.AcceptServer(error)) throw;
            known->Accept(error.Presented());
        }
    }
}

void WriteRecord(RemoteFiles& remote, const std::string& path, const Manifest& manifest) {
    const std::string temporary = TemporaryName(path);
    remote.Upload(temporary, ManifestText(manifest), {});
    remote.Replace(temporary, path, std::nullopt);
}

void CheckCancelled(PublishObserver& observer) {
    if (observer.Cancelled()) throw PublishCancelled();
}

}  // namespace

std::string ManifestPath(const std::string& pageFolder, const std::string& pageName) {
    return pageFolder + "." + pageName + ".mailquill";
}

CheckInput OutsideCheckInput(const PublishInput& input, const PublishResult& result, const std::string& formMailer,
                             bool captcha) {
    CheckInput check;
    check.pageUrl = input.target.pageUrl;
    check.pageFile = input.pageFile;
    const std::string pageName = PageFileName(input.target);
    const std::string folder = LibrariesFolderName(pageName);
    const std::string address = FolderAddress(folder);
    for (const std::string& library : LinkedLibraries(input.pageFile, address)) {
        for (const std::string& file : LibraryFiles(library)) {
            check.libraries.push_back(address + "/" + library + "/" + file);
            check.libraryBytes.push_back(ReadWholeFile(input.librariesSource + library + "/" + file));
        }
    }
    check.formMailerUrl = formMailer;
    check.publishedFormMailerUrl = FormMailerUrlOf(input.target);
    check.captcha = captcha;
    check.dataName = result.dataName;
    return check;
}

PublishInput PreparePublish(const Document& doc, const PublishTarget& target, const std::string& label,
                            std::vector<ReceiverNote>& notes) {
    ProgramSettings& settings = ProgramSettings::GetInstance();
    const AppFolders& platform = settings.Platform();
    PublishInput input;
    input.target = target;
    const PageDesign& design = PageDesign::ForExport(doc.formType);
    ExportContext context = ExportContext::FromProgramSettings(doc);
    // Each export draws a new form id; a published page keeps one made from its
    // address, so that publishing it again with nothing changed sends nothing.
    const std::string digest = Sha256(target.pageUrl);
    std::uint32_t number = 0;
    for (int i = 0; i < 4; ++i) number = (number << 8) | static_cast<unsigned char>(digest[i]);
    context.fixedFormId = std::to_string(number % 10000000);
    context.librariesFolder = LibrariesAddressFor(doc, design, PageFileName(target));
    // The same bytes "HTML Export" writes, its closing line feed included.
    input.pageFile = EncodePageForFile(doc, ExportFactory::GenerateHTML(design, context)) + "\n";
    input.librariesSource = platform.GetApplicationFolder("libraries/");
    input.receiverSource = platform.GetApplicationFolder("receiver");
    input.config = ReceiverConfigFor(doc, settings.Read(kFormMailerKey), settings.LanguageShort(), notes);
    input.config.label = label;
    // The form mailer takes posts from the hosts of its forms' pages: this page's is one.
    const std::string pageHost = HttpHost(target.pageUrl);
    if (!pageHost.empty() &&
        std::find(input.config.pageHosts.begin(), input.config.pageHosts.end(), pageHost) == input.config.pageHosts.end())
        input.config.pageHosts.push_back(pageHost);
    return input;
}

PublishResult Publish(const PublishInput& input, RemoteFiles& remote, const KnownServers* known,
                      PublishObserver& observer) {
    const std::vector<TargetProblem> problems = TargetProblems(input.target);
    if (!problems.empty()) throw PublishError(problems.front().text, problems.front().key);

    PublishProgress progress;
    observer.Progress(progress);
    PublishResult result;
    const std::string login = Connect(remote, known, observer);
    result.pageFolder = Absolute(login, PageFolderOf(input.target));
    result.formMailerFolder = Absolute(login, FormMailerFolderOf(input.target));
    const std::string pageName = PageFileName(input.target);
    auto remotePath = [&result](const std::string& key) {
        const size_t colon = key.find(':');
        return (key.compare(0, colon, kPageRoot) == 0 ? result.pageFolder : result.formMailerFolder) + key.substr(colon + 1);
    };

    // What goes up: the page, the libraries it links beside it, the form mailer.
    std::vector<UploadFile> files;
    auto add = [&](const char* root, const std::string& relative, std::string bytes, Role role) {
        UploadFile file;
        file.key = std::string(root) + ":" + relative;
        file.remote = remotePath(file.key);
        file.bytes = std::move(bytes);
        file.role = role;
        files.push_back(std::move(file));
    };
    add(kPageRoot, pageName, input.pageFile, Role::Page);
    const std::string librariesFolder = LibrariesFolderName(pageName);
    for (const std::string& library : LinkedLibraries(input.pageFile, FolderAddress(librariesFolder)))
        for (const std::string& file : LibraryFiles(library))
            add(kPageRoot, librariesFolder + "/" + library + "/" + file,
                ReadWholeFile(input.librariesSource + library + "/" + file), Role::Library);
    for (const auto& [relative, source] : ReceiverFiles(input.receiverSource))
        add(kMailerRoot, relative, ReadWholeFile(source), relative == "formmail.php" ? Role::FormMailerEntry : Role::FormMailer);

    progress.step = PublishProgress::Step::Comparing;
    observer.Progress(progress);
    const std::string recordPath = ManifestPath(result.pageFolder, pageName);
    Manifest record;
    if (const std::optional<std::string> text = remote.Download(recordPath)) {
        result.recordUnreadable = !ParseManifest(*text, record);
        result.completedUnfinished = record.unfinished;
    }

    // config.php: what is there decides, with the user, what goes up.
    Listings listings(remote);
    const std::string configPath = result.formMailerFolder + "config.php";
    const std::optional<std::string> serverConfig = remote.Download(configPath);
    // A server may answer "not there" for a file it only refuses to hand out: one it lists is never taken for missing.
    if (!serverConfig && listings.Entry(configPath))
        throw PublishError("config.php on the server cannot be read (\"" + configPath +
                               "\"), so it cannot be merged: give the login the right to read it.",
                           "txtPublishConfigUnreadable", configPath);
    result.config = PlanServerConfig(serverConfig, input.config);
    if (result.config.existing != ConfigPlan::Existing::None) observer.DecideConfig(result.config);
    const ConfigUpload config = ConfigToUpload(result.config);
    result.configKept = result.config.existing == ConfigPlan::Existing::EditedByHand && !result.config.updateEdited;
    result.dataName = result.configKept ? SharedValue(result.config.serverText, "data_name").value_or("")
                                        : SharedValue(result.config.merged, "data_name").value_or("");
    result.configUploaded = config.configPhp.has_value();
    if (config.configPhp) add(kMailerRoot, "config.php", *config.configPhp, Role::Config);
    if (config.configNewPhp) add(kMailerRoot, "config.new.php", *config.configNewPhp, Role::FormMailer);

    std::set<std::string> remotes;
    for (UploadFile& file : files) {
        if (!remotes.insert(file.remote).second)
            throw PublishError("Two files of the publish would go to \"" + file.remote +
                                   "\": give the form mailer a folder of its own.",
                               "txtPublishSamePath", file.remote);
        file.sha256 = Sha256Hex(file.bytes);
    }

    // What changed: by the record, and by what the server lists (a file removed or
    // changed there goes up again).
    std::vector<const UploadFile*> changed;
    for (const UploadFile& file : files) {
        CheckCancelled(observer);
        const auto kept = record.files.find(file.key);
        const RemoteEntry* listed = listings.Entry(file.remote);
        const bool same = file.role == Role::Config
                              ? false  // decided above against the server's own text
                              : kept != record.files.end() && kept->second.sha256 == file.sha256 &&
                                    kept->second.size == file.bytes.size() && listed && !listed->folder &&
                                    (!listed->size || *listed->size == file.bytes.size());
        if (same) ++result.unchanged;
        else changed.push_back(&file);
    }
    std::stable_sort(changed.begin(), changed.end(), [](const UploadFile* a, const UploadFile* b) { return a->role < b->role; });

    if (!changed.empty() || record.unfinished) {
        progress.step = PublishProgress::Step::Uploading;
        progress.filesTotal = changed.size();
        for (const UploadFile* file : changed) progress.bytesTotal += file->bytes.size();

        // The record says unfinished, knowing nothing of the files about to be
        // replaced, and names the temporary files, before any of them goes up.
        Manifest unfinished = record;
        unfinished.unfinished = true;
        unfinished.pending.clear();
        for (const UploadFile* file : changed) {
            unfinished.files.erase(file->key);
            unfinished.pending.push_back(TemporaryName(file->key));
        }
        for (const UploadFile* file : changed) listings.Ensure(FolderOf(file->remote));
        listings.Ensure(result.pageFolder);
        WriteRecord(remote, recordPath, unfinished);

        for (const UploadFile* file : changed) {
            CheckCancelled(observer);
            progress.file = file->remote;
            observer.Progress(progress);
            const std::uint64_t before = progress.bytes;
            remote.Upload(TemporaryName(file->remote), file->bytes, [&](std::uint64_t sent) {
                progress.bytes = before + sent;
                observer.Progress(progress);
                return !observer.Cancelled();
            });
            progress.bytes = before + file->bytes.size();
            ++progress.files;
            result.uploaded.push_back(file->remote);
            result.bytesUploaded += file->bytes.size();
        }

        progress.step = PublishProgress::Step::Replacing;
        for (const UploadFile* file : changed) {
            CheckCancelled(observer);
            progress.file = file->remote;
            observer.Progress(progress);
            const RemoteEntry* listed = listings.Entry(file->remote);
            // The permissions a file had stay (a config.php kept from other users).
            std::optional<int> mode = listed ? listed->mode : std::nullopt;
            if (mode == 0644) mode.reset();
            remote.Replace(TemporaryName(file->remote), file->remote, mode);
        }

        Manifest complete;
        for (const UploadFile& file : files)
            if (file.role != Role::Config) complete.files[file.key] = {file.sha256, file.bytes.size()};
        WriteRecord(remote, recordPath, complete);

        // What earlier publishes put up and this one does not (a library the page no longer
        // links, a config.new.php once config.php took this form): nothing serving links it
        // any more, since the page went last.
        std::set<std::string> current;
        for (const UploadFile& file : files) current.insert(file.key);
        for (const auto& [key, entry] : record.files) {
            if (current.count(key)) continue;
            try {
                remote.Remove(remotePath(key));
                result.removed.push_back(remotePath(key));
            } catch (const PublishError&) {
                // Left where it is; it harms nothing.
            }
        }

        // What an earlier publish left half done and this one did not write again.
        std::set<std::string> written;
        for (const UploadFile* file : changed) written.insert(TemporaryName(file->key));
        for (const std::string& pending : record.pending)
            if (!written.count(pending)) {
                try {
                    remote.Remove(remotePath(pending));
                } catch (const PublishError&) {
                    // Left for the next publish; it serves nothing.
                }
            }
    }
    progress.step = PublishProgress::Step::Done;
    progress.file.clear();
    observer.Progress(progress);
    return result;
}

}  // namespace mq
