// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pieces every Standard generator is built from: the table row around a
// field, the style class of its inputs, the default-value attribute, the
// input-check lines and the cookie scripts of the text kinds. Each appends to
// the caller's text, so a generator assembles its output in one buffer.
#include <initializer_list>
#include <string>
#include <string_view>

#include "export/export_context.h"
#include "model/form_fields.h"

namespace mq::standard_pieces {

// Room for the fixed markup of a generator's row around the field's texts; only a hint to reserve.
inline constexpr size_t kRowOverhead = 192;

// "<tr><td align="right"  valign="top" class="my" nowrap>" label "</td>" CR LF
// "<td class="my">" CR LF
void AppendRowStart(std::string& out, const std::string& label);

// What a row's caption is on a page for every visitor: the label of the
// field's one control, or the name of a group of controls.
enum class CaptionRole { Control, Group };

// The row start of `field`; on a page for every visitor the caption is a
// "<label for>" of the control, or a "<span>" with the id that names a group.
void AppendRowStart(std::string& out, const FormField& field, const ExportContext& context,
                    CaptionRole role = CaptionRole::Control);

// The field's text after it: as it stands, or tied to the field on a page for every visitor.
void AppendTextAfter(std::string& out, const FormField& field, const ExportContext& context);
// How many bytes AppendTextAfter writes for the field.
size_t TextAfterSize(const FormField& field, const ExportContext& context);

// On a page for every visitor, the control's id, aria-required when the field
// is required and aria-describedby for its text after it; nothing otherwise.
void AppendAccessibleAttributes(std::string& out, const FormField& field, const ExportContext& context);

// "</td></tr>" CR LF
void AppendRowEnd(std::string& out);

// " class="field"" when the design's field style is in use, nothing otherwise.
void AppendFieldClass(std::string& out, bool useFieldClass);

// " maxlength="N"". On a page for every visitor only for a whole number, as
// HTML allows no other (an empty limit means none); otherwise as it stands.
void AppendMaxLength(std::string& out, const std::string& maxLength, const ExportContext& context);

// placeholder="..." when the default is shown as a placeholder, value="..." otherwise.
void AppendDefaultValueAttribute(std::string& out, bool clearDefault, const std::string& defaultValue);

// "alert("" + the parts + "");" CR LF. The parts go in verbatim: a double
// quote in a message ends up in the script unchanged.
void AppendAlert(std::string& out, std::initializer_list<std::string_view> parts);

// The field's own message, or the language's "please fill in <label>" text,
// looked up now so a language switch counts at the next export.
void AppendDefaultAlert(std::string& out, const FormField& field, const ExportContext& context);

// The default alert, focus on the field, refuse the form, close the condition;
// on a page for every visitor the refusal with the same message instead.
void AppendCheckTail(std::string& out, const FormField& field, const ExportContext& context);

// "if(document.QVFORM.<name>.value == "")  {" CR LF
void AppendEmptyValueCondition(std::string& out, const std::string& name);

// A cookie pair for one property of a field: restore the stored value into
// document.QVFORM.<name>.<property>, and store the script expression
// `storedValue` under the field's name.
std::string PropertyCookieValues(const std::string& name, std::string_view property);
std::string PropertySetCookie(const std::string& name, std::string_view storedValue);

}  // namespace mq::standard_pieces
