// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Generators of the Standard design: every field is one row of the form's
// table, with a right-aligned label cell and a field cell. Their scripts and
// cookie code are also what the Bootstrap generators use.
#include <string>
#include <vector>

#include "export/field_generators.h"

namespace mq {

// ---------------------------------------------------------------- text entry

// What the three text kinds (single line, password, multi-line) share: their
// cookie code stores and restores the text typed.
class StandardTextEntry : public FieldGenerator {
public:
    using FieldGenerator::FieldGenerator;
    std::string GenSetCookieValues() override;
    std::string GenSetCookie() override;
};

class StandardSingleLine : public StandardTextEntry {
public:
    using StandardTextEntry::StandardTextEntry;
    std::string GenCode() override;
    std::string GenScript() override;
};

class StandardCalendar : public StandardSingleLine {
public:
    using StandardSingleLine::StandardSingleLine;
    std::string GenCode() override;
    std::string GenScript() override;
    // Appends the field's pop-up calendar script to `markup`.
    std::string GenCalJS(const std::string& markup) const;
};

class StandardPassword : public StandardTextEntry {
public:
    using StandardTextEntry::StandardTextEntry;
    std::string GenCode() override;
    std::string GenScript() override;
};

class StandardMultiLine : public StandardTextEntry, public LengthScriptGenerator {
public:
    using StandardTextEntry::StandardTextEntry;
    std::string GenCode() override;
    std::string GenScript() override;
    std::string GenScriptLength() override;
};

class StandardFileUpload : public FieldGenerator {
public:
    using FieldGenerator::FieldGenerator;
    std::string GenCode() override;
    std::string GenScript() override;
};

class StandardTexts : public FieldGenerator {
public:
    using FieldGenerator::FieldGenerator;
    std::string GenCode() override;
    std::string GenScript() override;
};

// ---------------------------------------------------------------- choices

class StandardDropdown : public FieldGenerator {
public:
    using FieldGenerator::FieldGenerator;
    std::string GenCode() override;
    std::string GenScript() override;
    std::string GenSetCookieValues() override;
    std::string GenSetCookie() override;
};

class StandardCheckbox : public FieldGenerator {
public:
    using FieldGenerator::FieldGenerator;
    std::string GenCode() override;
    std::string GenScript() override;
    std::string GenSetCookieValues() override;
    std::string GenSetCookie() override;
};

// A box of a checkbox list: no table row of its own.
class StandardSimpleCheckbox : public StandardCheckbox {
public:
    using StandardCheckbox::StandardCheckbox;
    std::string GenCode() override;
};

class StandardCheckboxList : public FieldGenerator {
public:
    using FieldGenerator::FieldGenerator;
    std::string GenCode() override;
    std::string GenScript() override;
    std::string GenSetCookieValues() override;
    std::string GenSetCookie() override;
};

class StandardRadio : public FieldGenerator {
public:
    using FieldGenerator::FieldGenerator;
    std::string GenCode() override;
    std::string GenScript() override;
    std::string GenSetCookieValues() override;
    std::string GenSetCookie() override;

private:
    std::string AccessibleRadioRow(const RadioField& field, const std::vector<std::string>& items) const;
};

}  // namespace mq
