// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program settings a window benchmark runs with: the resources beside the program,
// a throw-away data folder, the first-start choice made (German).
#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

#include "model/reporter.h"
#include "settings/program_settings.h"

namespace mqbench {

inline void InstallBenchSettings(const QTemporaryDir& data, mq::Reporter& reporter) {
    mq::ProgramSettings::SetInstance(std::make_unique<mq::ProgramSettings>(
        mq::AppFolders(QCoreApplication::applicationDirPath().toStdString() + "/", data.path().toStdString() + "/"),
        reporter));
    mq::ProgramSetting().SetInitialLanguage("Deutsch");
}

}  // namespace mqbench
