// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A field knows its properties, not how it looks on a page. A generator,
// chosen by the field's kind and the document's form type, writes the field's
// markup, its piece of the page's check function and its cookie scripts. A
// generator lives for one call: it is created, asked once and dropped.
#include <memory>
#include <string>

#include "export/export_context.h"
#include "model/form_fields.h"

namespace mq {

inline constexpr const char* kCrLf = "\r\n";

class FieldGenerator {
public:
    FieldGenerator(const FormField& field, const ExportContext& context) : Field(field), Context(context) {}
    virtual ~FieldGenerator() = default;
    FieldGenerator(const FieldGenerator&) = delete;
    FieldGenerator& operator=(const FieldGenerator&) = delete;

    virtual std::string GenCode() = 0;             // the field's markup
    virtual std::string GenScript() = 0;           // its piece of the check function
    virtual std::string GenSetCookieValues() { return {}; }  // restores a stored value into the field
    virtual std::string GenSetCookie() { return {}; }        // stores the field's value in a cookie

    // Set just before GenCode: the Standard design's field style class goes on the inputs.
    bool UseFieldClass = false;

protected:
    const FormField& Field;
    const ExportContext& Context;
};

// The multi-line generators of both designs also write the length-counter
// script of their text area.
class LengthScriptGenerator {
public:
    virtual ~LengthScriptGenerator() = default;
    virtual std::string GenScriptLength() = 0;
};

class BootstrapFieldGenerator : public FieldGenerator {
public:
    using FieldGenerator::FieldGenerator;

    // Appends the help block under a field: "<p class="help-block">" +
    // labelAfter + "</p>" + CR LF, or nothing when the field has no text
    // after it.
    void AddTextAfter(std::string& out) const;
};

// The value for an option's value attribute: scrambled when the list is one of
// the recipient lists "admin", "admin1", "admin2" (exact case) and the
// document scrambles addresses; unchanged otherwise.
std::string HandleAdminField(const DropDownField& field, const std::string& value, const ExportContext& context);

// One <option> of a list, both designs alike. An item that cuts at "|" into
// exactly two parts is "shown|sent", its value going through HandleAdminField;
// anything else (no "|", an empty side, three parts) is written whole as the
// option's text.
void AppendOption(std::string& out, const std::string& item, const DropDownField& field,
                  const ExportContext& context);

}  // namespace mq
