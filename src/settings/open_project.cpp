// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/open_project.h"

#include <vector>

#include "model/errors.h"
#include "persistence/project_file.h"
#include "settings/form_mailers.h"
#include "settings/language.h"
#include "settings/program_settings.h"

namespace mq {

namespace {

std::string FirstStoredFormMailerLink() {
    TProgramSettings& settings = ProgramSetting();
    try {
        const std::vector<std::string> links = TFormMailerManager::LoadFormMailers(settings.Platform());
        return links.empty() ? std::string() : links.front();
    } catch (const Exception& e) {
        settings.GetReporter().ShowMessage(e.what());
        return {};
    }
}

}  // namespace

void OpenProject(Document& doc, const std::string& path, const std::function<std::string()>& firstFormMailerLink) {
    LoadContext context;
    context.captchaErrorMessageDefault = [] {
        TProgramSettings& settings = ProgramSetting();
        return ReadLanguageIniFile(settings.Platform(), settings.GetReporter(), settings.GetLanguage(), "154");
    };
    context.firstFormMailerLink = firstFormMailerLink ? firstFormMailerLink : FirstStoredFormMailerLink;
    TSaveLoadLogic::Load(doc, path, context);
}

}  // namespace mq
