// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every failure the core raises derives from mq::Exception. The class name is
// what the error dialog shows as "Exception Class: ...", so the classes carry
// the names users and support already know from the program's messages.
#include <cstddef>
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
class ConversionError : public Exception {
public:
    using Exception::Exception;
    ConversionError(const std::string& message, std::string value) : Exception(message), value_(std::move(value)) {}
    const char* ClassName() const noexcept override { return "EConvertError"; }
    // The text that did not convert.
    const std::string& Value() const noexcept { return value_; }

private:
    std::string value_;
};

// A file that cannot be opened, read or written. Where the failing step is known it
// also says which step, which file and the system's error number, so that the
// designer can say it in the user's language; the message stays the English text.
class FileAccessError : public Exception {
public:
    enum class Step { Unknown, Open, Read, Create, Write, Replace };
    // In place of an error number: the file has no write permission for anybody.
    static constexpr int kReadOnlyFile = -1;

    using Exception::Exception;
    FileAccessError(const std::string& message, Step step, std::string path, int error)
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

// A file that is not well-formed XML. Where the parser stopped is kept as a
// line and a column (both from 1; 0 when unknown), so the designer can say it.
class XmlReadError : public Exception {
public:
    using Exception::Exception;
    XmlReadError(const std::string& message, int line, int column) : Exception(message), line_(line), column_(column) {}
    const char* ClassName() const noexcept override { return "EXMLReadError"; }
    int Line() const noexcept { return line_; }
    int Column() const noexcept { return column_; }

private:
    int line_ = 0;
    int column_ = 0;
};

// Well-formed XML, but not a project of this program. Shown as the plain
// "Exception" it has always been.
class WrongFileError : public Exception {
public:
    using Exception::Exception;
};

// A field of the project whose type the program does not know.
class UnknownFieldTypeError : public Exception {
public:
    UnknownFieldTypeError(const std::string& message, std::string type) : Exception(message), type_(std::move(type)) {}
    const std::string& Type() const noexcept { return type_; }

private:
    std::string type_;
};

// A page that would grow past the export's size limit.
class PageTooLargeError : public Exception {
public:
    PageTooLargeError(const std::string& message, size_t limitMB) : Exception(message), limitMB_(limitMB) {}
    const char* ClassName() const noexcept override { return "EPageTooLarge"; }
    // The limit, in MB, so that the designer can say it in the user's language.
    size_t LimitMB() const noexcept { return limitMB_; }

private:
    size_t limitMB_;
};

// The class name of any exception, for the error dialog's internal information.
inline std::string ExceptionClassName(const std::exception& e) {
    if (auto* mqe = dynamic_cast<const Exception*>(&e)) return mqe->ClassName();
    return "std::exception";
}

}  // namespace mq
