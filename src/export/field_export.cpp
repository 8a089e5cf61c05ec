// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/field_export.h"

#include "export/field_generators.h"
#include "export/page_design.h"

namespace mq {

namespace {

std::unique_ptr<FieldGenerator> GeneratorFor(int kind, const FormField& field, const ExportContext& context) {
    const PageDesign* design = context.Design();
    // Without a design for the form type there is no generator, and each operation below then
    // returns an empty text.
    return design ? design->MakeGenerator(kind, field, context) : nullptr;
}

std::unique_ptr<FieldGenerator> GeneratorFor(const FormField& field, const ExportContext& context) {
    return GeneratorFor(field.Kind(), field, context);
}

bool HasCookieCode(const FormField& field) {
    // File uploads and text blocks are the two kinds that get no cookie code.
    return field.Kind() != fkFileUpload && field.Kind() != fkTextBlock;
}

}  // namespace

std::string GenCode(const FormField& field, const ExportContext& context, bool useFieldClass) {
    auto generator = GeneratorFor(field, context);
    if (!generator) return {};
    // The generator is new for this call, so the flag has to be set on it before GenCode runs.
    generator->UseFieldClass = useFieldClass;
    return generator->GenCode();
}

std::string GenScript(const FormField& field, const ExportContext& context) {
    auto generator = GeneratorFor(field, context);
    return generator ? generator->GenScript() : std::string();
}

std::string GenSetCookieValues(const FormField& field, const ExportContext& context) {
    if (!HasCookieCode(field)) return {};
    auto generator = GeneratorFor(field, context);
    return generator ? generator->GenSetCookieValues() : std::string();
}

std::string GenSetCookie(const FormField& field, const ExportContext& context) {
    if (!HasCookieCode(field)) return {};
    auto generator = GeneratorFor(field, context);
    return generator ? generator->GenSetCookie() : std::string();
}

std::string GenScriptLength(const MultiLineField& field, const ExportContext& context) {
    // The generator is asked for by the multi-line kind; when the design's generator is not a
    // LengthScriptGenerator, the dynamic_cast gives null and the result is empty.
    auto generator = GeneratorFor(fkMultiLine, field, context);
    if (auto* lengthScript = dynamic_cast<LengthScriptGenerator*>(generator.get()))
        return lengthScript->GenScriptLength();
    return {};
}

}  // namespace mq
