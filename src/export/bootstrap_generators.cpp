// SPDX-License-Identifier: GPL-3.0-or-later
// The Bootstrap generators. Each writes its field as one grid row; scripts and
// cookie code come unchanged from the Standard generator of the same kind,
// built directly on the same field, so both designs check and remember a
// field in exactly the same way.
#include "export/bootstrap_generators.h"

#include <string_view>
#include <type_traits>
#include <vector>

#include "export/accessible_page.h"
#include "export/html_tools.h"
#include "export/standard_generators.h"

namespace mq {

namespace {

// Room for the fixed markup of a row; only a hint to reserve.
constexpr size_t kFrameOverhead = 224;

// The same operation of the Standard generator of the kind, built on the same
// field for this one call. The Standard class is named explicitly so that an
// inherited operation (the calendar's cookie code) still runs on a calendar.
template <class Standard>
std::string FromStandard(const FormField& field, const ExportContext& context,
                         std::type_identity_t<std::string (Standard::*)()> operation) {
    Standard standard(field, context);
    return (standard.*operation)();
}

// A row opens with the label column; the label element goes between these two.
void AppendLabelColumnStart(std::string& out) { out += "<div class=\"row\">\r\n\t<div class=\"col-md-2\">\r\n\t\t"; }

// After the label element: the label column closes and the field column with
// the class `fieldColumnClass` opens.
void AppendFieldColumnStart(std::string& out, std::string_view fieldColumnClass) {
    out += "\r\n\t</div>\r\n\t<div class=\"";
    out += fieldColumnClass;
    out += "\">\r\n";
}

// Opens a row: the label column holding `labelElement`, then the field column
// with the class `fieldColumnClass`.
void AppendFrameStart(std::string& out, std::string_view labelElement, std::string_view fieldColumnClass) {
    AppendLabelColumnStart(out);
    out += labelElement;
    AppendFieldColumnStart(out, fieldColumnClass);
}

// The usual row start: a label for the field's input, with its caption.
void AppendFrameStart(std::string& out, const FormField& field, const ExportContext& context) {
    AppendLabelColumnStart(out);
    if (context.Accessible() && !accessible::ShowsText(field.label)) {
        // An empty label would name the control with nothing; the control names itself.
        out += field.label;
        AppendFieldColumnStart(out, "col-md-10");
        return;
    }
    out += "<label for=\"";
    out += context.Accessible() ? accessible::ControlId(field.name) : field.name;
    out += "\" class=\"control-label\">";
    out += field.label;
    out += "</label>";
    AppendFieldColumnStart(out, "col-md-10");
}

// The row start of a group of controls on a page for every visitor: the
// caption names the group instead of labelling one control.
void AppendGroupFrameStart(std::string& out, const FormField& field) {
    AppendLabelColumnStart(out);
    out += "<span class=\"control-label\" id=\"";
    out += accessible::LabelId(field.name);
    out += "\">";
    out += field.label;
    out += "</span>";
    AppendFieldColumnStart(out, "col-md-10");
}

// The id a Bootstrap control carries: its name, or one no name can take on a page for every visitor.
std::string Id(const FormField& field, const ExportContext& context) {
    return context.Accessible() ? accessible::ControlId(field.name) : field.name;
}

void AppendAria(std::string& out, const FormField& field, const ExportContext& context) {
    if (context.Accessible()) accessible::AppendAriaAttributes(out, field, field.required);
}

// Closes the field column and the row.
void AppendFrameEnd(std::string& out) { out += "\t</div>\r\n</div>\r\n"; }

// The row of a single-line or password input; both kinds carry the same
// properties under the same names.
template <class FieldClass>
std::string InputRow(const BootstrapFieldGenerator& generator, const FieldClass& field, const ExportContext& context,
                     const char* inputType, bool withMaxLength, const std::string& extraAttributes = {}) {
    std::string out;
    out.reserve(kFrameOverhead + field.label.size() + 3 * field.name.size() + field.defaultValue.size() +
                field.maxLength.size() + field.labelAfter.size());
    AppendFrameStart(out, field, context);
    out += "\t\t<input type=\"";
    out += inputType;
    out += "\" name=\"";
    out += field.name;
    out += "\" class=\"form-control\" id=\"";
    out += Id(field, context);
    out += "\" ";
    out += GetPlaceholderHMTLSourceCode(field.clearDefault, field.defaultValue);
    if (withMaxLength && !field.maxLength.empty()) {
        out += " maxLength=\"";
        out += field.maxLength;
        out += '"';
    }
    AppendAria(out, field, context);
    out += extraAttributes;
    out += ">\r\n";
    generator.AddTextAfter(out);
    AppendFrameEnd(out);
    return out;
}

}  // namespace

// ---------------------------------------------------------------- single line

std::string BootstrapSingleLine::TextInputRow(bool withMaxLength) const {
    const auto& field = static_cast<const SingleLineField&>(Field);
    // What the field asks for, on a page for every visitor; a calendar's input stays a plain text.
    if (!Context.Accessible() || field.Kind() != fkSingleLine)
        return InputRow(*this, field, Context, "text", withMaxLength);
    return InputRow(*this, field, Context, accessible::InputType(field), withMaxLength, accessible::AutocompleteAttribute(field));
}

std::string BootstrapSingleLine::GenCode() { return TextInputRow(true); }

std::string BootstrapSingleLine::GenScript() {
    return FromStandard<StandardSingleLine>(Field, Context, &StandardSingleLine::GenScript);
}

std::string BootstrapSingleLine::GenSetCookieValues() {
    return FromStandard<StandardSingleLine>(Field, Context, &StandardSingleLine::GenSetCookieValues);
}

std::string BootstrapSingleLine::GenSetCookie() {
    return FromStandard<StandardSingleLine>(Field, Context, &StandardSingleLine::GenSetCookie);
}

// ---------------------------------------------------------------- calendar

// The page's calendar script attaches the pop-up; a date needs no maximum length.
std::string BootstrapCalendar::GenCode() { return TextInputRow(false); }

std::string BootstrapCalendar::GenScript() {
    return FromStandard<StandardCalendar>(Field, Context, &StandardCalendar::GenScript);
}

std::string BootstrapCalendar::GenSetCookieValues() {
    return FromStandard<StandardCalendar>(Field, Context, &StandardCalendar::GenSetCookieValues);
}

std::string BootstrapCalendar::GenSetCookie() {
    return FromStandard<StandardCalendar>(Field, Context, &StandardCalendar::GenSetCookie);
}

// ---------------------------------------------------------------- password

std::string BootstrapPassword::GenCode() {
    return InputRow(*this, static_cast<const PasswordField&>(Field), Context, "password", true);
}

std::string BootstrapPassword::GenScript() {
    return FromStandard<StandardPassword>(Field, Context, &StandardPassword::GenScript);
}

std::string BootstrapPassword::GenSetCookieValues() {
    return FromStandard<StandardPassword>(Field, Context, &StandardPassword::GenSetCookieValues);
}

std::string BootstrapPassword::GenSetCookie() {
    return FromStandard<StandardPassword>(Field, Context, &StandardPassword::GenSetCookie);
}

// ---------------------------------------------------------------- multi-line

std::string BootstrapMultiLine::GenCode() {
    const auto& field = static_cast<const MultiLineField&>(Field);
    std::string out;
    out.reserve(kFrameOverhead + field.label.size() + 2 * field.name.size() + field.defaultValue.size() +
                field.height.size() + field.labelAfter.size());
    AppendFrameStart(out, field, Context);
    auto appendRows = [&] {
        if (field.height.empty()) return;
        out += " rows=\"";
        out += field.height;
        out += '"';
    };
    // Every text area of the design shares the id "textarea"; a page for every
    // visitor gives each its own, so that its label finds it.
    out += "\t\t<textarea id=\"";
    out += Context.Accessible() ? accessible::ControlId(field.name) : std::string("textarea");
    out += "\" class=\"form-control\" name=\"";
    out += field.name;
    if (Context.Accessible()) {
        out += '"';
        AppendAria(out, field, Context);
        out += field.clearDefault ? " " : "";
        if (field.clearDefault) out += GetPlaceholderHMTLSourceCode(true, field.defaultValue);
        appendRows();
        out += '>';
        if (!field.clearDefault) out += field.defaultValue;
        out += "</textarea>";
    } else if (field.clearDefault) {
        out += "\" ";
        out += GetPlaceholderHMTLSourceCode(true, field.defaultValue);
        appendRows();
        out += "></textarea>";
    } else {
        out += '"';
        appendRows();
        out += '>';
        out += field.defaultValue;
        out += "</textarea>";
    }
    // The help block follows on the text area's line and brings its own line
    // break, so with a help block an empty line comes before the closing lines.
    AddTextAfter(out);
    out += "\r\n";
    AppendFrameEnd(out);
    return out;
}

std::string BootstrapMultiLine::GenScript() {
    return FromStandard<StandardMultiLine>(Field, Context, &StandardMultiLine::GenScript);
}

std::string BootstrapMultiLine::GenSetCookieValues() {
    return FromStandard<StandardMultiLine>(Field, Context, &StandardMultiLine::GenSetCookieValues);
}

std::string BootstrapMultiLine::GenSetCookie() {
    return FromStandard<StandardMultiLine>(Field, Context, &StandardMultiLine::GenSetCookie);
}

std::string BootstrapMultiLine::GenScriptLength() {
    return FromStandard<StandardMultiLine>(Field, Context, &StandardMultiLine::GenScriptLength);
}

// ---------------------------------------------------------------- file upload

std::string BootstrapFileUpload::GenCode() {
    std::string out;
    out.reserve(kFrameOverhead + Field.label.size() + 3 * Field.name.size() + Field.labelAfter.size());
    AppendFrameStart(out, Field, Context);
    out += "\t\t<input id=\"";
    out += Id(Field, Context);
    out += "\" name=\"";
    out += Field.name;
    out += "\" class=\"input-file form-control\" type=\"file\"";
    AppendAria(out, Field, Context);
    out += ">\r\n";
    AddTextAfter(out);
    AppendFrameEnd(out);
    return out;
}

std::string BootstrapFileUpload::GenScript() {
    return FromStandard<StandardFileUpload>(Field, Context, &StandardFileUpload::GenScript);
}

// ---------------------------------------------------------------- intermediate text

std::string BootstrapText::GenCode() {
    // The text stands in the field column under an empty label; the class
    // "zwtext" lets the page style it apart from the fields.
    std::string out;
    out.reserve(kFrameOverhead + Field.label.size());
    AppendFrameStart(out, "<label class=\"control-label\"></label>", "col-md-10 zwtext");
    out += "\t\t";
    out += Field.label;
    out += "\r\n";
    AppendFrameEnd(out);
    return out;
}

std::string BootstrapText::GenScript() { return {}; }

// ---------------------------------------------------------------- dropdown

std::string BootstrapDropdown::GenCode() {
    const auto& field = static_cast<const DropDownField&>(Field);
    std::string out;
    // Every option adds at most its item, a scrambled value (4/3 of it) and fixed markup.
    out.reserve(kFrameOverhead + field.label.size() + 3 * field.name.size() + field.size.size() +
                3 * field.options.size() + field.labelAfter.size());
    AppendFrameStart(out, field, Context);
    out += "\t\t<select id=\"";
    out += Id(field, Context);
    out += "\" name=\"";
    out += field.name;
    out += "\" class=\"form-control\" size=\"";
    out += field.size;
    out += '"';
    AppendAria(out, field, Context);
    out += ">\r\n";
    for (const std::string& item : HtmlTools::SplitString(field.options, '#')) {
        out += "\t\t\t";
        AppendOption(out, item, field, Context);
    }
    // The text after the field follows the list on its line, not in a help block.
    out += "\t\t</select> ";
    if (Context.Accessible()) accessible::AppendAfterText(out, field);
    else out += field.labelAfter;
    out += "\r\n";
    AppendFrameEnd(out);
    return out;
}

std::string BootstrapDropdown::GenScript() {
    return FromStandard<StandardDropdown>(Field, Context, &StandardDropdown::GenScript);
}

std::string BootstrapDropdown::GenSetCookieValues() {
    return FromStandard<StandardDropdown>(Field, Context, &StandardDropdown::GenSetCookieValues);
}

std::string BootstrapDropdown::GenSetCookie() {
    return FromStandard<StandardDropdown>(Field, Context, &StandardDropdown::GenSetCookie);
}

// ---------------------------------------------------------------- checkbox

std::string BootstrapCheckbox::GenCode() {
    const auto& field = static_cast<const CheckBoxField&>(Field);
    std::string out;
    out.reserve(kFrameOverhead + 128 + field.label.size() + 2 * field.name.size() + field.defaultValue.size() +
                field.labelAfter.size());
    AppendFrameStart(out, field, Context);
    out += "\t\t<div class=\"checkbox\">\r\n";
    out += "\t\t\t<label>\r\n";
    // The text after the field stands beside the box, inside its label.
    out += "\t\t<input type=\"checkbox\" name=\"";
    out += field.name;
    out += "\" value=\"";
    out += field.defaultValue;
    out += "\" class=\"checkbox\"";
    if (Context.Accessible()) {
        out += " id=\"" + accessible::ControlId(field.name) + '"';
        if (field.required) out += " aria-required=\"true\"";
        // The label around the box names it by the text after it; without caption and text, its name does.
        if (!accessible::ShowsText(field.label) && !accessible::ShowsText(field.labelAfter))
            out += " aria-label=\"" + field.name + '"';
    }
    out += "> ";
    out += field.labelAfter;
    out += "<br>\r\n";
    out += "\t\t\t</label>\r\n";
    out += "\t\t</div>\r\n";
    AppendFrameEnd(out);
    return out;
}

std::string BootstrapCheckbox::GenScript() {
    return FromStandard<StandardCheckbox>(Field, Context, &StandardCheckbox::GenScript);
}

std::string BootstrapCheckbox::GenSetCookieValues() {
    return FromStandard<StandardCheckbox>(Field, Context, &StandardCheckbox::GenSetCookieValues);
}

std::string BootstrapCheckbox::GenSetCookie() {
    return FromStandard<StandardCheckbox>(Field, Context, &StandardCheckbox::GenSetCookie);
}

// ---------------------------------------------------------------- box of a checkbox list

std::string BootstrapSimpleCheckbox::GenCode() {
    // Served only for the boxes of a list; a CheckBoxListItem is a CheckBoxField.
    const auto& field = static_cast<const CheckBoxField&>(Field);
    std::string out;
    out.reserve(64 + field.name.size() + field.defaultValue.size() + field.label.size());
    out += "<input type=\"checkbox\" name=\"";
    out += field.name;
    out += "\" value=\"";
    out += field.defaultValue;
    out += "\" class=\"checkbox\"";
    if (Context.Accessible()) {
        out += " id=\"" + accessible::ControlId(field.name) + '"';
        if (field.required) out += " aria-required=\"true\"";
        // Nothing in the label around the box: its name names it.
        if (!accessible::ShowsText(field.label)) out += " aria-label=\"" + field.name + '"';
    }
    out += "> ";
    out += field.label;
    out += "\r\n";
    return out;
}

std::string BootstrapSimpleCheckbox::GenScript() {
    return FromStandard<StandardSimpleCheckbox>(Field, Context, &StandardSimpleCheckbox::GenScript);
}

std::string BootstrapSimpleCheckbox::GenSetCookieValues() {
    return FromStandard<StandardSimpleCheckbox>(Field, Context, &StandardSimpleCheckbox::GenSetCookieValues);
}

std::string BootstrapSimpleCheckbox::GenSetCookie() {
    return FromStandard<StandardSimpleCheckbox>(Field, Context, &StandardSimpleCheckbox::GenSetCookie);
}

// ---------------------------------------------------------------- checkbox list

std::string BootstrapCheckboxList::GenCode() {
    const auto& list = static_cast<const CheckBoxListField&>(Field);
    std::string out;
    out.reserve(kFrameOverhead + list.label.size() + list.name.size() + 160 * list.ItemList.size());
    if (Context.Accessible()) {
        AppendGroupFrameStart(out, list);
        out += "\t\t<div class=\"checkbox\" role=\"group\"";
        accessible::AppendGroupName(out, list, false);
        out += ">\r\n";
    } else {
        AppendFrameStart(out, list, Context);
        out += "\t\t<div class=\"checkbox\">\r\n";
    }
    for (const auto& member : list.ItemList) {
        BootstrapSimpleCheckbox box(*member, Context);
        box.UseFieldClass = UseFieldClass;
        out += "\t\t\t<label>\r\n";
        out += "\t\t\t\t";
        out += box.GenCode();
        out += "\t\t\t</label>\r\n";
        out += "\t\t\t<br>\r\n";
    }
    // The list's own text after the field has no place in this row.
    out += "\t\t</div>\r\n";
    AppendFrameEnd(out);
    return out;
}

std::string BootstrapCheckboxList::GenScript() {
    return FromStandard<StandardCheckboxList>(Field, Context, &StandardCheckboxList::GenScript);
}

std::string BootstrapCheckboxList::GenSetCookieValues() {
    return FromStandard<StandardCheckboxList>(Field, Context, &StandardCheckboxList::GenSetCookieValues);
}

std::string BootstrapCheckboxList::GenSetCookie() {
    return FromStandard<StandardCheckboxList>(Field, Context, &StandardCheckboxList::GenSetCookie);
}

// ---------------------------------------------------------------- radio buttons

std::string BootstrapRadio::GenCode() {
    const auto& field = static_cast<const RadioField&>(Field);
    const std::vector<std::string> items = HtmlTools::SplitString(field.options, '#');
    std::string out;
    out.reserve(kFrameOverhead + field.label.size() + field.name.size() + field.labelAfter.size() +
                items.size() * (64 + 2 * field.name.size()) + 2 * field.options.size());
    if (Context.Accessible()) {
        AppendAccessibleRadios(out, field, items);
        return out;
    }
    AppendFrameStart(out, field, Context);
    // The item is both the value sent and the caption shown; the position
    // makes each button's id unique within the group.
    for (size_t i = 0; i < items.size(); ++i) {
        out += "\t\t<input type=\"radio\" name=\"";
        out += field.name;
        out += "\" value=\"";
        out += items[i];
        out += "\" id=\"";
        out += field.name;
        out += std::to_string(i);
        out += "\">&nbsp;";
        out += items[i];
        if (!field.singleline) out += "<br>";
        out += "\r\n";
    }
    AddTextAfter(out);
    out += "\r\n";
    AppendFrameEnd(out);
    return out;
}

// The buttons are one radio group named by the row's caption, each button
// inside its own label; the help block describes the group.
void BootstrapRadio::AppendAccessibleRadios(std::string& out, const RadioField& field,
                                            const std::vector<std::string>& items) const {
    AppendGroupFrameStart(out, field);
    out += "\t\t<div role=\"radiogroup\"";
    accessible::AppendRadioGroupAttributes(out, field);
    out += ">\r\n";
    for (size_t i = 0; i < items.size(); ++i) {
        out += "\t\t\t<label><input type=\"radio\" name=\"";
        out += field.name;
        out += "\" value=\"";
        out += items[i];
        out += "\" id=\"";
        out += accessible::OptionId(field.name, i);
        out += "\">&nbsp;";
        out += items[i];
        out += "</label>";
        if (!field.singleline) out += "<br>";
        out += "\r\n";
    }
    out += "\t\t</div>\r\n";
    AddTextAfter(out);
    AppendFrameEnd(out);
}

std::string BootstrapRadio::GenScript() {
    return FromStandard<StandardRadio>(Field, Context, &StandardRadio::GenScript);
}

std::string BootstrapRadio::GenSetCookieValues() {
    return FromStandard<StandardRadio>(Field, Context, &StandardRadio::GenSetCookieValues);
}

std::string BootstrapRadio::GenSetCookie() {
    return FromStandard<StandardRadio>(Field, Context, &StandardRadio::GenSetCookie);
}

}  // namespace mq
