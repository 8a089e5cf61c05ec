// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/program_icons.h"

#include <string>

#include "settings/app_folders.h"
#include "settings/program_settings.h"

namespace mq::ui {

QString ProgramIconFile(const char* name) {
    return QString::fromStdString(
        ProgramSetting().Platform().GetApplicationFolder(std::string("icons/") + name + ".svg"));
}

QIcon ProgramIcon(const char* name) {
    const QString file = ProgramIconFile(name);
    // Checked first so that a missing file gives a null QIcon rather than an icon of a file that
    // is not there.
    if (!AppFolders::FileExists(file.toStdString())) return {};
    return QIcon(file);
}

}  // namespace mq::ui
