// SPDX-License-Identifier: GPL-3.0-or-later
// The choice generators of the Standard design: list or dropdown, checkbox,
// the boxes of a checkbox list, the checkbox list and radio buttons. None of
// them preselects anything; `defaultValue` of a checkbox is the value a ticked
// box sends.
#include <string>
#include <vector>

#include "export/accessible_page.h"
#include "export/html_tools.h"
#include "export/standard_generators.h"
#include "export/standard_pieces.h"
#include "export/text_replace.h"

namespace mq {

using namespace standard_pieces;

// ---------------------------------------------------------------- dropdown

std::string StandardDropdown::GenCode() {
    const auto& field = static_cast<const DropDownField&>(Field);
    std::string out;
    // Every option adds at most its item, a scrambled value (4/3 of it) and fixed markup.
    out.reserve(kRowOverhead + field.label.size() + field.name.size() + field.size.size() +
                3 * field.options.size() + field.labelAfter.size());
    AppendRowStart(out, field, Context);
    out += "<select name=\"";
    out += field.name;
    out += "\" size=\"";
    out += field.size;
    out += '"';
    AppendFieldClass(out, UseFieldClass);
    AppendAccessibleAttributes(out, field, Context);
    out += '>';
    for (const std::string& item : HtmlTools::SplitString(field.options, '#')) AppendOption(out, item, field, Context);
    out += "</select> ";
    AppendTextAfter(out, field, Context);
    AppendRowEnd(out);
    return out;
}

std::string StandardDropdown::GenScript() {
    const auto& field = static_cast<const DropDownField&>(Field);
    // A dropdown (size 0 or 1) starts with a prompt entry, which must not stay
    // selected; in a list box any selected entry will do.
    const char* firstAllowed = (field.size == "0" || field.size == "1") ? "1" : "0";
    std::string out;
    out.reserve(kRowOverhead + 2 * field.name.size() + field.errorMessage.size() + field.label.size());
    out += "if (document.QVFORM.";
    out += field.name;
    out += ".selectedIndex < ";
    out += firstAllowed;
    out += ")\r\n{\r\n";
    if (Context.Accessible()) {
        // A page for every visitor speaks its own language here too.
        const std::string message =
            field.errorMessage.empty()
                ? ReplaceAll(Context.Text("txtPageChoiceRequired"), "%1", HtmlTools::StripHTML(field.label))
                : field.errorMessage;
        out += accessible::RefusalLine(field.name, "document.QVFORM." + field.name, message);
        out += "}\r\n";
        return out;
    }
    // The list's default message is German whatever the interface language.
    if (!field.errorMessage.empty()) {
        AppendAlert(out, {field.errorMessage});
    } else {
        AppendAlert(out, {"Bitte w\xC3\xA4hlen Sie etwas im Feld ", field.label, " aus!"});
    }
    out += "document.QVFORM.";
    out += field.name;
    out += ".focus();\r\nreturn (false);\r\n}\r\n";
    return out;
}

std::string StandardDropdown::GenSetCookieValues() { return PropertyCookieValues(Field.name, "selectedIndex"); }

std::string StandardDropdown::GenSetCookie() {
    return PropertySetCookie(Field.name, "document.QVFORM." + Field.name + ".selectedIndex");
}

// ---------------------------------------------------------------- checkbox

std::string StandardCheckbox::GenCode() {
    const auto& field = static_cast<const CheckBoxField&>(Field);
    std::string out;
    out.reserve(kRowOverhead + field.label.size() + field.name.size() + field.defaultValue.size() +
                field.labelAfter.size());
    AppendRowStart(out, field, Context);
    out += "<input type=\"Checkbox\" name=\"";
    out += field.name;
    out += "\" value=\"";
    out += field.defaultValue;
    out += '"';
    AppendFieldClass(out, UseFieldClass);
    AppendAccessibleAttributes(out, field, Context);
    out += "> ";
    AppendTextAfter(out, field, Context);
    AppendRowEnd(out);
    return out;
}

std::string StandardCheckbox::GenScript() {
    const std::string& name = Field.name;
    std::string out;
    out.reserve(kRowOverhead + 2 * name.size() + Field.errorMessage.size() + Field.label.size());
    out += "if(document.QVFORM.";
    out += name;
    out += ".checked  == false)\r\n    {\r\n";
    if (Context.Accessible()) {
        out += "     ";
        out += accessible::RefusalLine(
            name, "document.QVFORM." + name,
            accessible::RefusalMessage(Field, Context.Text("txtCheckbox1"), Context.Text("txtCheckbox2")));
        out += "    }\r\n";
        return out;
    }
    if (!Field.errorMessage.empty()) {
        AppendAlert(out, {Field.errorMessage});
    } else {
        AppendAlert(out, {Context.Text("txtCheckbox1"), " ", Field.label, " ", Context.Text("txtCheckbox2")});
    }
    out += "     document.QVFORM.";
    out += name;
    out += ".focus();\r\n     return false;\r\n    }\r\n";
    return out;
}

std::string StandardCheckbox::GenSetCookieValues() {
    const std::string& name = Field.name;
    std::string out;
    out.reserve(96 + 2 * name.size());
    out += "   if (GetCookie(\"";
    out += name;
    out += "\") == 'true') document.QVFORM.";
    out += name;
    out += ".checked  = true;\r\n\r\n";
    return out;
}

std::string StandardCheckbox::GenSetCookie() {
    const std::string& name = Field.name;
    std::string out;
    out.reserve(160 + 8 * name.size());
    out += "   if (document.QVFORM.";
    out += name;
    out += ".checked) cookie_";
    out += name;
    out += " = '";
    out += name;
    out += "=true';\r\n   else cookie_";
    out += name;
    out += " = '";
    out += name;
    out += "=false';\r\n   document.cookie = cookie_";
    out += name;
    out += ";\r\n\r\n";
    return out;
}

// ---------------------------------------------------------------- box of a checkbox list

std::string StandardSimpleCheckbox::GenCode() {
    // Served only for the boxes of a list; a CheckBoxListItem is a CheckBoxField.
    const auto& field = static_cast<const CheckBoxField&>(Field);
    std::string out;
    out.reserve(64 + field.name.size() + field.defaultValue.size() + field.label.size());
    out += "<input type=\"Checkbox\" name=\"";
    out += field.name;
    out += "\" value=\"";
    out += field.defaultValue;
    out += '"';
    AppendFieldClass(out, UseFieldClass);
    if (Context.Accessible()) {
        // The box's caption is its label; a box has no text after it of its own.
        const std::string id = accessible::ControlId(field.name);
        out += " id=\"" + id + '"';
        if (field.required) out += " aria-required=\"true\"";
        if (!accessible::ShowsText(field.label)) {
            // Nothing to label the box with: its name does.
            out += " aria-label=\"" + field.name + "\"> ";
            out += field.label;
            out += "<br>\r\n";
            return out;
        }
        out += "> <label for=\"" + id + "\">";
        out += field.label;
        out += "</label><br>\r\n";
        return out;
    }
    out += "> ";
    out += field.label;
    out += "<br>\r\n";
    return out;
}

// ---------------------------------------------------------------- checkbox list

std::string StandardCheckboxList::GenCode() {
    const auto& list = static_cast<const CheckBoxListField&>(Field);
    std::string out;
    AppendRowStart(out, list, Context, CaptionRole::Group);
    // On a page for every visitor the boxes are one group named by the row's caption.
    if (Context.Accessible()) {
        out += "<div role=\"group\"";
        accessible::AppendGroupName(out, list, false);
        out += ">\r\n";
    }
    for (const auto& member : list.ItemList) {
        StandardSimpleCheckbox box(*member, Context);
        box.UseFieldClass = UseFieldClass;
        out += box.GenCode();
    }
    if (Context.Accessible()) out += "</div>\r\n";
    // The list's own text after the field has no place in this row.
    AppendRowEnd(out);
    return out;
}

std::string StandardCheckboxList::GenScript() {
    const auto& list = static_cast<const CheckBoxListField&>(Field);
    std::string out;
    if (list.required) {
        // At least one box of the list must be ticked.
        out += "{\r\n\t  $check = false;\r\n";
        for (const auto& member : list.ItemList) {
            out += "\tif (document.QVFORM.";
            out += member->name;
            out += ".checked) $check = true;\r\n";
        }
        out += "\tif ($check==false)\r\n\t{\r\n\t\t";
        if (Context.Accessible()) {
            std::string boxes;
            for (const auto& member : list.ItemList)
                boxes += (boxes.empty() ? "" : ", ") + std::string("document.QVFORM.") + member->name;
            // The caption stands in quotes, as in the alert.
            const std::string message = list.errorMessage.empty()
                                            ? Context.Text("txtCheckboxList0") + " \"" + HtmlTools::StripHTML(list.label) +
                                                  "\" " + Context.Text("txtCheckboxList1")
                                            : list.errorMessage;
            out += accessible::RefusalLine(list.name, "[" + boxes + "]", message);
        } else {
            // The label stands in escaped quotes inside the script's string.
            if (!list.errorMessage.empty()) {
                AppendAlert(out, {list.errorMessage});
            } else {
                AppendAlert(out, {Context.Text("txtCheckboxList0"), " \\\"", list.label, "\\\" ",
                                  Context.Text("txtCheckboxList1")});
            }
            out += "\t\treturn false;\r\n";
        }
        out += "\t}\r\n}\r\n\r\n";
    }
    // Each box that must be ticked on its own is checked whatever the list says.
    for (const auto& member : list.ItemList) {
        if (!member->required) continue;
        StandardSimpleCheckbox box(*member, Context);
        out += box.GenScript();
    }
    return out;
}

namespace {

// One cookie operation of every box that keeps its value in a cookie, in list order.
std::string MemberCookieCode(const CheckBoxListField& list, const ExportContext& context,
                             std::string (StandardSimpleCheckbox::*operation)()) {
    std::string out;
    for (const auto& member : list.ItemList) {
        if (!member->cookie) continue;
        StandardSimpleCheckbox box(*member, context);
        out += (box.*operation)();
    }
    return out;
}

}  // namespace

std::string StandardCheckboxList::GenSetCookieValues() {
    return MemberCookieCode(static_cast<const CheckBoxListField&>(Field), Context,
                            &StandardSimpleCheckbox::GenSetCookieValues);
}

std::string StandardCheckboxList::GenSetCookie() {
    return MemberCookieCode(static_cast<const CheckBoxListField&>(Field), Context,
                            &StandardSimpleCheckbox::GenSetCookie);
}

// ---------------------------------------------------------------- radio buttons

std::string StandardRadio::GenCode() {
    const auto& field = static_cast<const RadioField&>(Field);
    const std::vector<std::string> items = HtmlTools::SplitString(field.options, '#');
    std::string out;
    out.reserve(kRowOverhead + field.label.size() + field.labelAfter.size() +
                items.size() * (48 + field.name.size()) + 2 * field.options.size());
    if (Context.Accessible()) return AccessibleRadioRow(field, items);
    AppendRowStart(out, field.label);
    for (const std::string& item : items) {
        // The item is both the value sent and the caption shown.
        out += "<input type=\"radio\" name=\"";
        out += field.name;
        out += "\" value=\"";
        out += item;
        out += '"';
        AppendFieldClass(out, UseFieldClass);
        out += '>';
        out += item;
        if (!field.singleline) out += "<br>";
        out += "\r\n";
    }
    out += field.labelAfter;
    AppendRowEnd(out);
    return out;
}

// The buttons are one radio group named by the row's caption, each button
// labelled by its item; the text after the field describes the group.
std::string StandardRadio::AccessibleRadioRow(const RadioField& field, const std::vector<std::string>& items) const {
    std::string out;
    AppendRowStart(out, field, Context, CaptionRole::Group);
    out += "<div role=\"radiogroup\"";
    accessible::AppendRadioGroupAttributes(out, field);
    out += ">\r\n";
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string id = accessible::OptionId(field.name, i);
        out += "<input type=\"radio\" name=\"";
        out += field.name;
        out += "\" value=\"";
        out += items[i];
        out += "\" id=\"" + id + '"';
        AppendFieldClass(out, UseFieldClass);
        out += "><label for=\"" + id + "\">";
        out += items[i];
        out += "</label>";
        if (!field.singleline) out += "<br>";
        out += "\r\n";
    }
    out += "</div>";
    AppendTextAfter(out, field, Context);
    AppendRowEnd(out);
    return out;
}

std::string StandardRadio::GenScript() {
    const auto& field = static_cast<const RadioField&>(Field);
    const std::string& name = field.name;
    std::string out;
    out.reserve(kRowOverhead + 2 * name.size() + field.errorMessage.size() + field.label.size());
    out += "var Option = false;\r\n";
    out += "for (i = 0;  i < document.QVFORM.";
    out += name;
    out += ".length;  i++)\r\n";
    out += "  {\r\n";
    out += "    if (document.QVFORM.";
    out += name;
    out += "[ i ].checked)\r\n";
    out += "        Option = true;\r\n";
    out += "  }\r\n";
    out += "  if (!Option)\r\n";
    out += "  {\r\n";
    if (Context.Accessible()) {
        out += "    ";
        out += accessible::RefusalLine(name, "document.QVFORM." + name,
                                       accessible::RefusalMessage(field, Context.Text("txtRadioButtons0"), ""));
        out += "  }\r\n";
        return out;
    }
    // A group of buttons has no single element to focus, so the check only warns.
    if (!field.errorMessage.empty()) {
        AppendAlert(out, {field.errorMessage});
    } else {
        AppendAlert(out, {Context.Text("txtRadioButtons0"), " ", field.label, " "});
    }
    out += "    return (false);\r\n";
    out += "  }\r\n";
    return out;
}

std::string StandardRadio::GenSetCookieValues() {
    const std::string& name = Field.name;
    std::string out;
    out.reserve(96 + 6 * name.size());
    out += "    i";
    out += name;
    out += " = GetCookie(\"";
    out += name;
    out += "\");\r\nif (i";
    out += name;
    out += " != \"\")   document.QVFORM.";
    out += name;
    out += "[i";
    out += name;
    out += "].checked  = true;\r\n\r\n";
    return out;
}

std::string StandardRadio::GenSetCookie() {
    const std::string& name = Field.name;
    std::string out;
    out.reserve(224 + 6 * name.size());
    out += "    for (i = 0;  i < document.QVFORM.";
    out += name;
    out += ".length;  i++)\r\n";
    out += "\t\t{\r\n";
    out += "\t\t  if (document.QVFORM.";
    out += name;
    out += "[i].checked)\r\n";
    out += "\t\t  {\r\n";
    out += "\t\t      cookie_";
    out += name;
    out += " = '";
    out += name;
    out += "=' + i;\r\n";
    out += "\t\t      document.cookie = cookie_";
    out += name;
    out += ";\r\n";
    out += "\t\t  }\r\n";
    out += "\t\t}\r\n\r\n";
    return out;
}

}  // namespace mq
