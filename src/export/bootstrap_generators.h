// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Generators of the Bootstrap design: every field is a grid row with a label
// column ("col-md-2") and a field column ("col-md-10"); the page exporter
// rewrites those widths afterwards. Only the markup is theirs: the input
// checks and the cookie code are the same on both designs, so each generator
// asks the Standard generator of the same kind for them and passes the text on.
#include <string>
#include <vector>

#include "export/field_generators.h"

namespace mq {

// ---------------------------------------------------------------- text entry

class BootstrapSingleLine : public BootstrapFieldGenerator {
public:
    using BootstrapFieldGenerator::BootstrapFieldGenerator;
    std::string GenCode() override;
    std::string GenScript() override;
    std::string GenSetCookieValues() override;
    std::string GenSetCookie() override;

protected:
    // The row of a single-line input; the calendar leaves the maximum length out.
    std::string TextInputRow(bool withMaxLength) const;
};

class BootstrapCalendar : public BootstrapSingleLine {
public:
    using BootstrapSingleLine::BootstrapSingleLine;
    std::string GenCode() override;
    std::string GenScript() override;
    std::string GenSetCookieValues() override;
    std::string GenSetCookie() override;
};

class BootstrapPassword : public BootstrapFieldGenerator {
public:
    using BootstrapFieldGenerator::BootstrapFieldGenerator;
    std::string GenCode() override;
    std::string GenScript() override;
    std::string GenSetCookieValues() override;
    std::string GenSetCookie() override;
};

class BootstrapMultiLine : public BootstrapFieldGenerator, public LengthScriptGenerator {
public:
    using BootstrapFieldGenerator::BootstrapFieldGenerator;
    std::string GenCode() override;
    std::string GenScript() override;
    std::string GenSetCookieValues() override;
    std::string GenSetCookie() override;
    std::string GenScriptLength() override;
};

// Cookie code: none, a file cannot be preset.
class BootstrapFileUpload : public BootstrapFieldGenerator {
public:
    using BootstrapFieldGenerator::BootstrapFieldGenerator;
    std::string GenCode() override;
    std::string GenScript() override;
};

// Text between fields: no check, no cookie code.
class BootstrapText : public BootstrapFieldGenerator {
public:
    using BootstrapFieldGenerator::BootstrapFieldGenerator;
    std::string GenCode() override;
    std::string GenScript() override;
};

// ---------------------------------------------------------------- choices

class BootstrapDropdown : public BootstrapFieldGenerator {
public:
    using BootstrapFieldGenerator::BootstrapFieldGenerator;
    std::string GenCode() override;
    std::string GenScript() override;
    std::string GenSetCookieValues() override;
    std::string GenSetCookie() override;
};

class BootstrapCheckbox : public BootstrapFieldGenerator {
public:
    using BootstrapFieldGenerator::BootstrapFieldGenerator;
    std::string GenCode() override;
    std::string GenScript() override;
    std::string GenSetCookieValues() override;
    std::string GenSetCookie() override;
};

// A box of a checkbox list: one input line, no row and no indentation of its
// own; the list generator places it.
class BootstrapSimpleCheckbox : public BootstrapCheckbox {
public:
    using BootstrapCheckbox::BootstrapCheckbox;
    std::string GenCode() override;
    std::string GenScript() override;
    std::string GenSetCookieValues() override;
    std::string GenSetCookie() override;
};

class BootstrapCheckboxList : public BootstrapFieldGenerator {
public:
    using BootstrapFieldGenerator::BootstrapFieldGenerator;
    std::string GenCode() override;
    std::string GenScript() override;
    std::string GenSetCookieValues() override;
    std::string GenSetCookie() override;
};

class BootstrapRadio : public BootstrapFieldGenerator {
public:
    using BootstrapFieldGenerator::BootstrapFieldGenerator;
    std::string GenCode() override;
    std::string GenScript() override;
    std::string GenSetCookieValues() override;
    std::string GenSetCookie() override;

private:
    void AppendAccessibleRadios(std::string& out, const RadioField& field,
                                const std::vector<std::string>& items) const;
};

}  // namespace mq
