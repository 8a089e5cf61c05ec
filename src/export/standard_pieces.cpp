// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/standard_pieces.h"

#include "export/html_tools.h"

namespace mq::standard_pieces {

void AppendRowStart(std::string& out, const std::string& beschriftung) {
    out += "<tr><td align=\"right\"  valign=\"top\" class=\"my\" nowrap>";
    out += beschriftung;
    out += "</td>\r\n<td class=\"my\">\r\n";
}

void AppendRowEnd(std::string& out) { out += "</td></tr>\r\n"; }

void AppendFieldClass(std::string& out, bool useFieldClass) {
    if (useFieldClass) out += " class=\"field\"";
}

void AppendDefaultValueAttribute(std::string& out, bool vorgabeloeschen, const std::string& vorgabewert) {
    out += GetPlaceholderHMTLSourceCode(vorgabeloeschen, vorgabewert);
}

void AppendAlert(std::string& out, std::initializer_list<std::string_view> parts) {
    out += "alert(\"";
    for (std::string_view part : parts) out += part;
    out += "\");\r\n";
}

void AppendDefaultAlert(std::string& out, const TFormField& field, const ExportContext& context) {
    if (!field.meldung.empty()) {
        AppendAlert(out, {field.meldung});
    } else {
        AppendAlert(out, {context.Text("txtCalender3"), " ", field.beschriftung, " ", context.Text("txtCalender4")});
    }
}

void AppendCheckTail(std::string& out, const TFormField& field, const ExportContext& context) {
    AppendDefaultAlert(out, field, context);
    out += "document.QVFORM.";
    out += field.name;
    out += ".focus();\r\nreturn false;\r\n}\r\n";
}

void AppendEmptyValueCondition(std::string& out, const std::string& name) {
    out += "if(document.QVFORM.";
    out += name;
    out += ".value == \"\")  {\r\n";
}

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
