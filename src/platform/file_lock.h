// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A lock on a file that one process holds while it runs. The system lets go of it
// when the process ends, however it ends, so a lock that can be taken marks a
// file whose process is gone. flock on POSIX systems, LockFileEx on Windows
// (file_lock_posix.cpp, file_lock_windows.cpp).
#include <cstdint>
#include <string>

namespace mq::platform {

class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Opens the file (creating it, private to the user) and locks it for this
    // process alone. False when another process (or another FileLock) holds it,
    // or when it cannot be opened; a lock held before is released first.
    bool TryLock(const std::string& name);
    // Releases the lock and closes the file; the file itself stays.
    void Unlock();
    bool Locked() const { return handle_ != kNone; }

private:
    static constexpr std::intptr_t kNone = -1;
    std::intptr_t handle_ = kNone;  // the file descriptor, or the Windows HANDLE
};

}  // namespace mq::platform
