// SPDX-License-Identifier: GPL-3.0-or-later
#include "persistence/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "model/errors.h"
#include "model/reporter.h"

namespace mq {

namespace {
using Step = FileAccessError::Step;

FileAccessError FileError(Step step, const std::string& path, int err) {
    const char* what = step == Step::Open      ? "Cannot open file"
                       : step == Step::Read    ? "Cannot read file"
                       : step == Step::Create  ? "Cannot create file"
                       : step == Step::Replace ? "Cannot replace file"
                                               : "Cannot write file";
    const std::string reason = err == FileAccessError::kReadOnlyFile ? "the file is read-only"
                               : (err == EISDIR && step == Step::Read) ? "it is a folder"
                                                                       : std::strerror(err);
    return FileAccessError(std::string(what) + " \"" + path + "\": " + reason, step, path, err);
}
}  // namespace

std::string ReadWholeFile(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw FileError(Step::Read, path, EISDIR);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw FileError(Step::Open, path, errno);
    std::string data;
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    const bool failed = std::ferror(f) != 0;
    const int err = errno;
    std::fclose(f);
    if (failed) throw FileError(Step::Read, path, err);
    return data;
}

namespace {

// Writes all bytes, then flushes them to the disk.
bool WriteAndSync(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return ::fsync(fd) == 0;
}

// A fresh hidden name beside the target, ".NAME.XXXXXX".
std::string TemporaryName(const std::filesystem::path& folder, const std::filesystem::path& target) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 random(std::random_device{}());
    std::string suffix(6, 'x');
    for (char& c : suffix) c = kLetters[random() % (sizeof kLetters - 1)];
    return (folder / ("." + target.filename().string() + "." + suffix)).string();
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";

    // A file nobody may write is protected on purpose: refuse as editors do, rather than
    // renaming over it. Decided by the mode bits, since access() says yes to root.
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) {
        throw FileError(Step::Write, path, FileAccessError::kReadOnlyFile);
    }
    // Keep the permissions an existing file had; a new file gets the usual 0666 & ~umask.
    mode_t mode = 0;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    // Preferably an unnamed file: a save killed while writing leaves nothing behind.
    // It gets a name only once complete, just before it replaces the target.
    int fd = -1;
#ifdef O_TMPFILE
    fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
#endif
    const bool unnamed = fd >= 0;
    std::string tmpName;
    if (!unnamed) {
        // Not supported by this file system: a named temporary file.
        tmpName = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
        fd = ::mkstemp(tmpName.data());
        if (fd < 0) throw FileError(Step::Create, path, errno);
    }

    auto fail = [&](Step step) {
        const int err = errno;
        if (fd >= 0) ::close(fd);
        if (!tmpName.empty()) ::unlink(tmpName.c_str());
        throw FileError(step, path, err);
    };

    if (::fchmod(fd, mode) != 0) fail(Step::Write);
    if (!WriteAndSync(fd, bytes)) fail(Step::Write);

    if (unnamed) {
        // linkat with AT_EMPTY_PATH needs a capability; the /proc link works for everyone.
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        for (int attempt = 0;; ++attempt) {
            std::string name = TemporaryName(folder, target);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                tmpName = std::move(name);
                break;
            }
            if (errno != EEXIST || attempt == 100) fail(Step::Create);
        }
    }
    if (::rename(tmpName.c_str(), path.c_str()) != 0) fail(Step::Replace);
    tmpName.clear();  // it is the target now
    if (::close(fd) != 0) {
        fd = -1;
        fail(Step::Write);
    }
}

bool SaveTextFile(const std::string& fileName, std::string_view text, Reporter& reporter) {
    std::string bytes;
    bytes.reserve(text.size() + 1);
    bytes.append(text);
    bytes += '\n';
    try {
        WriteFileAtomically(fileName, bytes);
    } catch (const FileAccessError& e) {
        reporter.ShowMessage(e.what());
        return false;
    }
    return true;
}

}  // namespace mq
