// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/error_text.h"

#include <cerrno>
#include <cstring>

#include "model/errors.h"
#include "ui/translator.h"

namespace mq::ui {

namespace {

const char* StepKey(EInOutError::Step step) {
    switch (step) {
        case EInOutError::Step::Open: return "txtFileErrOpen";
        case EInOutError::Step::Read: return "txtFileErrRead";
        case EInOutError::Step::Create: return "txtFileErrCreate";
        case EInOutError::Step::Write:
        case EInOutError::Step::Replace: return "txtFileErrWrite";
        case EInOutError::Step::Unknown: break;
    }
    return nullptr;
}

QString Reason(int error) {
    switch (error) {
        case EInOutError::kReadOnlyFile: return LanguageText("txtFileErrReadOnlyFile");
        case EACCES:
        case EPERM: return LanguageText("txtFileErrAccess");
        case ENOENT: return LanguageText("txtFileErrNotFound");
        case ENOSPC:
        case EDQUOT: return LanguageText("txtFileErrNoSpace");
        case EROFS: return LanguageText("txtFileErrReadOnlyDisk");
        case EISDIR: return LanguageText("txtFileErrIsFolder");
        case ENOTDIR: return LanguageText("txtFileErrNotFolder");
        default: return QString::fromUtf8(std::strerror(error));
    }
}

}  // namespace

QString ErrorText(const std::exception& e) {
    if (const auto* file = dynamic_cast<const EInOutError*>(&e)) {
        if (const char* key = StepKey(file->FailedStep()))
            return LanguageText(key).arg(QString::fromStdString(file->Path()), Reason(file->Error()));
    }
    return QString::fromUtf8(e.what());
}

}  // namespace mq::ui
