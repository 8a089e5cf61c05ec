// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/field_export.h"

#include "export/field_generator_factory.h"

namespace mq {

namespace {

std::unique_ptr<FieldGenerator> GeneratorFor(const TFormField& field, const ExportContext& context) {
    return FieldGeneratorFactory::GetGenerator(field.Kind(), context.FormType(), field, context);
}

bool HasCookieCode(const TFormField& field) {
    return field.Kind() != fkFileField && field.Kind() != fkZwField;
}

}  // namespace

std::string GenCode(const TFormField& field, const ExportContext& context, bool useFieldClass) {
    auto generator = GeneratorFor(field, context);
    if (!generator) return {};
    generator->UseFieldClass = useFieldClass;
    return generator->GenCode();
}

std::string GenScript(const TFormField& field, const ExportContext& context) {
    auto generator = GeneratorFor(field, context);
    return generator ? generator->GenScript() : std::string();
}

std::string GenSetCookieValues(const TFormField& field, const ExportContext& context) {
    if (!HasCookieCode(field)) return {};
    auto generator = GeneratorFor(field, context);
    return generator ? generator->GenSetCookieValues() : std::string();
}

std::string GenSetCookie(const TFormField& field, const ExportContext& context) {
    if (!HasCookieCode(field)) return {};
    auto generator = GeneratorFor(field, context);
    return generator ? generator->GenSetCookie() : std::string();
}

std::string GenScriptLength(const TMehrzField& field, const ExportContext& context) {
    auto generator = FieldGeneratorFactory::GetGenerator(fkMehrzField, context.FormType(), field, context);
    if (auto* lengthScript = dynamic_cast<LengthScriptGenerator*>(generator.get()))
        return lengthScript->GenScriptLength();
    return {};
}

}  // namespace mq
