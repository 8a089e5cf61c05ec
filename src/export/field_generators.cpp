// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/field_generators.h"

#include <vector>

#include "export/accessible_page.h"
#include "export/html_tools.h"

namespace mq {

// An empty labelAfter adds nothing at all, so a field with no after-text leaves no empty help
// paragraph behind.
void BootstrapFieldGenerator::AddTextAfter(std::string& out) const {
    if (Field.labelAfter.empty()) return;
    if (Context.Accessible()) {
        // The id by which the field's aria-describedby finds it.
        out += "<p class=\"help-block\" id=\"" + accessible::AfterTextId(Field.name) + "\">";
    } else {
        out += "<p class=\"help-block\">";
    }
    out += Field.labelAfter;
    out += "</p>";
    out += kCrLf;
}

std::string HandleAdminField(const DropDownField& field, const std::string& value, const ExportContext& context) {
    // The comparisons are exact and case-sensitive, so a list named "Admin" or "admin3" keeps its
    // values unscrambled even when scrambling is on.
    const bool recipientList = field.name == "admin" || field.name == "admin1" || field.name == "admin2";
    if (recipientList && context.Doc().scrambleAddresses) return HtmlTools::CryptString(value, context.Key());
    return value;
}

void AppendOption(std::string& out, const std::string& item, const DropDownField& field,
                  const ExportContext& context) {
    // SplitString drops empty pieces and skips leading blanks. "Red|r" gives <option
    // value="r">Red</option>, "Red|" yields one piece and is written whole as
    // <option>Red|</option>, and "Red | r" sends "r" with the text "Red ".
    const std::vector<std::string> parts = HtmlTools::SplitString(item, '|');
    if (parts.size() == 2) {
        out += "<option value=\"";
        out += HandleAdminField(field, parts[1], context);
        out += "\">";
        out += parts[0];
        // Each option ends with CR LF, so every option sits on its own line of the page.
        out += "</option>\r\n";
    } else {
        out += "<option>";
        out += item;
        out += "</option>\r\n";
    }
}

}  // namespace mq
