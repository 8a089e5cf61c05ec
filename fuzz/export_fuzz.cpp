// SPDX-License-Identifier: GPL-3.0-or-later
// Both page designs of whatever project loads, with the program's own
// resources and settings: an export either gives a page or stops with one of
// the program's errors, and with a fixed form id it gives the same bytes
// every time (and so does turning them into the page file's bytes).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "export/export_factory.h"
#include "export/export_context.h"
#include "export/page_file.h"
#include "fuzz_support.h"
#include "model/reporter.h"
#include "project_loading.h"
#include "settings/app_folders.h"
#include "settings/program_settings.h"

namespace {

struct Program {
    mq::SilentReporter reporter;
    mq::AppFolders platform{MQ_FUZZ_RESOURCES, mq::fuzz::ProcessFolder() + "data/"};
    Program() {
        // The data folder as the first start makes it: settings file and seed lists.
        mq::ConfigFile::Init(platform);
        mq::ProgramSettings::SetInstance(std::make_unique<mq::ProgramSettings>(platform, reporter));
    }
};

// The page, or nothing when the export stops with one of the program's errors.
std::optional<std::string> Export(const mq::Document& doc, const mq::PageDesign& design, const std::string& language) {
    mq::ExportContext context = mq::ExportContext::FromProgramSettings(doc, language);
    context.designOverride = &design;
    context.fixedFormId = "4711";
    try {
        return mq::ExportFactory::GenerateHTML(design, context);
    } catch (const mq::Exception&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Program program;
    if (size > 262144) return 0;
    const auto doc = mq::fuzz::LoadProject(mq::fuzz::AsText(data, size));
    if (!doc) return 0;

    // Each language's texts in turn, as the inputs come.
    const auto& languages = mq::ProgramSettings::GetInstance().Languages();
    const std::string language = languages.empty() ? std::string("Deutsch") : languages[size % languages.size()];
    for (const mq::PageDesign* design : {&mq::PageDesign::Standard(), &mq::PageDesign::Bootstrap()}) {
        const auto page = Export(*doc, *design, language);
        if (!page) continue;
        MQ_FUZZ_CHECK(!page->empty());
        MQ_FUZZ_CHECK(Export(*doc, *design, language) == page);
        const std::string bytes = mq::EncodePageForFile(*doc, *page);
        MQ_FUZZ_CHECK(mq::EncodePageForFile(*doc, *page) == bytes);
    }
    return 0;
}
