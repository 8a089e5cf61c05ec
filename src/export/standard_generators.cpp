// SPDX-License-Identifier: GPL-3.0-or-later
// The text-entry generators of the Standard design: single line (and the
// calendar and password built on it), multi-line, file upload and the
// intermediate text. The choice kinds live in standard_choice_generators.cpp.
#include "export/standard_generators.h"

#include <algorithm>

#include "export/accessible_page.h"
#include "export/standard_pieces.h"

namespace mq {

using namespace standard_pieces;

namespace {

// The row of a single-line or password input; both kinds carry the same
// properties under the same names. `extraAttributes` follow the others.
template <class FieldClass>
std::string TextInputRow(const FieldClass& field, const ExportContext& context, const char* inputType,
                         bool useFieldClass, const std::string& extraAttributes = {}) {
    std::string out;
    out.reserve(kRowOverhead + field.label.size() + field.name.size() + field.defaultValue.size() +
                field.size.size() + field.maxLength.size() + field.labelAfter.size());
    AppendRowStart(out, field, context);
    out += "<input type=\"";
    out += inputType;
    out += "\" name=\"";
    out += field.name;
    out += "\" ";
    AppendDefaultValueAttribute(out, field.clearDefault, field.defaultValue);
    out += " size=\"";
    out += field.size;
    out += '"';
    AppendMaxLength(out, field.maxLength, context);
    AppendFieldClass(out, useFieldClass);
    AppendAccessibleAttributes(out, field, context);
    out += extraAttributes;
    out += "> ";
    AppendTextAfter(out, field, context);
    AppendRowEnd(out);
    return out;
}

// The characters-left counter of a multi-line field on a page for every
// visitor: its text is its label; without a text it says nothing a screen
// reader could use, so it stays out of their way.
void AppendAccessibleCounter(std::string& out, const MultiLineField& field, bool useFieldClass) {
    const std::string id = accessible::ControlId(field.name) + "-count";
    out += "<br><input name=\"anzeige_";
    out += field.name;
    out += "\" id=\"";
    out += id;
    out += "\" type=\"text\" size=\"8\" readonly value=\"";
    out += field.maxLength;
    out += '"';
    AppendFieldClass(out, useFieldClass);
    if (field.charCountText.empty()) {
        out += " aria-hidden=\"true\" tabindex=\"-1\">";
        return;
    }
    out += "> <label for=\"";
    out += id;
    out += "\">";
    out += field.charCountText;
    out += "</label>";
}

// The check of the kinds that only refuse an empty value.
std::string EmptyValueCheck(const FormField& field, const ExportContext& context) {
    std::string out;
    out.reserve(kRowOverhead + 3 * field.name.size() + field.errorMessage.size() + field.label.size());
    AppendEmptyValueCondition(out, field.name);
    AppendCheckTail(out, field, context);
    return out;
}

}  // namespace

// ---------------------------------------------------------------- text entry

// The stored text goes back into the field; the field's text is stored escaped.
std::string StandardTextEntry::GenSetCookieValues() { return PropertyCookieValues(Field.name, "value"); }

std::string StandardTextEntry::GenSetCookie() {
    return PropertySetCookie(Field.name, "escape(document.QVFORM." + Field.name + ".value)");
}

// ---------------------------------------------------------------- single line

std::string StandardSingleLine::GenCode() {
    const auto& field = static_cast<const SingleLineField&>(Field);
    // What the field asks for, on a page for every visitor; a calendar's input stays a plain text.
    if (!Context.Accessible() || field.Kind() != fkSingleLine)
        return TextInputRow(field, Context, "text", UseFieldClass);
    return TextInputRow(field, Context, accessible::InputType(field), UseFieldClass, accessible::AutocompleteAttribute(field));
}

std::string StandardSingleLine::GenScript() {
    const auto& field = static_cast<const SingleLineField&>(Field);
    const std::string& name = field.name;
    std::string out;
    out.reserve(kRowOverhead + 4 * name.size() + field.errorMessage.size() + field.label.size());
    switch (field.requiredType) {
        case 0:
        case -1:  // no check type chosen counts as "any input"
            out += "if(document.QVFORM.";
            out += name;
            out += ".value.trim() == \"\")  {\r\n";
            break;
        case 1:
            out += "if(!document.QVFORM.";
            out += name;
            // Close to the HTML standard's e-mail rule: "+" and apostrophes before the "@",
            // top-level domains of any length, and at least one dot in the domain.
            out += R"(.value.match(/^[A-Z0-9.!#$%&'*+\/=?^_{|}~-]+@[A-Z0-9](?:[A-Z0-9-]{0,61}[A-Z0-9])?(?:\.[A-Z0-9](?:[A-Z0-9-]{0,61}[A-Z0-9])?)+$/i))  {)" "\r\n";
            break;
        case 2:
            // A decimal comma counts as a point; an empty value is refused too.
            out += "if((isNaN(str_replace(\",\",\".\",document.QVFORM.";
            out += name;
            out += ".value))) || (document.QVFORM.";
            out += name;
            out += ".value == \"\"))  {\r\n";
            break;
        case 3:
            out += "if(document.QVFORM.";
            out += name;
            out += ".value.length < ";
            out += std::to_string(field.minLength);
            out += ")  {\r\n";
            break;
        default:
            // An unknown check type writes no condition: the tail follows directly.
            break;
    }
    AppendCheckTail(out, field, Context);
    return out;
}

// ---------------------------------------------------------------- calendar

std::string StandardCalendar::GenCode() {
    const auto& field = static_cast<const CalendarField&>(Field);
    std::string markup = StandardSingleLine::GenCode();
    // Drop the text after the field and the row end, so the markup ends with
    // the input's "> " and the calendar script follows it. The single-line row
    // always ends with exactly these bytes; should it ever be shorter, the
    // whole text goes rather than cutting outside it.
    const size_t cut = std::min(TextAfterSize(field, Context) + 12, markup.size());
    markup.resize(markup.size() - cut);
    return GenCalJS(markup);
}

std::string StandardCalendar::GenCalJS(const std::string& markup) const {
    const auto& field = static_cast<const CalendarField&>(Field);
    const std::string& name = field.name;
    std::string out;
    out.reserve(markup.size() + 384 + 8 * name.size() + field.labelAfter.size());
    out += markup;
    out += "\t<script language=\"JavaScript\" type=\"text/javascript\">\r\n";
    out += "    <!--\r\n";
    out += "\t    function ";
    out += name;
    out += "_Callback(date, month, year) {\r\n";
    out += "\t        document.forms['QVFORM'].";
    out += name;
    out += ".value = formatDate(date, month, year);\r\n";
    out += "\t        ";
    out += name;
    out += "_Cal.toggleCal();\r\n";
    out += "\t    }\r\n";
    out += "     ";
    out += name;
    out += "_Cal = new DynCal('";
    out += name;
    out += "_Cal', '";
    out += name;
    out += "_Callback',";
    out += std::to_string(field.StartYear);
    out += ',';
    out += std::to_string(field.EndYear);
    out += ");\r\n";
    out += "   //-->\r\n";
    out += "   </script>\r\n";
    AppendTextAfter(out, field, Context);
    out += "\r\n</td></tr>\r\n";
    return out;
}

std::string StandardCalendar::GenScript() {
    // A date is only checked for being there, whatever check type the field carries.
    return EmptyValueCheck(Field, Context);
}

// ---------------------------------------------------------------- password

std::string StandardPassword::GenCode() {
    return TextInputRow(static_cast<const PasswordField&>(Field), Context, "password", UseFieldClass);
}

std::string StandardPassword::GenScript() { return EmptyValueCheck(Field, Context); }

// ---------------------------------------------------------------- multi-line

std::string StandardMultiLine::GenCode() {
    const auto& field = static_cast<const MultiLineField&>(Field);
    std::string out;
    out.reserve(kRowOverhead * 2 + field.label.size() + 3 * field.name.size() + field.width.size() +
                field.height.size() + field.defaultValue.size() + field.labelAfter.size() +
                field.maxLength.size() + field.charCountText.size());
    AppendRowStart(out, field, Context);
    out += "<textarea name=\"";
    out += field.name;
    out += "\" cols=\"";
    out += field.width;
    out += "\" rows=\"";
    out += field.height;
    out += '"';
    AppendFieldClass(out, UseFieldClass);
    AppendAccessibleAttributes(out, field, Context);
    // Without a maximum length there is nothing to count on key-up.
    if (!field.maxLength.empty()) {
        out += " onkeyup=\"javascript:zaehle_";
        out += field.name;
        out += "()\" ";
    }
    if (field.clearDefault) {
        out += " placeholder=\"";
        out += field.defaultValue;
        out += "\"></textarea> ";
    } else {
        out += '>';
        out += field.defaultValue;
        out += "</textarea> ";
    }
    AppendTextAfter(out, field, Context);
    if (field.showCharCount && Context.Accessible()) {
        AppendAccessibleCounter(out, field, UseFieldClass);
    } else if (field.showCharCount) {
        out += "<br><input name=\"anzeige_";
        out += field.name;
        out += "\" type=\"text\" size=\"8\" readonly value=\"";
        out += field.maxLength;
        out += '"';
        AppendFieldClass(out, UseFieldClass);
        out += "> ";
        out += field.charCountText;
    }
    AppendRowEnd(out);
    return out;
}

std::string StandardMultiLine::GenScript() { return EmptyValueCheck(Field, Context); }

std::string StandardMultiLine::GenScriptLength() {
    const auto& field = static_cast<const MultiLineField&>(Field);
    if (field.maxLength.empty()) return {};
    const std::string& name = field.name;
    const std::string& max = field.maxLength;
    std::string out;
    out.reserve(512 + 6 * name.size() + 2 * max.size());
    out += "<script type=\"text/javascript\">\r\n";
    out += "<!--\r\n";
    out += "function zaehle_";
    out += name;
    out += "()\r\n";
    out += "{\r\n";
    out += "\tif (window.document.QVFORM.";
    out += name;
    out += ".value.length>";
    out += max;
    out += ")\r\n";
    out += "\t{\r\n";
    out += "\t\twindow.document.QVFORM.";
    out += name;
    out += ".value=formfeld;\r\n";
    out += " \t\treturn;\r\n";
    out += "\t}\r\n";
    out += " \telse\r\n";
    out += "\t{\r\n";
    out += "\t\tformfeld = window.document.QVFORM.";
    out += name;
    out += ".value;\r\n";
    if (field.showCharCount) {
        out += " \t\twindow.document.QVFORM.anzeige_";
        out += name;
        out += ".value = ";
        out += max;
        out += "-window.document.QVFORM.";
        out += name;
        out += ".value.length;\r\n";
    }
    out += "\t}\r\n";
    out += "}\r\n";
    out += "//--></script>\r\n";
    return out;
}

// ---------------------------------------------------------------- file upload

std::string StandardFileUpload::GenCode() {
    const auto& field = static_cast<const FileUploadField&>(Field);
    std::string out;
    out.reserve(kRowOverhead + field.label.size() + field.name.size() + field.size.size() +
                field.labelAfter.size());
    AppendRowStart(out, field, Context);
    // A browser never takes a preset file name, so the value stays empty.
    out += "<input type=\"file\" name=\"";
    out += field.name;
    // On a page for every visitor not at all, as HTML allows no value on a file input.
    out += Context.Accessible() ? "\" size=\"" : "\" value=\"\" size=\"";
    out += field.size;
    out += '"';
    AppendFieldClass(out, UseFieldClass);
    AppendAccessibleAttributes(out, field, Context);
    out += "> ";
    AppendTextAfter(out, field, Context);
    AppendRowEnd(out);
    return out;
}

std::string StandardFileUpload::GenScript() { return EmptyValueCheck(Field, Context); }

// ---------------------------------------------------------------- intermediate text

std::string StandardTexts::GenCode() {
    std::string out;
    out.reserve(96 + Field.label.size());
    out += "<tr>\r\n<td colspan=\"2\" align=\"left\" height=\"40px\" valign=\"bottom\">";
    out += Field.label;
    out += "</td>\r\n</tr>\r\n";
    return out;
}

std::string StandardTexts::GenScript() { return {}; }

}  // namespace mq
