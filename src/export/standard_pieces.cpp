// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/standard_pieces.h"

#include "export/accessible_page.h"
#include "export/html_tools.h"

namespace mq::standard_pieces {

// The fixed row start with the label inserted verbatim; the other overload falls back to this one
// when the page is not for every visitor.
void AppendRowStart(std::string& out, const std::string& label) {
    out += "<tr><td align=\"right\"  valign=\"top\" class=\"my\" nowrap>";
    out += label;
    out += "</td>\r\n<td class=\"my\">\r\n";
}

// Three outcomes on a page for every visitor: a Control caption that shows text becomes a label
// tied to the control's id, a Control caption that shows none stays plain, and a Group caption
// becomes a span whose id the group's controls can point to.
void AppendRowStart(std::string& out, const FormField& field, const ExportContext& context, CaptionRole role) {
    if (!context.Accessible()) {
        AppendRowStart(out, field.label);
        return;
    }
    out += "<tr><td align=\"right\"  valign=\"top\" class=\"my\" nowrap>";
    if (role == CaptionRole::Control && !accessible::ShowsText(field.label)) {
        // An empty label would name the control with nothing; the control names itself.
        out += field.label;
    } else if (role == CaptionRole::Control) {
        out += "<label for=\"";
        out += accessible::ControlId(field.name);
        out += "\">";
        out += field.label;
        out += "</label>";
    } else {
        out += "<span id=\"";
        out += accessible::LabelId(field.name);
        out += "\">";
        out += field.label;
        out += "</span>";
    }
    out += "</td>\r\n<td class=\"my\">\r\n";
}

// Both branches write to the same buffer, so TextAfterSize can count exactly what the row will
// hold.
void AppendTextAfter(std::string& out, const FormField& field, const ExportContext& context) {
    if (context.Accessible()) accessible::AppendAfterText(out, field);
    else out += field.labelAfter;
}

// Builds the text into a scratch string and counts it, so the size always agrees with
// AppendTextAfter in either mode, at the price of building the text once more.
size_t TextAfterSize(const FormField& field, const ExportContext& context) {
    std::string text;
    AppendTextAfter(text, field, context);
    return text.size();
}

void AppendAccessibleAttributes(std::string& out, const FormField& field, const ExportContext& context) {
    if (context.Accessible()) accessible::AppendControlAttributes(out, field, field.required);
}

void AppendRowEnd(std::string& out) { out += "</td></tr>\r\n"; }

void AppendFieldClass(std::string& out, bool useFieldClass) {
    if (useFieldClass) out += " class=\"field\"";
}

// On a page for every visitor "20" gives maxlength="20", while "" or "20px" give nothing;
// otherwise even "" is written as maxlength="".
void AppendMaxLength(std::string& out, const std::string& maxLength, const ExportContext& context) {
    if (context.Accessible() &&
        (maxLength.empty() || maxLength.find_first_not_of("0123456789") != std::string::npos))
        return;
    out += " maxlength=\"";
    out += maxLength;
    out += '"';
}

void AppendDefaultValueAttribute(std::string& out, bool clearDefault, const std::string& defaultValue) {
    out += GetPlaceholderHMTLSourceCode(clearDefault, defaultValue);
}

// The parts are concatenated with no separator, so callers supply their own spaces between message
// pieces.
void AppendAlert(std::string& out, std::initializer_list<std::string_view> parts) {
    out += "alert(\"";
    for (std::string_view part : parts) out += part;
    out += "\");\r\n";
}

// Without a message of its own the label sits between the two language texts, with single spaces
// around it.
void AppendDefaultAlert(std::string& out, const FormField& field, const ExportContext& context) {
    if (!field.errorMessage.empty()) {
        AppendAlert(out, {field.errorMessage});
    } else {
        AppendAlert(out, {context.Text("txtCalender3"), " ", field.label, " ", context.Text("txtCalender4")});
    }
}

// The trailing "}" of either branch closes a brace opened before, such as the one
// AppendEmptyValueCondition writes, so the two must be used as a pair.
void AppendCheckTail(std::string& out, const FormField& field, const ExportContext& context) {
    if (context.Accessible()) {
        out += accessible::RefusalLine(
            field.name, "document.QVFORM." + field.name,
            accessible::RefusalMessage(field, context.Text("txtCalender3"), context.Text("txtCalender4")));
        out += "}\r\n";
        return;
    }
    AppendDefaultAlert(out, field, context);
    out += "document.QVFORM.";
    out += field.name;
    out += ".focus();\r\nreturn false;\r\n}\r\n";
}

// Opens a brace that AppendCheckTail closes.
void AppendEmptyValueCondition(std::string& out, const std::string& name) {
    out += "if(document.QVFORM.";
    out += name;
    out += ".value == \"\")  {\r\n";
}

// For name "age" and property "value" this writes `document.QVFORM.age.value = GetCookie("age");`
// after three spaces, then two line breaks.
std::string PropertyCookieValues(const std::string& name, std::string_view property) {
    std::string out;
    out.reserve(64 + 2 * name.size() + property.size());
    out += "   document.QVFORM.";
    out += name;
    out += '.';
    out += property;
    out += " = GetCookie(\"";
    out += name;
    out += "\");\r\n\r\n";
    return out;
}

// For name "age" it writes `cookie_age = 'age=' + <storedValue>;` and then `document.cookie =
// cookie_age;`, so storedValue must be a script expression, not literal text.
std::string PropertySetCookie(const std::string& name, std::string_view storedValue) {
    std::string out;
    out.reserve(96 + 3 * name.size() + storedValue.size());
    out += "   cookie_";
    out += name;
    out += " = '";
    out += name;
    out += "=' + ";
    out += storedValue;
    out += ";\r\n   document.cookie = cookie_";
    out += name;
    out += ";\r\n\r\n";
    return out;
}

}  // namespace mq::standard_pieces
