// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/open_project.h"

#include <vector>

#include "model/errors.h"
#include "model/text_keys.h"
#include "persistence/project_file.h"
#include "settings/form_mailers.h"
#include "settings/language.h"
#include "settings/program_settings.h"

namespace mq {

namespace {

// An empty stored list gives the empty link. A first entry that is itself empty text is returned
// as it is.
std::string FirstStoredFormMailerLink() {
    ProgramSettings& settings = ProgramSetting();
    try {
        const std::vector<std::string> links = FormMailerLinkStore::LoadFormMailers(settings.Platform());
        return links.empty() ? std::string() : links.front();
    } catch (const Exception& e) {
        // Any Exception from reading the stored list is shown through the settings' reporter, and
        // the load goes on with no link instead of stopping.
        settings.GetReporter().ShowMessage(e.what());
        return {};
    }
}

}  // namespace

void OpenProject(Document& doc, const std::string& path, const std::function<std::string()>& firstFormMailerLink) {
    LoadContext context;
    // The settings are looked up when the lambda runs, not when it is made. It therefore uses the
    // instance and language installed at that moment.
    context.captchaErrorMessageDefault = [] {
        ProgramSettings& settings = ProgramSetting();
        return ReadLanguageIniFile(settings.Platform(), settings.GetReporter(), settings.Read(mq::kLanguage),
                                   KeyText(TextKey::CaptchaMessage));
    };
    // An empty std::function counts as not given.
    context.firstFormMailerLink = firstFormMailerLink ? firstFormMailerLink : FirstStoredFormMailerLink;
    ProjectFile::Read(doc, path, context);
}

}  // namespace mq
