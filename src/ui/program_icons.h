// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of the designer: SVG files in the "icons" folder beside the
// program. A missing file gives an empty icon, so the control simply shows no
// picture.
#include <QIcon>
#include <QString>

namespace mq::ui {

// The full path of "icons/<name>.svg" in the program folder.
QString ProgramIconFile(const char* name);
// That file as an icon, or an empty icon when it is missing.
QIcon ProgramIcon(const char* name);

}  // namespace mq::ui
