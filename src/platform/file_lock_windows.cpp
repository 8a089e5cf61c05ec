// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows branch of the file lock (see file_lock.h): LockFileEx on the first
// byte of the open file. Others may open, read and remove the file; only the lock
// is exclusive.
#include <windows.h>

#include "platform/file_lock.h"
#include "platform/files.h"

namespace mq::platform {

bool FileLock::TryLock(const std::string& name) {
    Unlock();
    const HANDLE file = ::CreateFileW(PathFromUtf8(name).c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    OVERLAPPED at{};
    if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        ::CloseHandle(file);
        return false;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    return true;
}

void FileLock::Unlock() {
    if (handle_ == kNone) return;
    // Closing the handle releases its lock.
    ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = kNone;
}

}  // namespace mq::platform
