// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every failure the core raises derives from mq::Exception. The class name is
// what the error dialog shows as "Exception Class: ...", so the classes carry
// the names users and support already know from the program's messages.
#include <stdexcept>
#include <string>
#include <utility>

namespace mq {

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    virtual const char* ClassName() const noexcept { return "Exception"; }
};

// A text that should have been a number or a boolean.
class EConvertError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EConvertError"; }
};

// A file that cannot be opened, read or written. Where the failing step is known it
// also says which step, which file and the system's error number, so that the
// designer can say it in the user's language; the message stays the English text.
class EInOutError : public Exception {
public:
    enum class Step { Unknown, Open, Read, Create, Write, Replace };
    // In place of an error number: the file has no write permission for anybody.
    static constexpr int kReadOnlyFile = -1;

    using Exception::Exception;
    EInOutError(const std::string& message, Step step, std::string path, int error)
        : Exception(message), step_(step), path_(std::move(path)), error_(error) {}
    const char* ClassName() const noexcept override { return "EInOutError"; }

    Step FailedStep() const noexcept { return step_; }
    const std::string& Path() const noexcept { return path_; }
    int Error() const noexcept { return error_; }

private:
    Step step_ = Step::Unknown;
    std::string path_;
    int error_ = 0;
};

// A file that is not well-formed XML.
class EXMLReadError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EXMLReadError"; }
};

// A page that would grow past the export's size limit.
class EPageTooLarge : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EPageTooLarge"; }
};

// The class name of any exception, for the error dialog's internal information.
inline std::string ExceptionClassName(const std::exception& e) {
    if (auto* mqe = dynamic_cast<const Exception*>(&e)) return mqe->ClassName();
    return "std::exception";
}

}  // namespace mq
