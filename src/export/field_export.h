// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The export operations of a field. Each call reads the export's design as it
// is at that moment, asks it for a fresh generator of the field's kind, uses
// it once and drops it, so the field itself holds no design and nothing
// survives from one call to the next.
#include <string>

#include "export/export_context.h"
#include "model/form_fields.h"

namespace mq {

// The field's markup. `useFieldClass` reaches the generator only here: the
// Standard page passes true when its field style is in use.
std::string GenCode(const FormField& field, const ExportContext& context, bool useFieldClass);
std::string GenScript(const FormField& field, const ExportContext& context);
// Cookie scripts; file uploads and intermediate texts have none.
std::string GenSetCookieValues(const FormField& field, const ExportContext& context);
std::string GenSetCookie(const FormField& field, const ExportContext& context);

// The length-counter script of a multi-line field, from the multi-line
// generator of the current design; empty for any other generator.
std::string GenScriptLength(const MultiLineField& field, const ExportContext& context);

}  // namespace mq
