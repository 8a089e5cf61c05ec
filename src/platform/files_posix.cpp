// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX branch of the file calls (see files.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "platform/files.h"

namespace mq::platform {

namespace fs = std::filesystem;

fs::path PathFromUtf8(std::string_view name) { return fs::path(std::string(name)); }

std::string Utf8FromPath(const fs::path& path) { return path.string(); }

std::FILE* OpenFile(const std::string& name, const char* mode) { return std::fopen(name.c_str(), mode); }

bool IsReadOnlyFile(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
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
std::string TemporaryName(const fs::path& folder, const fs::path& target) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 random(std::random_device{}());
    std::string suffix(6, 'x');
    for (char& c : suffix) c = kLetters[random() % (sizeof kLetters - 1)];
    return (folder / ("." + target.filename().string() + "." + suffix)).string();
}

}  // namespace

std::optional<ReplaceFailure> AtomicReplace(const std::string& name, std::string_view bytes) {
    using Step = ReplaceFailure::Step;
    const fs::path target(name);
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";

    // Keep the permissions an existing file had; a new file gets the usual 0666 & ~umask.
    struct stat st {};
    mode_t mode = 0;
    if (::stat(name.c_str(), &st) == 0) {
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
        if (fd < 0) return ReplaceFailure{Step::Create, errno};
    }

    auto fail = [&](Step step) {
        const int err = errno;
        if (fd >= 0) ::close(fd);
        if (!tmpName.empty()) ::unlink(tmpName.c_str());
        return ReplaceFailure{step, err};
    };

    if (::fchmod(fd, mode) != 0) return fail(Step::Write);
    if (!WriteAndSync(fd, bytes)) return fail(Step::Write);

    if (unnamed) {
        // linkat with AT_EMPTY_PATH needs a capability; the /proc link works for everyone.
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        for (int attempt = 0;; ++attempt) {
            std::string temporary = TemporaryName(folder, target);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                tmpName = std::move(temporary);
                break;
            }
            if (errno != EEXIST || attempt == 100) return fail(Step::Create);
        }
    }
    if (::rename(tmpName.c_str(), name.c_str()) != 0) return fail(Step::Replace);
    tmpName.clear();  // it is the target now
    if (::close(fd) != 0) {
        fd = -1;
        return fail(Step::Write);
    }
    return std::nullopt;
}

int CreatePrivateFolder(const std::string& name) { return ::mkdir(name.c_str(), 0700) == 0 ? 0 : errno; }

}  // namespace mq::platform
