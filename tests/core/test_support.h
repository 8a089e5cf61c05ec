// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers shared by the core tests.
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <string>

#include "model/document.h"

namespace mqtest {

// Appends a field of kind T with the name to the document's list.
template <class T>
T& AddField(mq::Document& doc, const std::string& name) {
    auto field = std::make_unique<T>();
    field->name = name;
    return static_cast<T&>(doc.fields.Add(std::move(field)));
}

// A fresh folder below the system's temporary folder, removed again at the end.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "mailquill_test_XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
        path_ = tmpl;
        path = tmpl + "/";
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string Path(const std::string& name) const { return path + name; }
    // The folder with a trailing "/", as the program's folder functions give it.
    std::string Folder() const { return path; }
    size_t EntryCount() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(path_)) ++n;
        return n;
    }

    std::string path;  // ends with "/"

private:
    std::filesystem::path path_;
};

// While alive, no file of this process may grow beyond `bytes`: writes fail
// part-way with EFBIG. Tests run as root, where permissions cannot make a
// write fail; a file-size limit can. SIGXFSZ is ignored meanwhile so the
// write reports the error instead of ending the test.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    sighandler_t oldHandler_ = SIG_DFL;
};

}  // namespace mqtest
