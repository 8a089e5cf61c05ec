// SPDX-License-Identifier: GPL-3.0-or-later
// The table of form-wide settings: its rows are what the project file, the
// window and the page export read, so a row that disagrees with them shows here.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "export/bootstrap_export.h"
#include "export/standard_export.h"
#include "model/document_settings.h"
#include "persistence/project_file.h"
#include "test_paths.h"
#include "test_support.h"

namespace document_settings_test {

using namespace mq;

TEST(DocumentSettings, EachNameFindsItsOwnRow) {
    const auto rows = DocumentSettings();
    ASSERT_FALSE(rows.empty());
    std::set<std::string> names;
    std::set<std::string> elements;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(static_cast<size_t>(rows[i].id), i) << rows[i].name;
        EXPECT_EQ(&DocumentSetting::Of(rows[i].id), &rows[i]) << rows[i].name;
        EXPECT_TRUE(names.insert(rows[i].name).second) << "two rows named " << rows[i].name;
        EXPECT_TRUE(elements.insert(rows[i].element).second) << "two rows stored as " << rows[i].element;
    }
    EXPECT_THROW(DocumentSetting::Of(static_cast<SettingId>(rows.size())), std::logic_error);
}

// The rows are the project file's elements, in the order a saved file holds them.
TEST(DocumentSettings, TheRowsAreTheProjectFilesElementsInWriteOrder) {
    std::vector<std::string> elements;
    for (const DocumentSetting& row : DocumentSettings()) elements.emplace_back(row.element);
    EXPECT_EQ(elements, ProjectFile::SettingNamesInWriteOrder());
}

// Each row reaches its own member: a value put in through one row shows through
// that row and changes no other.
TEST(DocumentSettings, EachRowReachesItsOwnMember) {
    const Document fresh;
    for (const DocumentSetting& row : DocumentSettings()) {
        Document changed;
        const SettingRef ref = row.In(changed);
        if (auto* text = std::get_if<std::string*>(&ref)) **text = "x" + **text + "x";
        else if (auto* check = std::get_if<bool*>(&ref)) **check = !**check;
        else *std::get<int*>(ref) += 1;
        for (const DocumentSetting& other : DocumentSettings()) {
            if (other.storage == SettingStorage::Template) continue;  // stored as Base64, not shown
            const bool same = SettingText(other, changed) == SettingText(other, fresh);
            EXPECT_EQ(same, &other != &row) << row.name << " and " << other.name;
        }
    }
}

TEST(DocumentSettings, TheTextOfAValueIsHowTheFileStoresIt) {
    Document doc;
    doc.subject = "Anfrage <b>";
    doc.captcha = true;
    doc.extra.copyFields = false;
    doc.formType = 1;
    doc.mailFormat = 2;
    const struct {
        SettingId id;
        const char* text;
    } cases[] = {
        {SettingId::subject, "Anfrage <b>"},
        {SettingId::captcha, "-1"},
        {SettingId::copyFields, "0"},
        {SettingId::formType, "1"},
        {SettingId::mailFormat, "xml"},
    };
    for (const auto& c : cases) EXPECT_EQ(SettingText(DocumentSetting::Of(c.id), doc), c.text);
    // An index outside the mail formats reads as the first.
    doc.mailFormat = 3;
    EXPECT_EQ(SettingText(DocumentSetting::Of(SettingId::mailFormat), doc), "html");
}

TEST(DocumentSettings, ARangeHoldsItsEndsAndNothingPastThem) {
    const DocumentSetting& alignment = DocumentSetting::Of(SettingId::tableAlignment);
    EXPECT_FALSE(alignment.InRange(-1));
    EXPECT_TRUE(alignment.InRange(0));
    EXPECT_TRUE(alignment.InRange(2));
    EXPECT_FALSE(alignment.InRange(3));
    // Without a range every number counts.
    const DocumentSetting& title = DocumentSetting::Of(SettingId::formTitle);
    EXPECT_FALSE(title.HasRange());
    EXPECT_TRUE(title.InRange(-5));
}

// A row's placeholder is filled by the step the table names, in at least one design,
// with the value as it is stored; a placeholder no design fills would be a row the
// page never shows.
TEST(DocumentSettings, EveryPlaceholderOfTheTableIsFilledByADesign) {
    Document doc;
    mqtest::TempDir tmp;
    const AppFolders platform{MQ_FIXTURE_DIR "/pipeline/", tmp.Folder()};
    RecordingReporter reporter;
    const ExportContext ctx(doc, platform, LanguageTable::LoadFile(MQ_FIXTURE_DIR "/pipeline/lang.ini"), "Deutsch",
                            77, reporter);
    StandardExport standard(ctx);
    BootstrapExport bootstrap(ctx);
    std::vector<PageStep> steps = standard.Steps();
    for (PageStep& step : bootstrap.Steps()) steps.push_back(std::move(step));
    for (const DocumentSetting& row : DocumentSettings()) {
        if (!row.placeholder) continue;
        bool filled = false;
        for (const PageStep& step : steps)
            if (step.from == row.placeholder && step.to == SettingText(row, doc)) filled = true;
        EXPECT_TRUE(filled) << row.name << " fills " << row.placeholder;
    }
}

}  // namespace document_settings_test
