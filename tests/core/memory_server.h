// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A server for the publishing tests, kept in memory: the core's publish tests
// and the designer's use it in place of one reached through libcurl.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "publish/manifest.h"
#include "publish/publish_errors.h"
#include "publish/remote_files.h"

namespace mqtest {

using mq::FolderOf;
using mq::BaseName;
using mq::PublishError;
using mq::RemoteEntry;
using mq::TransferProgress;

// A server's files in memory. Renaming onto a file refuses, as OpenSSH's does; a
// folder in `readOnly` refuses every write into it.
class MemoryServer : public mq::RemoteFiles {
public:
    std::map<std::string, std::string> files;
    std::set<std::string> folders{"/", "/home/", "/home/web/"};
    std::set<std::string> readOnly;
    std::vector<std::string> log;  // "up PATH", "replace FROM TO", "mkdir F", "rm P"
    std::string unreadable;        // a file that is listed but cannot be read
    int loginCalls = 0;
    std::function<void()> onLogin;

    std::string LoginFolder() override {
        ++loginCalls;
        if (onLogin) onLogin();
        return "/home/web/";
    }
    std::optional<std::vector<RemoteEntry>> List(const std::string& folder) override {
        if (!folders.count(folder)) return std::nullopt;
        std::vector<RemoteEntry> entries;
        for (const auto& [path, bytes] : files)
            if (FolderOf(path) == folder) entries.push_back({BaseName(path), false, bytes.size(), 0644});
        for (const std::string& sub : folders)
            if (sub.size() > folder.size() && sub.rfind(folder, 0) == 0 && sub.find('/', folder.size()) == sub.size() - 1)
                entries.push_back({sub.substr(folder.size(), sub.size() - folder.size() - 1), true, {}, 0755});
        return entries;
    }
    std::optional<std::string> Download(const std::string& path) override {
        if (path == unreadable) return std::nullopt;
        const auto found = files.find(path);
        if (found == files.end()) return std::nullopt;
        return found->second;
    }
    void MakeFolder(const std::string& folder) override {
        Refuse(ParentOf(folder), folder);
        log.push_back("mkdir " + folder);
        folders.insert(folder);
    }
    void Upload(const std::string& path, std::string_view bytes, const TransferProgress& progress) override {
        Refuse(FolderOf(path), path);
        if (!folders.count(FolderOf(path))) throw PublishError("no folder " + path, "txtPublishRefused");
        if (progress && !progress(bytes.size())) throw mq::PublishCancelled();
        log.push_back("up " + path);
        files[path] = std::string(bytes);
    }
    void Replace(const std::string& from, const std::string& to, std::optional<int>) override {
        Refuse(FolderOf(to), to);
        log.push_back("replace " + from + " " + to);
        files[to] = files.at(from);
        files.erase(from);
    }
    void Remove(const std::string& path) override {
        log.push_back("rm " + path);
        files.erase(path);
    }

    // The log's entries that begin with `what`, in order, without it.
    std::vector<std::string> Logged(const std::string& what) const {
        std::vector<std::string> found;
        for (const std::string& entry : log)
            if (entry.rfind(what, 0) == 0) found.push_back(entry.substr(what.size()));
        return found;
    }
    std::vector<std::string> Temporaries() const {
        std::vector<std::string> found;
        for (const auto& [path, bytes] : files)
            if (mq::IsTemporaryName(path)) found.push_back(path);
        return found;
    }

private:
    static std::string ParentOf(const std::string& folder) { return FolderOf(folder.substr(0, folder.size() - 1)); }
    void Refuse(const std::string& folder, const std::string& path) const {
        if (readOnly.count(folder)) throw PublishError("Permission denied: " + path, "txtPublishRefused", path);
    }
};

// Stands in for a connection to `server`, which outlives it: the designer's
// publish makes a connection for each publish and lets it go.
class Forward : public mq::RemoteFiles {
public:
    explicit Forward(MemoryServer& server) : s_(server) {}
    std::string LoginFolder() override { return s_.LoginFolder(); }
    std::optional<std::vector<RemoteEntry>> List(const std::string& f) override { return s_.List(f); }
    std::optional<std::string> Download(const std::string& p) override { return s_.Download(p); }
    void MakeFolder(const std::string& f) override { s_.MakeFolder(f); }
    void Upload(const std::string& p, std::string_view b, const TransferProgress& t) override { s_.Upload(p, b, t); }
    void Replace(const std::string& a, const std::string& b, std::optional<int> m) override { s_.Replace(a, b, m); }
    void Remove(const std::string& p) override { s_.Remove(p); }

private:
    MemoryServer& s_;
};

}  // namespace mqtest
