// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a designer writes its previews: a folder of its own, made fresh the first
// time a preview needs it, private to the user (only the owner may enter it), under
// the user's runtime folder or, without one, the user's cache folder. Nobody else
// can read it or plant a link in it, two designers never share one, and it goes
// with the designer.
#include <QString>

#include <memory>

class QTemporaryDir;

namespace mq::ui {

class PreviewFolder {
public:
    PreviewFolder();
    ~PreviewFolder();
    PreviewFolder(const PreviewFolder&) = delete;
    PreviewFolder& operator=(const PreviewFolder&) = delete;

    // The path of `fileName` in the folder, which is made first when it is not there
    // yet; empty when no folder could be made, with the reason in `error`.
    QString FilePath(const QString& fileName, QString* error);
    // The folder, empty until a preview made it.
    QString Path() const;

private:
    std::unique_ptr<QTemporaryDir> folder_;
};

}  // namespace mq::ui
