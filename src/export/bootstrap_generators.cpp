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
std::string FromStandard(const TFormField& field, const ExportContext& context,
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
void AppendFrameStart(std::string& out, const TFormField& field, const ExportContext& context) {
    AppendLabelColumnStart(out);
    out += "<label for=\"";
    out += context.Accessible() ? accessible::ControlId(field.name) : field.name;
    out += "\" class=\"control-label\">";
    out += field.beschriftung;
    out += "</label>";
    AppendFieldColumnStart(out, "col-md-10");
}

// The row start of a group of controls on a page for every visitor: the
// caption names the group instead of labelling one control.
void AppendGroupFrameStart(std::string& out, const TFormField& field) {
    AppendLabelColumnStart(out);
    out += "<span class=\"control-label\" id=\"";
    out += accessible::LabelId(field.name);
    out += "\">";
    out += field.beschriftung;
    out += "</span>";
    AppendFieldColumnStart(out, "col-md-10");
}

// The id a Bootstrap control carries: its name, or one no name can take on a page for every visitor.
std::string Id(const TFormField& field, const ExportContext& context) {
    return context.Accessible() ? accessible::ControlId(field.name) : field.name;
}

void AppendAria(std::string& out, const TFormField& field, const ExportContext& context) {
    if (context.Accessible()) accessible::AppendAriaAttributes(out, field, field.pflicht);
}

// Closes the field column and the row.
void AppendFrameEnd(std::string& out) { out += "\t</div>\r\n</div>\r\n"; }

// The row of a single-line or password input; both kinds carry the same
// properties under the same names.
template <class FieldClass>
std::string InputRow(const TBootstrapGenerator& generator, const FieldClass& field, const ExportContext& context,
                     const char* inputType, bool withMaxLength) {
    std::string out;
    out.reserve(kFrameOverhead + field.beschriftung.size() + 3 * field.name.size() + field.vorgabewert.size() +
                field.maxLaenge.size() + field.beschriftungnach.size());
    AppendFrameStart(out, field, context);
    out += "\t\t<input type=\"";
    out += inputType;
    out += "\" name=\"";
    out += field.name;
    out += "\" class=\"form-control\" id=\"";
    out += Id(field, context);
    out += "\" ";
    out += GetPlaceholderHMTLSourceCode(field.vorgabeloeschen, field.vorgabewert);
    if (withMaxLength && !field.maxLaenge.empty()) {
        out += " maxLength=\"";
        out += field.maxLaenge;
        out += '"';
    }
    AppendAria(out, field, context);
    out += ">\r\n";
    generator.AddTextAfter(out);
    AppendFrameEnd(out);
    return out;
}

}  // namespace

// ---------------------------------------------------------------- single line

std::string TBootstrapSingleLine::TextInputRow(bool withMaxLength) const {
    return InputRow(*this, static_cast<const TEinzField&>(Field), Context, "text", withMaxLength);
}

std::string TBootstrapSingleLine::GenCode() { return TextInputRow(true); }

std::string TBootstrapSingleLine::GenScript() {
    return FromStandard<TStandardSingleLine>(Field, Context, &TStandardSingleLine::GenScript);
}

std::string TBootstrapSingleLine::GenSetCookieValues() {
    return FromStandard<TStandardSingleLine>(Field, Context, &TStandardSingleLine::GenSetCookieValues);
}

std::string TBootstrapSingleLine::GenSetCookie() {
    return FromStandard<TStandardSingleLine>(Field, Context, &TStandardSingleLine::GenSetCookie);
}

// ---------------------------------------------------------------- calendar

// The page's calendar script attaches the pop-up; a date needs no maximum length.
std::string TBootstrapCalendar::GenCode() { return TextInputRow(false); }

std::string TBootstrapCalendar::GenScript() {
    return FromStandard<TStandardCalendar>(Field, Context, &TStandardCalendar::GenScript);
}

std::string TBootstrapCalendar::GenSetCookieValues() {
    return FromStandard<TStandardCalendar>(Field, Context, &TStandardCalendar::GenSetCookieValues);
}

std::string TBootstrapCalendar::GenSetCookie() {
    return FromStandard<TStandardCalendar>(Field, Context, &TStandardCalendar::GenSetCookie);
}

// ---------------------------------------------------------------- password

std::string TBootstrapPassword::GenCode() {
    return InputRow(*this, static_cast<const TPassField&>(Field), Context, "password", true);
}

std::string TBootstrapPassword::GenScript() {
    return FromStandard<TStandardPassword>(Field, Context, &TStandardPassword::GenScript);
}

std::string TBootstrapPassword::GenSetCookieValues() {
    return FromStandard<TStandardPassword>(Field, Context, &TStandardPassword::GenSetCookieValues);
}

std::string TBootstrapPassword::GenSetCookie() {
    return FromStandard<TStandardPassword>(Field, Context, &TStandardPassword::GenSetCookie);
}

// ---------------------------------------------------------------- multi-line

std::string TBootstrapMultiLine::GenCode() {
    const auto& field = static_cast<const TMehrzField&>(Field);
    std::string out;
    out.reserve(kFrameOverhead + field.beschriftung.size() + 2 * field.name.size() + field.vorgabewert.size() +
                field.hoehe.size() + field.beschriftungnach.size());
    AppendFrameStart(out, field, Context);
    auto appendRows = [&] {
        if (field.hoehe.empty()) return;
        out += " rows=\"";
        out += field.hoehe;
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
        out += field.vorgabeloeschen ? " " : "";
        if (field.vorgabeloeschen) out += GetPlaceholderHMTLSourceCode(true, field.vorgabewert);
        appendRows();
        out += '>';
        if (!field.vorgabeloeschen) out += field.vorgabewert;
        out += "</textarea>";
    } else if (field.vorgabeloeschen) {
        out += "\" ";
        out += GetPlaceholderHMTLSourceCode(true, field.vorgabewert);
        appendRows();
        out += "></textarea>";
    } else {
        out += '"';
        appendRows();
        out += '>';
        out += field.vorgabewert;
        out += "</textarea>";
    }
    // The help block follows on the text area's line and brings its own line
    // break, so with a help block an empty line comes before the closing lines.
    AddTextAfter(out);
    out += "\r\n";
    AppendFrameEnd(out);
    return out;
}

std::string TBootstrapMultiLine::GenScript() {
    return FromStandard<TStandardMultiLine>(Field, Context, &TStandardMultiLine::GenScript);
}

std::string TBootstrapMultiLine::GenSetCookieValues() {
    return FromStandard<TStandardMultiLine>(Field, Context, &TStandardMultiLine::GenSetCookieValues);
}

std::string TBootstrapMultiLine::GenSetCookie() {
    return FromStandard<TStandardMultiLine>(Field, Context, &TStandardMultiLine::GenSetCookie);
}

std::string TBootstrapMultiLine::GenScriptLength() {
    return FromStandard<TStandardMultiLine>(Field, Context, &TStandardMultiLine::GenScriptLength);
}

// ---------------------------------------------------------------- file upload

std::string TBootstrapFileUpload::GenCode() {
    std::string out;
    out.reserve(kFrameOverhead + Field.beschriftung.size() + 3 * Field.name.size() + Field.beschriftungnach.size());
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

std::string TBootstrapFileUpload::GenScript() {
    return FromStandard<TStandardFileUpload>(Field, Context, &TStandardFileUpload::GenScript);
}

// ---------------------------------------------------------------- intermediate text

std::string TBootstrapText::GenCode() {
    // The text stands in the field column under an empty label; the class
    // "zwtext" lets the page style it apart from the fields.
    std::string out;
    out.reserve(kFrameOverhead + Field.beschriftung.size());
    AppendFrameStart(out, "<label class=\"control-label\"></label>", "col-md-10 zwtext");
    out += "\t\t";
    out += Field.beschriftung;
    out += "\r\n";
    AppendFrameEnd(out);
    return out;
}

std::string TBootstrapText::GenScript() { return {}; }

// ---------------------------------------------------------------- dropdown

std::string TBootstrapDropdown::GenCode() {
    const auto& field = static_cast<const TDropDownField&>(Field);
    std::string out;
    // Every option adds at most its item, a scrambled value (4/3 of it) and fixed markup.
    out.reserve(kFrameOverhead + field.beschriftung.size() + 3 * field.name.size() + field.groesse.size() +
                3 * field.felder.size() + field.beschriftungnach.size());
    AppendFrameStart(out, field, Context);
    out += "\t\t<select id=\"";
    out += Id(field, Context);
    out += "\" name=\"";
    out += field.name;
    out += "\" class=\"form-control\" size=\"";
    out += field.groesse;
    out += '"';
    AppendAria(out, field, Context);
    out += ">\r\n";
    for (const std::string& item : HtmlTools::SplitString(field.felder, '#')) {
        out += "\t\t\t";
        AppendOption(out, item, field, Context);
    }
    // The text after the field follows the list on its line, not in a help block.
    out += "\t\t</select> ";
    if (Context.Accessible()) accessible::AppendAfterText(out, field);
    else out += field.beschriftungnach;
    out += "\r\n";
    AppendFrameEnd(out);
    return out;
}

std::string TBootstrapDropdown::GenScript() {
    return FromStandard<TStandardDropdown>(Field, Context, &TStandardDropdown::GenScript);
}

std::string TBootstrapDropdown::GenSetCookieValues() {
    return FromStandard<TStandardDropdown>(Field, Context, &TStandardDropdown::GenSetCookieValues);
}

std::string TBootstrapDropdown::GenSetCookie() {
    return FromStandard<TStandardDropdown>(Field, Context, &TStandardDropdown::GenSetCookie);
}

// ---------------------------------------------------------------- checkbox

std::string TBootstrapCheckbox::GenCode() {
    const auto& field = static_cast<const TCheckBoxField&>(Field);
    std::string out;
    out.reserve(kFrameOverhead + 128 + field.beschriftung.size() + 2 * field.name.size() + field.vorgabewert.size() +
                field.beschriftungnach.size());
    AppendFrameStart(out, field, Context);
    out += "\t\t<div class=\"checkbox\">\r\n";
    out += "\t\t\t<label>\r\n";
    // The text after the field stands beside the box, inside its label.
    out += "\t\t<input type=\"checkbox\" name=\"";
    out += field.name;
    out += "\" value=\"";
    out += field.vorgabewert;
    out += "\" class=\"checkbox\"";
    if (Context.Accessible()) {
        out += " id=\"" + accessible::ControlId(field.name) + '"';
        if (field.pflicht) out += " aria-required=\"true\"";
    }
    out += "> ";
    out += field.beschriftungnach;
    out += "<br>\r\n";
    out += "\t\t\t</label>\r\n";
    out += "\t\t</div>\r\n";
    AppendFrameEnd(out);
    return out;
}

std::string TBootstrapCheckbox::GenScript() {
    return FromStandard<TStandardCheckbox>(Field, Context, &TStandardCheckbox::GenScript);
}

std::string TBootstrapCheckbox::GenSetCookieValues() {
    return FromStandard<TStandardCheckbox>(Field, Context, &TStandardCheckbox::GenSetCookieValues);
}

std::string TBootstrapCheckbox::GenSetCookie() {
    return FromStandard<TStandardCheckbox>(Field, Context, &TStandardCheckbox::GenSetCookie);
}

// ---------------------------------------------------------------- box of a checkbox list

std::string TBootstrapSimpleCheckbox::GenCode() {
    // Served only for the boxes of a list; a TCheckBoxFieldSimple is a TCheckBoxField.
    const auto& field = static_cast<const TCheckBoxField&>(Field);
    std::string out;
    out.reserve(64 + field.name.size() + field.vorgabewert.size() + field.beschriftung.size());
    out += "<input type=\"checkbox\" name=\"";
    out += field.name;
    out += "\" value=\"";
    out += field.vorgabewert;
    out += "\" class=\"checkbox\"";
    if (Context.Accessible()) {
        out += " id=\"" + accessible::ControlId(field.name) + '"';
        if (field.pflicht) out += " aria-required=\"true\"";
    }
    out += "> ";
    out += field.beschriftung;
    out += "\r\n";
    return out;
}

std::string TBootstrapSimpleCheckbox::GenScript() {
    return FromStandard<TStandardSimpleCheckbox>(Field, Context, &TStandardSimpleCheckbox::GenScript);
}

std::string TBootstrapSimpleCheckbox::GenSetCookieValues() {
    return FromStandard<TStandardSimpleCheckbox>(Field, Context, &TStandardSimpleCheckbox::GenSetCookieValues);
}

std::string TBootstrapSimpleCheckbox::GenSetCookie() {
    return FromStandard<TStandardSimpleCheckbox>(Field, Context, &TStandardSimpleCheckbox::GenSetCookie);
}

// ---------------------------------------------------------------- checkbox list

std::string TBootstrapCheckboxList::GenCode() {
    const auto& list = static_cast<const TCheckBoxList&>(Field);
    std::string out;
    out.reserve(kFrameOverhead + list.beschriftung.size() + list.name.size() + 160 * list.ItemList.size());
    if (Context.Accessible()) {
        AppendGroupFrameStart(out, list);
        out += "\t\t<div class=\"checkbox\" role=\"group\" aria-labelledby=\"" + accessible::LabelId(list.name) +
               "\">\r\n";
    } else {
        AppendFrameStart(out, list, Context);
        out += "\t\t<div class=\"checkbox\">\r\n";
    }
    for (const auto& member : list.ItemList) {
        TBootstrapSimpleCheckbox box(*member, Context);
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

std::string TBootstrapCheckboxList::GenScript() {
    return FromStandard<TStandardCheckboxList>(Field, Context, &TStandardCheckboxList::GenScript);
}

std::string TBootstrapCheckboxList::GenSetCookieValues() {
    return FromStandard<TStandardCheckboxList>(Field, Context, &TStandardCheckboxList::GenSetCookieValues);
}

std::string TBootstrapCheckboxList::GenSetCookie() {
    return FromStandard<TStandardCheckboxList>(Field, Context, &TStandardCheckboxList::GenSetCookie);
}

// ---------------------------------------------------------------- radio buttons

std::string TBootstrapRadio::GenCode() {
    const auto& field = static_cast<const TRadioField&>(Field);
    const std::vector<std::string> items = HtmlTools::SplitString(field.felder, '#');
    std::string out;
    out.reserve(kFrameOverhead + field.beschriftung.size() + field.name.size() + field.beschriftungnach.size() +
                items.size() * (64 + 2 * field.name.size()) + 2 * field.felder.size());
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
void TBootstrapRadio::AppendAccessibleRadios(std::string& out, const TRadioField& field,
                                             const std::vector<std::string>& items) const {
    AppendGroupFrameStart(out, field);
    out += "\t\t<div role=\"radiogroup\" aria-labelledby=\"" + accessible::LabelId(field.name) + '"';
    if (field.pflicht) out += " aria-required=\"true\"";
    if (!field.beschriftungnach.empty()) out += " aria-describedby=\"" + accessible::AfterTextId(field.name) + '"';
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

std::string TBootstrapRadio::GenScript() {
    return FromStandard<TStandardRadio>(Field, Context, &TStandardRadio::GenScript);
}

std::string TBootstrapRadio::GenSetCookieValues() {
    return FromStandard<TStandardRadio>(Field, Context, &TStandardRadio::GenSetCookieValues);
}

std::string TBootstrapRadio::GenSetCookie() {
    return FromStandard<TStandardRadio>(Field, Context, &TStandardRadio::GenSetCookie);
}

}  // namespace mq
