// SPDX-License-Identifier: GPL-3.0-or-later
// The table of field kinds: its rows against the numbers, tags, language keys
// and icons already in use, and every row reaching a project file, both
// designs' generators and back. A kind added without its generators or with a
// tag the reader does not find fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "export/export_context.h"
#include "export/field_generators.h"
#include "export/page_design.h"
#include "model/document.h"
#include "model/field_kinds.h"
#include "model/reporter.h"
#include "persistence/project_file.h"
#include "settings/app_folders.h"
#include "settings/language.h"
#include "test_paths.h"
#include "test_support.h"

namespace field_kinds_test {

using namespace mq;

namespace {

// The numbers, tags and keys written in project files and language tables.
struct Expected {
    FieldKind kind;
    const char* className;
    const char* typ;
    TextKey captionKey;
    bool hasPlaceholder;
};

// In menu order, the boxes of a checkbox list last.
const Expected kExpected[] = {
    {fkSingleLine, "TEinzField", "TEinzField", TextKey::KindSingleLine, true},
    {fkPassword, "TPassField", "TPassField", TextKey::KindPassword, true},
    {fkMultiLine, "TMehrzField", "TMehrzField", TextKey::KindMultiLine, true},
    {fkDropDown, "TDropDownField", "TDropDownField", TextKey::KindDropDown, true},
    {fkCheckBox, "TCheckBoxField", "TCheckBoxField", TextKey::KindCheckBox, true},
    {fkTextBlock, "TZwField", "TZwField", TextKey::KindTextBlock, false},
    {fkRadio, "TRadioField", "TRadioField", TextKey::KindRadio, true},
    {fkFileUpload, "TFileField", "TFileField", TextKey::KindFileUpload, false},
    {fkCheckBoxList, "TCheckBoxList", "TCheckBoxList", TextKey::KindCheckBoxList, false},
    {fkCalendar, "TCalField", "TCalField", TextKey::KindCalendar, true},
    {fkCheckBoxListItem, "TCheckBoxFieldSimple", "TCheckBoxField", TextKey::KindCheckBox, true},
};

}  // namespace

TEST(FieldKinds, EveryKindNumberHasOneRowWithTheNamesInUse) {
    const auto kinds = FieldKinds();
    ASSERT_EQ(kinds.size(), std::size(kExpected));
    std::set<int> numbers;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const FieldKindInfo& row = kinds[i];
        const Expected& e = kExpected[i];
        SCOPED_TRACE(e.className);
        EXPECT_TRUE(numbers.insert(row.kind).second);
        EXPECT_EQ(row.kind, e.kind);
        EXPECT_STREQ(row.className, e.className);
        EXPECT_STREQ(row.typ, e.typ);
        EXPECT_EQ(row.captionKey, e.captionKey);
        EXPECT_EQ(row.hasPlaceholder, e.hasPlaceholder);
        EXPECT_EQ(row.inList, e.kind == fkCheckBoxListItem);
        EXPECT_EQ(&FieldKindOf(row.kind), &row);
    }
    // The kinds are numbered without a gap.
    EXPECT_EQ(*numbers.begin(), 0);
    EXPECT_EQ(*numbers.rbegin(), static_cast<int>(kinds.size()) - 1);
}

TEST(FieldKinds, EachRowMakesAnEmptyFieldOfItsClass) {
    for (const FieldKindInfo& row : FieldKinds()) {
        const auto field = row.create();
        ASSERT_TRUE(field) << row.className;
        EXPECT_EQ(field->Kind(), row.kind) << row.className;
        EXPECT_STREQ(field->ClassName(), row.className);
        EXPECT_EQ(field->name, "") << row.className;
        EXPECT_EQ(field->Clone()->Kind(), row.kind) << row.className;
    }
    // The defaults are the class's: a checkbox sends "x" when ticked.
    EXPECT_EQ(static_cast<CheckBoxField&>(*FieldKindOf(fkCheckBox).create()).defaultValue, "x");
}

TEST(FieldKinds, ANumberWithoutRowIsRefused) {
    for (const int kind : {-1, static_cast<int>(FieldKinds().size())})
        EXPECT_THROW(FieldKindOf(static_cast<FieldKind>(kind)), std::invalid_argument) << kind;
}

TEST(FieldKinds, CaptionsAreTheGermanTextsOfTheirKeysAndIconsLieBesideTheProgram) {
    const LanguageTable table = LanguageTable::LoadFile(MQ_RESOURCE_DIR "/lang.ini");
    std::set<TextKey> menuKeys;
    for (const FieldKindInfo& row : FieldKinds()) {
        SCOPED_TRACE(row.className);
        EXPECT_EQ(table.Text("Deutsch", KeyText(row.captionKey)), row.caption);
        EXPECT_TRUE(std::filesystem::exists(std::string(MQ_RESOURCE_DIR "/icons/") + row.icon + ".svg"));
        // Two menu entries never share a name.
        if (!row.inList) {
            EXPECT_TRUE(menuKeys.insert(row.captionKey).second);
        }
    }
}

TEST(FieldKinds, ABoxOfAListIsShownAsAPlainCheckbox) {
    EXPECT_EQ(ShownKindOf(fkCheckBoxListItem).kind, fkCheckBox);
    for (const FieldKindInfo& row : FieldKinds()) {
        if (!row.inList) {
            EXPECT_EQ(&ShownKindOf(row.kind), &row) << row.className;
        }
        // The kind it is shown as is stored under the same tag and is in the menu.
        EXPECT_STREQ(ShownKindOf(row.kind).typ, row.typ);
        EXPECT_FALSE(ShownKindOf(row.kind).inList) << row.className;
    }
}

TEST(FieldKinds, TypTagsFindTheirKindInsideAndOutsideACheckboxList) {
    for (const FieldKindInfo& row : FieldKinds()) {
        EXPECT_EQ(FieldKindForTyp(row.typ, row.inList), &row) << row.className;
        EXPECT_EQ(CreateFieldForTyp(row.typ, row.inList)->Kind(), row.kind) << row.className;
    }
    // A list holds only boxes, and a box never stands alone.
    EXPECT_EQ(CreateFieldForTyp("TCheckBoxField", true)->Kind(), fkCheckBoxListItem);
    EXPECT_EQ(CreateFieldForTyp("TCheckBoxField", false)->Kind(), fkCheckBox);
    EXPECT_EQ(CreateFieldForTyp("TEinzField", true), nullptr);
    EXPECT_EQ(CreateFieldForTyp("TCheckBoxFieldSimple", false), nullptr);
    EXPECT_EQ(CreateFieldForTyp("TCheckBoxFieldSimple", true), nullptr);
    for (const char* typ : {"TUnknown", "", "teinzfield", "TEinzField ", "TEinzFiel"})
        EXPECT_EQ(CreateFieldForTyp(typ), nullptr) << typ;
}

TEST(FieldKinds, EveryKindComesBackFromAProjectFile) {
    Document doc;
    auto list = std::make_unique<CheckBoxListField>();
    for (const FieldKindInfo& row : FieldKinds()) {
        auto field = row.create();
        field->name = std::string("f_") + row.className;
        if (row.inList)
            list->ItemList.emplace_back(static_cast<CheckBoxListItem*>(field.release()));
        else
            doc.fields.Add(std::move(field));
    }
    ASSERT_FALSE(list->ItemList.empty());
    list->name = "boxes";
    doc.fields.Add(std::move(list));

    const std::string xml = ProjectFile::WriteToString(doc);
    Document loaded;
    ProjectFile::ReadFromString(loaded, xml);
    ASSERT_EQ(loaded.fields.Count(), doc.fields.Count());
    for (int i = 0; i < doc.fields.Count(); ++i) {
        EXPECT_EQ(loaded.fields[i].Kind(), doc.fields[i].Kind()) << doc.fields[i].name;
        EXPECT_EQ(loaded.fields[i].name, doc.fields[i].name);
    }
    const auto& boxes = static_cast<const CheckBoxListField&>(loaded.fields[doc.fields.Count() - 1]).ItemList;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->Kind(), fkCheckBoxListItem);
    EXPECT_EQ(boxes[0]->name, "f_TCheckBoxFieldSimple");
    // The box is stored under the plain checkbox's tag.
    EXPECT_EQ(xml.find("TCheckBoxFieldSimple</typ>"), std::string::npos);
}

TEST(FieldKinds, EveryKindHasAGeneratorInBothDesignsExceptTheBoxesOfAList) {
    mqtest::TempDir dir;
    Document doc;
    AppFolders platform{dir.Folder(), dir.Folder()};
    RecordingReporter reporter;
    const ExportContext context{doc, platform, LanguageTable::LoadFile(MQ_FIXTURE_DIR "/export/lang.ini"),
                                "Deutsch", 0x2A, reporter};
    for (const FieldKindInfo& row : FieldKinds()) {
        const auto field = row.create();
        for (const PageDesign* design : {&PageDesign::Standard(), &PageDesign::Bootstrap()}) {
            const auto generator = design->MakeGenerator(row.kind, *field, context);
            // A list's boxes are written by the list's own generator.
            EXPECT_EQ(generator != nullptr, !row.inList) << row.className << " in design " << design->Name();
        }
    }
    // Another form type has no design, so no generators.
    EXPECT_EQ(PageDesign::ForFormType(2), nullptr);
    EXPECT_EQ(PageDesign::ForFormType(-1), nullptr);
}

}  // namespace field_kinds_test
