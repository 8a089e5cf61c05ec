// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/preview_folder.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace mq::ui {

namespace {

// The runtime folder is the user's alone (Qt checks its owner and mode and gives
// nothing for one that is not); the cache folder lies in the user's home.
QStringList BaseFolders() {
    QStringList bases;
    for (const auto location : {QStandardPaths::RuntimeLocation, QStandardPaths::GenericCacheLocation}) {
        const QString base = QStandardPaths::writableLocation(location);
        if (!base.isEmpty()) bases << base;
    }
    return bases;
}

}  // namespace

PreviewFolder::PreviewFolder() = default;
PreviewFolder::~PreviewFolder() = default;

QString PreviewFolder::FilePath(const QString& fileName, QString* error) {
    // Made again should someone have removed it meanwhile.
    if (folder_ && !QDir(folder_->path()).exists()) folder_.reset();
    for (const QString& base : BaseFolders()) {
        if (folder_) break;
        if (!QDir().mkpath(base)) {
            *error = QDir::toNativeSeparators(base);
            continue;
        }
        // A new name each time, made only where nothing of that name is, with mode 0700.
        auto made = std::make_unique<QTemporaryDir>(QDir(base).filePath("mailquill-preview-XXXXXX"));
        if (made->isValid())
            folder_ = std::move(made);
        else
            *error = made->errorString();
    }
    if (!folder_) return {};
    return QDir(folder_->path()).filePath(fileName);
}

QString PreviewFolder::Path() const { return folder_ ? folder_->path() : QString(); }

}  // namespace mq::ui
