// SPDX-License-Identifier: GPL-3.0-or-later
// Whole pages, byte for byte: every fixture project in tests/fixtures/golden is
// exported to a file in both designs with a fixed form id and compared with the
// page committed beside it (scripts/update-golden.sh writes them anew after a
// deliberate change). The projects without the publishing settings fix the
// pages every stored project keeps; "all_kinds_published" has both on.
#include <gtest/gtest.h>

#include <filesystem>

#include "export/export_context.h"
#include "export/export_factory.h"
#include "export/page_file.h"
#include "export/page_libraries.h"
#include "persistence/file_io.h"
#include "persistence/project_file.h"
#include "test_paths.h"
#include "test_support.h"

namespace golden_pages_test {

using namespace mq;

TEST(GoldenPages, ExportsMatchTheCommittedPages) {
    const AppFolders platform(MQ_RESOURCE_DIR "/", MQ_RESOURCE_DIR "/");
    RecordingReporter reporter;
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(MQ_FIXTURE_DIR "/golden")) {
        if (entry.path().extension() != ".qvf") continue;
        Document doc;
        ProjectFile::Read(doc, entry.path().string());
        for (const PageDesign* design : {&PageDesign::Standard(), &PageDesign::Bootstrap()}) {
            const std::string golden =
                (entry.path().parent_path() / (entry.path().stem().string() + (design == &PageDesign::Standard() ? ".standard.html" : ".bootstrap.html"))).string();
            ExportContext context(doc, platform, LanguageTable::LoadFile(MQ_RESOURCE_DIR "/lang.ini"), "Deutsch", 77,
                                  reporter);
            context.fixedFormId = "1234567";
            context.formName = entry.path().filename().string();
            context.designOverride = design;
            // A page exported to a file links the libraries folder beside it, when it keeps one.
            context.librariesFolder = LibrariesAddressFor(doc, *design, golden);
            const std::string page = EncodePageForFile(doc, ExportFactory::GenerateHTML(*design, context)) + "\n";
            EXPECT_EQ(page, ReadWholeFile(golden)) << golden << " differs; after a deliberate change run scripts/update-golden.sh";
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);
    EXPECT_TRUE(reporter.messages.empty());
}

}  // namespace golden_pages_test
