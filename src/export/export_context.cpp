// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_context.h"

#include "settings/program_settings.h"

namespace mq {

// An explicit language is used for this export only; otherwise the language comes from the
// settings, the texts from lang.ini in the application folder, and the key is the form-mailer
// setting narrowed to one byte.
ExportContext ExportContext::FromProgramSettings(const Document& doc, const std::optional<std::string>& language) {
    ProgramSettings& settings = ProgramSettings::GetInstance();
    const AppFolders& platform = settings.Platform();
    ExportContext context(doc, platform, LanguageTable::LoadFile(platform.GetApplicationFolder("lang.ini")),
                          language.value_or(settings.Read(mq::kLanguage)),
                          static_cast<unsigned char>(settings.Read(kFormMailerKey)), settings.GetReporter());
    // The setting is in megabytes, and shifting by 20 gives bytes: 64 gives 67108864.
    context.maxPageBytes = static_cast<size_t>(settings.Read(kMaxPageMB)) << 20;
    return context;
}

const PageDesign* ExportContext::Design() const {
    // An override chosen for this export wins over the document's form type.
    return designOverride ? designOverride : PageDesign::ForFormType(doc_.formType);
}

std::string ExportContext::LanguageCode() const { return mq::LanguageCode(language_); }

std::string ExportContext::Text(const std::string& key) const {
    // Each lookup without a language table reports the message again and returns an empty text.
    if (!texts_.Exists()) {
        reporter_.ShowMessage("Language-file doesnt exist!");
        return "";
    }
    return texts_.Text(language_, key);
}

}  // namespace mq
