// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/field_export.h"

#include <vector>

#include "export/field_generators.h"
#include "export/html_tools.h"

namespace mq {

namespace {

std::unique_ptr<TFormFieldGenerator> GeneratorFor(const TFormField& field, const ExportContext& context) {
    return TFormFieldGeneratorFactory::GetGenerator(field.Kind(), context.FormType(), field, context);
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
    auto generator = TFormFieldGeneratorFactory::GetGenerator(fkMehrzField, context.FormType(), field, context);
    if (auto* lengthScript = dynamic_cast<TLengthScriptGenerator*>(generator.get())) return lengthScript->GenScriptLength();
    return {};
}

std::string HandleAdminField(const TDropDownField& field, const std::string& value, const ExportContext& context) {
    const bool recipientList = field.name == "admin" || field.name == "admin1" || field.name == "admin2";
    if (recipientList && context.Doc().cbCryptAddr) return HtmlTools::CryptString(value, context.Key());
    return value;
}

void AppendOption(std::string& out, const std::string& item, const TDropDownField& field,
                  const ExportContext& context) {
    const std::vector<std::string> parts = HtmlTools::SplitString(item, '|');
    if (parts.size() == 2) {
        out += "<option value=\"";
        out += HandleAdminField(field, parts[1], context);
        out += "\">";
        out += parts[0];
        out += "</option>\r\n";
    } else {
        out += "<option>";
        out += item;
        out += "</option>\r\n";
    }
}

}  // namespace mq
