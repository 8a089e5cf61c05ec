// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers shared by the core tests.
#include <filesystem>
#include <memory>
#include <string>

#include "model/document.h"
#include "platform/files.h"
#include "test_system.h"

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
        const std::string folder = MakeTempFolder("mailquill_test_");
        path_ = mq::platform::PathFromUtf8(folder);
        path = folder + "/";
    }
    ~TempDir() {
        std::error_code ec;
        // Windows removes no file that carries the read-only attribute.
        if (kWindows) {
            for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
                 !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_write,
                                             std::filesystem::perm_options::add, ec);
            }
        }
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

}  // namespace mqtest
