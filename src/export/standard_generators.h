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
class TStandardTextEntry : public TFormFieldGenerator {
public:
    using TFormFieldGenerator::TFormFieldGenerator;
    std::string GenSetCookieValues() override;
    std::string GenSetCookie() override;
};

class TStandardSingleLine : public TStandardTextEntry {
public:
    using TStandardTextEntry::TStandardTextEntry;
    std::string GenCode() override;
    std::string GenScript() override;
};

class TStandardCalendar : public TStandardSingleLine {
public:
    using TStandardSingleLine::TStandardSingleLine;
    std::string GenCode() override;
    std::string GenScript() override;
    // Appends the field's pop-up calendar script to `markup`.
    std::string GenCalJS(const std::string& markup) const;
};

class TStandardPassword : public TStandardTextEntry {
public:
    using TStandardTextEntry::TStandardTextEntry;
    std::string GenCode() override;
    std::string GenScript() override;
};

class TStandardMultiLine : public TStandardTextEntry, public TLengthScriptGenerator {
public:
    using TStandardTextEntry::TStandardTextEntry;
    std::string GenCode() override;
    std::string GenScript() override;
    std::string GenScriptLength() override;
};

class TStandardFileUpload : public TFormFieldGenerator {
public:
    using TFormFieldGenerator::TFormFieldGenerator;
    std::string GenCode() override;
    std::string GenScript() override;
};

class TStandardTexts : public TFormFieldGenerator {
public:
    using TFormFieldGenerator::TFormFieldGenerator;
    std::string GenCode() override;
    std::string GenScript() override;
};

// ---------------------------------------------------------------- choices

class TStandardDropdown : public TFormFieldGenerator {
public:
    using TFormFieldGenerator::TFormFieldGenerator;
    std::string GenCode() override;
    std::string GenScript() override;
    std::string GenSetCookieValues() override;
    std::string GenSetCookie() override;
};

class TStandardCheckbox : public TFormFieldGenerator {
public:
    using TFormFieldGenerator::TFormFieldGenerator;
    std::string GenCode() override;
    std::string GenScript() override;
    std::string GenSetCookieValues() override;
    std::string GenSetCookie() override;
};

// A box of a checkbox list: no table row of its own.
class TStandardSimpleCheckbox : public TStandardCheckbox {
public:
    using TStandardCheckbox::TStandardCheckbox;
    std::string GenCode() override;
};

class TStandardCheckboxList : public TFormFieldGenerator {
public:
    using TFormFieldGenerator::TFormFieldGenerator;
    std::string GenCode() override;
    std::string GenScript() override;
    std::string GenSetCookieValues() override;
    std::string GenSetCookie() override;
};

class TStandardRadio : public TFormFieldGenerator {
public:
    using TFormFieldGenerator::TFormFieldGenerator;
    std::string GenCode() override;
    std::string GenScript() override;
    std::string GenSetCookieValues() override;
    std::string GenSetCookie() override;

private:
    std::string AccessibleRadioRow(const TRadioField& field, const std::vector<std::string>& items) const;
};

}  // namespace mq
