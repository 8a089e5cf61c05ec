// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/error_text.h"

#include <cerrno>
#include <cstring>

#include "model/errors.h"
#include "ui/translator.h"

namespace mq::ui {

namespace {

// The language key of the message for the failed step; Write and Replace share one. An unknown
// step gives null, and both callers then treat the error as no file error.
const char* StepKey(FileAccessError::Step step) {
    switch (step) {
        case FileAccessError::Step::Open: return "txtFileErrOpen";
        case FileAccessError::Step::Read: return "txtFileErrRead";
        case FileAccessError::Step::Create: return "txtFileErrCreate";
        case FileAccessError::Step::Write:
        case FileAccessError::Step::Replace: return "txtFileErrWrite";
        case FileAccessError::Step::Unknown: break;
    }
    return nullptr;
}

// The system's reason for an errno value: the common ones in the interface language, any other as
// the C library words it. The read-only-file value belongs to the file error itself.
QString Reason(int error) {
    switch (error) {
        case FileAccessError::kReadOnlyFile: return LanguageText("txtFileErrReadOnlyFile");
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
    if (const auto* file = dynamic_cast<const FileAccessError*>(&e)) {
        // The step's message takes the path as %1 and the reason as %2.
        if (const char* key = StepKey(file->FailedStep()))
            return LanguageText(key).arg(QString::fromStdString(file->Path()), Reason(file->Error()));
    }
    // LimitMB is widened to qulonglong so it matches one of QString::arg's integer overloads.
    if (const auto* page = dynamic_cast<const PageTooLargeError*>(&e))
        return LanguageText("txtPageTooLarge").arg(static_cast<qulonglong>(page->LimitMB()));
    return QString::fromUtf8(e.what());
}

QString OpenErrorText(const QString& fileName, const std::exception& e) {
    QString reason;
    if (const auto* xml = dynamic_cast<const XmlReadError*>(&e)) {
        // A parse failure at a known position fills the file name, line and column in turn; a line
        // of 0 or less means no position, and the message without one is used.
        reason = xml->Line() > 0
                     ? LanguageText("txtOpenErrNoXml").arg(fileName).arg(xml->Line()).arg(xml->Column())
                     : LanguageText("txtOpenErrNoXmlRoot").arg(fileName);
    } else if (dynamic_cast<const WrongFileError*>(&e)) {
        reason = LanguageText("txtOpenErrWrongFile").arg(fileName);
    } else if (const auto* value = dynamic_cast<const ConversionError*>(&e)) {
        reason = LanguageText("txtOpenErrBadValue").arg(fileName, QString::fromStdString(value->Value()));
    } else if (const auto* type = dynamic_cast<const UnknownFieldTypeError*>(&e)) {
        reason = LanguageText("txtOpenErrUnknownType").arg(fileName, QString::fromStdString(type->Type()));
    } else if (const auto* file = dynamic_cast<const FileAccessError*>(&e); file && StepKey(file->FailedStep())) {
        reason = ErrorText(e);
    } else {
        reason = LanguageText("txtOpenErrOther").arg(fileName, QString::fromUtf8(e.what()));
    }
    // Every open failure leads with the same heading, then a blank line, then the reason.
    return LanguageText("txtMainFrmNoQVFile") + "\n\n" + reason;
}

QString TechnicalDetails(const std::exception& e) {
    return "Exception Class: " + QString::fromStdString(ExceptionClassName(e)) + "\r\nMessage:" + QString::fromUtf8(e.what());
}

}  // namespace mq::ui
