// SPDX-License-Identifier: GPL-3.0-or-later
#include "persistence/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "model/errors.h"
#include "model/reporter.h"
#include "platform/files.h"

namespace mq {

namespace {
using Step = FileAccessError::Step;

// Message form: the step's verb phrase, the quoted path, then a reason. kReadOnlyFile, and EISDIR
// during Read, get wording of their own; any other code goes through strerror.
FileAccessError FileError(Step step, const std::string& path, int err) {
    const char* what = step == Step::Open      ? "Cannot open file"
                       : step == Step::Read    ? "Cannot read file"
                       : step == Step::Create  ? "Cannot create file"
                       : step == Step::Replace ? "Cannot replace file"
                                               : "Cannot write file";
    const std::string reason = err == FileAccessError::kReadOnlyFile ? "the file is read-only"
                               : (err == EISDIR && step == Step::Read) ? "it is a folder"
                                                                       : std::strerror(err);
    return FileAccessError(std::string(what) + " \"" + path + "\": " + reason, step, path, err);
}
}  // namespace

std::string ReadWholeFile(const std::string& path) {
    std::error_code ec;
    // A folder is reported as a read failure before any open is tried. The error_code overload
    // keeps is_directory from throwing, and a failed check counts as "not a folder".
    if (std::filesystem::is_directory(platform::PathFromUtf8(path), ec)) throw FileError(Step::Read, path, EISDIR);
    std::FILE* f = platform::OpenFile(path, "rb");
    if (!f) throw FileError(Step::Open, path, errno);
    std::string data;
    // The loop reads 64 KiB chunks until fread returns 0. That happens both at end of file and on
    // error, so ferror tells the two apart afterwards.
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    const bool failed = std::ferror(f) != 0;
    // errno is taken before fclose, which may change it.
    const int err = errno;
    std::fclose(f);
    if (failed) throw FileError(Step::Read, path, err);
    return data;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    // A file nobody may write is protected on purpose: refuse as editors do, rather than
    // putting a new file in its place.
    if (platform::IsReadOnlyFile(path)) throw FileError(Step::Write, path, FileAccessError::kReadOnlyFile);
    // An empty result means the replace succeeded. On failure, Create and Write keep their step,
    // and any other platform step is reported as Replace.
    if (const auto failure = platform::AtomicReplace(path, bytes)) {
        using Failed = platform::ReplaceFailure::Step;
        const Step step = failure->step == Failed::Create ? Step::Create
                          : failure->step == Failed::Write ? Step::Write
                                                            : Step::Replace;
        throw FileError(step, path, failure->error);
    }
}

bool SaveTextFile(const std::string& fileName, std::string_view text, Reporter& reporter) {
    std::string bytes;
    // The +1 is room for the trailing LF, so appending it does not reallocate.
    bytes.reserve(text.size() + 1);
    bytes.append(text);
    bytes += '\n';
    // Only FileAccessError is turned into a message and false; any other exception leaves this
    // function.
    try {
        WriteFileAtomically(fileName, bytes);
    } catch (const FileAccessError& e) {
        reporter.ShowMessage(e.what());
        return false;
    }
    return true;
}

}  // namespace mq
