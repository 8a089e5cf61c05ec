// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/recovery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>

#include "model/errors.h"
#include "persistence/project_file.h"
#include "platform/file_lock.h"
#include "ui/setting_binder.h"

namespace mq::ui {

namespace {

// A copy is NAME.qvf, with NAME.json (which project, when) and NAME.lock beside it.
// Its designer holds a lock on NAME.lock while it runs; the system lets go of it
// when the process ends however it ends, so a lock one can take marks an orphan.
QString Sibling(const QString& copyFile, const char* suffix) {
    return copyFile.left(copyFile.size() - int(qstrlen(".qvf"))) + suffix;
}

// Locks the copy's lock file; false when another process holds it (or it cannot be opened).
bool TakeLock(platform::FileLock& lock, const QString& copyFile) {
    return lock.TryLock(ToUtf8(Sibling(copyFile, ".lock")));
}

}  // namespace

RecoveryKeeper::RecoveryKeeper(QString folder) : folder_(std::move(folder)) {
    if (!folder_.endsWith('/')) folder_ += '/';
    const QString name = QString::number(QCoreApplication::applicationPid());
    copyFile_ = folder_ + name + ".qvf";
    infoFile_ = folder_ + name + ".json";
}

RecoveryKeeper::~RecoveryKeeper() {
    if (lock_.Locked()) {
        lock_.Unlock();
        QFile::remove(Sibling(copyFile_, ".lock"));
    }
}

void RecoveryKeeper::Write(const Document& document, const QString& originalFile) {
    if (!QDir().mkpath(folder_)) {
        throw FileAccessError("cannot create the folder of the recovery copy", FileAccessError::Step::Create,
                              ToUtf8(folder_), errno);
    }
    if (!lock_.Locked()) TakeLock(lock_, copyFile_);
    ProjectFile::Write(document, ToUtf8(copyFile_));
    QJsonObject info;
    info["original"] = originalFile;
    info["written"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    QSaveFile file(infoFile_);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(info).toJson()) < 0 || !file.commit()) {
        throw FileAccessError("cannot write the recovery copy's description", FileAccessError::Step::Write,
                              ToUtf8(infoFile_), errno);
    }
}

void RecoveryKeeper::Remove() {
    QFile::remove(copyFile_);
    QFile::remove(infoFile_);
}

bool RecoveryKeeper::HasCopy() const { return QFileInfo::exists(copyFile_); }

std::vector<RecoveryCopy> RecoveryKeeper::Orphans() const {
    std::vector<RecoveryCopy> copies;
    const QDir folder(folder_);
    for (const QFileInfo& entry : folder.entryInfoList({"*.qvf"}, QDir::Files)) {
        const QString copyFile = entry.absoluteFilePath();
        if (copyFile == QFileInfo(copyFile_).absoluteFilePath()) continue;
        // A designer that still runs holds its lock.
        platform::FileLock lock;
        if (!TakeLock(lock, copyFile)) continue;
        lock.Unlock();
        RecoveryCopy copy{copyFile, QString(), entry.lastModified()};
        QFile infoFile(Sibling(copyFile, ".json"));
        if (infoFile.open(QIODevice::ReadOnly)) {
            const QJsonObject info = QJsonDocument::fromJson(infoFile.readAll()).object();
            copy.originalFile = info["original"].toString();
            const QDateTime written = QDateTime::fromString(info["written"].toString(), Qt::ISODate);
            if (written.isValid()) copy.written = written.toLocalTime();
        }
        copies.push_back(copy);
    }
    std::sort(copies.begin(), copies.end(),
              [](const RecoveryCopy& a, const RecoveryCopy& b) { return a.written > b.written; });
    return copies;
}

void RecoveryKeeper::Discard(const RecoveryCopy& copy) {
    QFile::remove(copy.copyFile);
    QFile::remove(Sibling(copy.copyFile, ".json"));
    QFile::remove(Sibling(copy.copyFile, ".lock"));
}

}  // namespace mq::ui
