// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX branch of the system's folders (see folders.h).
#include <pwd.h>
#include <unistd.h>
#ifdef __APPLE__
#include <mach-o/dyld.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/folders.h"

namespace mq::platform {

namespace {

std::string WithTrailingSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string EnvOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

std::string ExecutablePath() {
    std::error_code ec;
#ifdef __APPLE__
    // macOS has no /proc; dyld knows the path the program was started by.
    std::uint32_t size = 0;
    ::_NSGetExecutablePath(nullptr, &size);
    std::string started(size, '\0');
    if (::_NSGetExecutablePath(started.data(), &size) != 0) return {};
    started.resize(started.find('\0'));
    const std::filesystem::path exe = std::filesystem::canonical(started, ec);
#else
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
#endif
    return ec ? std::string() : exe.string();
}

std::string UserSettingsFolder() {
    // The XDG rules ignore an empty or relative XDG_CONFIG_HOME.
    const std::string xdg = EnvOrEmpty("XDG_CONFIG_HOME");
    if (!xdg.empty() && xdg.front() == '/') return WithTrailingSlash(xdg);
    return HomeFolder() + ".config/";
}

std::string HomeFolder() {
    std::string home = EnvOrEmpty("HOME");
    if (home.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    if (home.empty()) home = "/";
    return WithTrailingSlash(home);
}

std::string TempFolder() {
    const std::string tmp = EnvOrEmpty("TMPDIR");
    return WithTrailingSlash(tmp.empty() ? std::string("/tmp") : tmp);
}

}  // namespace mq::platform
