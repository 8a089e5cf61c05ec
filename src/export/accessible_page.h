// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pieces of a page written for every visitor, shared by both designs: the
// ids that tie labels, groups and texts to their controls, the page frame's
// language and landmark, the scripts that mark a refused field, and the style
// rules that give small controls room and the library's buttons contrast.
// With the document's setting off none of this is written, and a page comes
// out as it always did.
#include <string>
#include <string_view>
#include <vector>

#include "export/export_context.h"
#include "export/receiver_config.h"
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

// True when `html` shows a sighted visitor some text: something is left once
// its tags, blanks and no-break spaces are gone.
bool ShowsText(const std::string& html);

// " id="mq-NAME"", then " aria-required="true"" when `required`, then
// " aria-describedby="mq-NAME-after"" when the field has a text after it.
// A field without a visible caption is named by its text after it
// (aria-labelledby instead), or else by its name (aria-label).
void AppendControlAttributes(std::string& out, const FormField& field, bool required);

// The same without the id, for a control that keeps the id its design gives it.
void AppendAriaAttributes(std::string& out, const FormField& field, bool required);

// The name of a group of controls: " aria-labelledby="mq-NAME-label"" (its
// caption); without a visible caption, its text after it when the row shows
// that (`afterTextShown`), or else " aria-label="NAME"".
void AppendGroupName(std::string& out, const FormField& field, bool afterTextShown);

// The attributes of a group of radio buttons: its name, aria-required when
// the field is required, and its text after it as its description (unless
// that text names it).
void AppendRadioGroupAttributes(std::string& out, const FormField& field);

// What a single-line field asks for: its purpose, or an e-mail address when
// it is checked as one. The input's type, and " autocomplete="TOKEN"" (nothing
// for a field that asks for nothing the browser knows).
const char* InputType(const SingleLineField& field);
std::string AutocompleteAttribute(const SingleLineField& field);

// The field's text after it, tied to the control: "<span id="mq-NAME-after">"
// text "</span>"; nothing for an empty text.
void AppendAfterText(std::string& out, const FormField& field);

// The page template's frame placeholders: the page's language on <html>, the
// <main> landmark around the form, the layout table shown as layout. Each is
// filled with the empty text when the page is not written for every visitor,
// so the template's bytes stay as they were. For every visitor the frame also
// takes the step that moves the character encoding to the head's start.
PageSteps FrameSteps(const ExportContext& context);

// The page's check function for every visitor: the script functions that
// collect every refusal and show them (check/check_accessible.js), then
// "chkFormular", which runs `checks` (each refusing with RefusalLine) and, on
// a page with a captcha, the captcha's check.
std::string CheckFunction(const ExportContext& context, const std::string& checks);

// `text` as a script string literal in double quotes; safe inside a script element.
std::string ScriptString(std::string_view text);

// The line of a check that refuses the field `name`, whose controls are the
// script expression `controls`, with `message` (HTML allowed: the page shows it as text).
std::string RefusalLine(const std::string& name, const std::string& controls, const std::string& message);

// A field's message when it is refused: its own, or the language's texts
// around its caption (shown without its tags).
std::string RefusalMessage(const FormField& field, const std::string& before, const std::string& after);

// The summary of a refused send, at the top of the form and hidden until then:
// a row of the Standard table, a row of the Bootstrap grid.
std::string StandardErrorSummary(const ExportContext& context);
std::string BootstrapErrorSummary(const ExportContext& context);

// The browser's work for the captcha (captcha/captcha_work.js), asking
// `challengeLink` for its challenge.
std::string CaptchaWorkScript(const ExportContext& context, const std::string& challengeLink);

// The page with the comment between "<!DOCTYPE html>" and "<html" moved behind
// the head's "<meta charset=...>" line, so that a browser finds the encoding
// within the first 1024 bytes, as HTML asks. A page of another shape (its own
// template, say) comes back as it was.
std::string CharsetFirst(const std::string& page);

// A list of font families as a style sheet takes it, ending in a generic
// family: "Verdana,Arial,Geneva" becomes "Verdana,Arial,Geneva,sans-serif", so
// that a browser without any of the named fonts does not fall back on a serif
// font. A list that ends in one already, and an empty one, stay as they are.
std::string WithGenericFamily(const std::string& families);

// Style rules added to each design's style sheet. They draw the focus ring in
// the page's text colour, which the design panels hold readable on the
// background it stands on, so the ring stands out at least as well.
std::string StandardStyleRules(const Document& doc);
std::string BootstrapStyleRules(const Document& doc);

// The rules of the error summary and of a refused field's message, both designs.
std::string RefusalStyleRules();

// The grey of a Bootstrap field's border: 4.5:1 on white, where Bootstrap's own
// #CCCCCC reaches 1.6:1. The design panel judges it against the page's background.
inline constexpr const char* kBootstrapFieldBorder = "767676";

// The keyboard and screen-reader part of the calendar (cal/cal_accessible.js)
// filled with the export language's texts. The Bootstrap page for every
// visitor takes the same calendar in place of the jQuery UI date picker,
// which a screen reader cannot follow.
std::string CalendarScript(const ExportContext& context);
// The Bootstrap page's part: the function that puts a date field and its
// calendar button into one Bootstrap input group, and its call for each date
// field of the document.
std::string BootstrapCalendarScript(const ExportContext& context);

// The language keys of the texts the accessible calendar and captcha speak.
inline constexpr const char* kCalendarKeys[] = {"calChooseDate", "calPrevYear", "calPrevMonth", "calNextMonth",
                                                "calNextYear",   "calMonth",    "calYear"};
inline constexpr const char* kCaptchaKeys[] = {"captchaPicture", "captchaReload"};

// Fills "{#key#}" of each key with its text in the export's language.
PageSteps TextSteps(const ExportContext& context, const char* const* keys, size_t count);

// What to hear at the export of a page for every visitor: the fields that show
// no caption (their controls are named by their text after them or by their
// names, which a sighted visitor does not see). Nothing for a page without the setting.
std::vector<ReceiverNote> CaptionWarnings(const Document& doc);

}  // namespace mq::accessible
