// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folders the system names: the running program's, the user's settings and
// home folders, the temporary folder. folders_posix.cpp and folders_windows.cpp
// hold the two branches. Every folder is UTF-8 and ends with "/"; on Windows the
// parts are joined with "/" too, which every Windows call accepts.
#include <string>

namespace mq::platform {

// The running program's file (symbolic links resolved on POSIX systems); empty
// when the system does not say.
std::string ExecutablePath();

// The folder in which each program keeps its per-user settings:
// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config/ (POSIX);
// the roaming application data folder, %APPDATA% (Windows).
std::string UserSettingsFolder();

// The user's home folder: $HOME, else the account's home, else "/" (POSIX);
// the user's profile folder (Windows).
std::string HomeFolder();

// The system's temporary folder: $TMPDIR, else /tmp (POSIX); GetTempPathW's
// answer, from %TMP% or %TEMP% (Windows).
std::string TempFolder();

}  // namespace mq::platform
