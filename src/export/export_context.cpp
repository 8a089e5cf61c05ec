#include "export/export_context.h"

#include "settings/program_settings.h"

namespace mq {

ExportContext ExportContext::FromProgramSettings(const Document& doc, const std::optional<std::string>& language) {
    TProgramSettings& settings = TProgramSettings::GetInstance();
    const TQVPlatform& platform = settings.Platform();
    return ExportContext(doc, platform, LanguageTable::LoadFile(platform.GetApplicationFolder("lang.ini")),
                         language.value_or(settings.GetLanguage()), static_cast<unsigned char>(settings.FormMailerKey()),
                         settings.GetReporter());
}

std::string ExportContext::Text(const std::string& key) const {
    if (!texts_.Exists()) {
        reporter_.ShowMessage("Language-file doesnt exist!");
        return "";
    }
    return texts_.Text(language_, key);
}

}  // namespace mq
