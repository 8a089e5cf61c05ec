// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recovery copy: while the document has unsaved changes, a running designer
// keeps a copy of it in the data folder ("recovery/", one per running designer,
// named by its process), so that a crash or a kill loses a minute of work at most.
// A copy that outlives its designer is offered at the next start.
#include <QDateTime>
#include <QString>

#include <vector>

#include "model/document.h"
#include "platform/file_lock.h"

namespace mq::ui {

// A copy left behind by a designer that is no longer running.
struct RecoveryCopy {
    QString copyFile;      // the project file of the copy
    QString originalFile;  // the project the document was saved as, "" while it was unnamed
    QDateTime written;     // when the copy was written (local time)
};

class RecoveryKeeper {
public:
    // `folder`: where the copies lie (created when needed). The keeper's own copy is
    // named by this process and locked while it runs, so no other designer offers it.
    explicit RecoveryKeeper(QString folder);
    ~RecoveryKeeper();
    RecoveryKeeper(const RecoveryKeeper&) = delete;
    RecoveryKeeper& operator=(const RecoveryKeeper&) = delete;

    // Writes the document as this designer's copy, each file atomically; raises
    // what the writer raises.
    void Write(const Document& document, const QString& originalFile);
    // Removes this designer's copy (nothing to recover: saved, or closed on purpose).
    void Remove();
    bool HasCopy() const;
    QString CopyFile() const { return copyFile_; }

    // The copies of designers that are no longer running, newest first.
    std::vector<RecoveryCopy> Orphans() const;
    // Removes an orphaned copy (recovered or discarded).
    static void Discard(const RecoveryCopy& copy);

private:
    QString folder_;
    QString copyFile_;
    QString infoFile_;
    platform::FileLock lock_;  // this designer's copy's lock file, locked while it runs
};

}  // namespace mq::ui
