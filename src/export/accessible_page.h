// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pieces of a page written for every visitor, shared by both designs: the
// ids that tie labels, groups and texts to their controls, the page frame's
// language and landmark, the scripts that mark a refused field, and the style
// rules that give small controls room and the library's buttons contrast.
// With the document's setting off none of this is written, and a page comes
// out as it always did.
#include <string>

#include "export/export_context.h"
#include "export/text_replace.h"
#include "model/form_fields.h"

namespace mq::accessible {

// Ids built from a field's name. A field name holds letters, digits and "_"
// only, never "-", so these can meet neither a field's own name nor the ids
// of the page template ("mq_hp", "captcha_code"), nor each other.
std::string ControlId(const std::string& name);    // "mq-NAME", the input, list or text area
std::string LabelId(const std::string& name);      // "mq-NAME-label", the caption of a group
std::string AfterTextId(const std::string& name);  // "mq-NAME-after", the text after the field
std::string OptionId(const std::string& name, size_t index);  // "mq-NAME-3", one radio button

// " id="mq-NAME"", then " aria-required="true"" when `required`, then
// " aria-describedby="mq-NAME-after"" when the field has a text after it.
void AppendControlAttributes(std::string& out, const FormField& field, bool required);

// The same without the id, for a control that keeps the id its design gives it.
void AppendAriaAttributes(std::string& out, const FormField& field, bool required);

// The field's text after it, tied to the control: "<span id="mq-NAME-after">"
// text "</span>"; nothing for an empty text.
void AppendAfterText(std::string& out, const FormField& field);

// The page template's frame placeholders: the page's language on <html>, the
// <main> landmark around the form, the layout table shown as layout. Each is
// filled with the empty text when the page is not written for every visitor,
// so the template's bytes stay as they were.
PageSteps FrameSteps(const ExportContext& context);

// Script functions for the page's check: mqMarkInvalid(field) marks a refused
// field (or every control of a group) aria-invalid and moves the focus to it;
// the mark goes as soon as the visitor changes the field.
std::string CheckHelpers();
// The line that marks the refused field `expression` (a script expression for
// the control or the group's controls).
std::string MarkInvalid(const std::string& expression);

// Style rules added to each design's style sheet.
std::string StandardStyleRules(bool hasCalendar);
std::string BootstrapStyleRules(bool hasCalendar);

// The keyboard and screen-reader part of each design's calendar: a script
// read from the resource folder and filled with the export language's texts.
std::string StandardCalendarScript(const ExportContext& context);
std::string BootstrapCalendarScript(const ExportContext& context);

// The language keys of the texts the accessible calendar and captcha speak.
inline constexpr const char* kCalendarKeys[] = {"calChooseDate", "calPrevYear", "calPrevMonth", "calNextMonth",
                                                "calNextYear",   "calMonth",    "calYear"};
inline constexpr const char* kCaptchaKeys[] = {"captchaPicture", "captchaReload"};

// Fills "{#key#}" of each key with its text in the export's language.
PageSteps TextSteps(const ExportContext& context, const char* const* keys, size_t count);

}  // namespace mq::accessible
