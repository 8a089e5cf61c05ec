// SPDX-License-Identifier: GPL-3.0-or-later
// What both branches of the file lock share; TryLock and Unlock are in
// file_lock_posix.cpp and file_lock_windows.cpp.
#include "platform/file_lock.h"

namespace mq::platform {

FileLock::~FileLock() { Unlock(); }

FileLock::FileLock(FileLock&& other) noexcept : handle_(other.handle_) { other.handle_ = kNone; }

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        Unlock();
        handle_ = other.handle_;
        other.handle_ = kNone;
    }
    return *this;
}

}  // namespace mq::platform
