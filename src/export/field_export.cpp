// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/field_export.h"

#include "export/field_generator_factory.h"

namespace mq {

namespace {

std::unique_ptr<FieldGenerator> GeneratorFor(const FormField& field, const ExportContext& context) {
    return FieldGeneratorFactory::GetGenerator(field.Kind(), context.FormType(), field, context);
}

bool HasCookieCode(const FormField& field) {
    return field.Kind() != fkFileUpload && field.Kind() != fkTextBlock;
}

}  // namespace

std::string GenCode(const FormField& field, const ExportContext& context, bool useFieldClass) {
    auto generator = GeneratorFor(field, context);
    if (!generator) return {};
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
    auto generator = FieldGeneratorFactory::GetGenerator(fkMultiLine, context.FormType(), field, context);
    if (auto* lengthScript = dynamic_cast<LengthScriptGenerator*>(generator.get()))
        return lengthScript->GenScriptLength();
    return {};
}

}  // namespace mq
