// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every fuzz target shares: a check that turns a broken invariant into a
// finding, a folder of this process for the files a target must write, and a
// way to cut one input into several texts.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace mq::fuzz {

// A fresh folder of this process under $TMPDIR (default /tmp), made on first
// use and removed with everything in it when the process exits or an
// invariant fails. Targets write nowhere else. (After a sanitizer report
// libFuzzer leaves with _Exit; fuzz/run.sh runs every target with a TMPDIR of
// its own and removes that too.)
struct ProcessFolderHolder {
    std::string path;
    ProcessFolderHolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/mailquill-fuzz.XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::perror("mailquill fuzz: cannot make a temporary folder");
            std::abort();
        }
        path = pattern + "/";
    }
    ~ProcessFolderHolder() { Remove(); }
    void Remove() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    static ProcessFolderHolder& Get() {
        static ProcessFolderHolder folder;
        return folder;
    }
};

inline const std::string& ProcessFolder() { return ProcessFolderHolder::Get().path; }

// A broken invariant aborts, so libFuzzer stops and keeps the input as a crash file.
[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "\nmailquill fuzz: invariant failed: %s (%s:%d)\n", what, file, line);
    std::fflush(stderr);
    ProcessFolderHolder::Get().Remove();
    std::abort();
}

#define MQ_FUZZ_CHECK(condition) ((condition) ? (void)0 : ::mq::fuzz::Fail(#condition, __FILE__, __LINE__))

// Cuts the input at every 0xFF byte, which never occurs in UTF-8 text, so the
// parts themselves can hold any text the program meets.
inline std::vector<std::string_view> SplitInput(const unsigned char* data, size_t size) {
    std::vector<std::string_view> parts;
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    size_t from = 0;
    for (;;) {
        const size_t cut = all.find('\xff', from);
        if (cut == std::string_view::npos) {
            parts.push_back(all.substr(from));
            return parts;
        }
        parts.push_back(all.substr(from, cut - from));
        from = cut + 1;
    }
}

inline std::string_view AsText(const unsigned char* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace mq::fuzz
