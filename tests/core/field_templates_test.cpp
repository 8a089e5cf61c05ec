// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sstream>

#include "model/errors.h"
#include "persistence/file_io.h"
#include "persistence/project_file.h"
#include "settings/field_templates.h"
#include "test_paths.h"
#include "test_support.h"

namespace field_templates_test {

using namespace mq;

namespace {

class FieldTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override { Write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vorlagen/>\n"); }
    void Write(const std::string& xml) { WriteFileAtomically(tmp_.Path("vorlagen.xml"), xml); }
    std::vector<std::string> Names() { return FieldTemplateStore::Load(platform_); }

    static std::unique_ptr<FormField> Named(const std::string& name) {
        auto f = std::make_unique<SingleLineField>();
        f->name = name;
        return f;
    }
    // Two fields are equal when they are stored as the same element.
    static std::string Stored(const FormField& f) {
        pugi::xml_document doc;
        ProjectFile::FieldToElement(f, doc.append_child("feld"));
        std::ostringstream out;
        doc.save(out);
        return out.str();
    }

    mqtest::TempDir tmp_;
    AppFolders platform_{tmp_.Folder(), tmp_.Folder()};
};

}  // namespace

TEST_F(FieldTemplatesTest, EverySeedTemplateBecomesAField) {
    AppFolders seed(MQ_RESOURCE_DIR "/", MQ_RESOURCE_DIR "/");
    const auto names = FieldTemplateStore::Load(seed);
    ASSERT_GE(names.size(), 5u);
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        auto field = FieldTemplateStore::GetField(seed, i);
        EXPECT_EQ(field->name, names[static_cast<size_t>(i)]);
    }
}

TEST_F(FieldTemplatesTest, AddedTemplatesAreListedLastAndDuplicatesAreKept) {
    FieldTemplateStore::AddField(platform_, *Named("email"));
    FieldTemplateStore::AddField(platform_, *Named("phone"));
    FieldTemplateStore::AddField(platform_, *Named("email"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"email", "phone", "email"}));
}

TEST_F(FieldTemplatesTest, TemplatesAreIndependentCopies) {
    auto list = std::make_unique<CheckBoxListField>();
    list->name = "topics";
    list->required = true;
    for (const char* n : {"a", "b"}) {
        auto box = std::make_unique<CheckBoxListItem>();
        box->name = n;
        list->ItemList.push_back(std::move(box));
    }
    FieldTemplateStore::AddField(platform_, *list);
    const std::string stored = Stored(*list);
    list->ItemList.clear();  // changing the field afterwards does not touch the template

    auto first = FieldTemplateStore::GetField(platform_, 0);
    auto second = FieldTemplateStore::GetField(platform_, 0);
    EXPECT_EQ(Stored(*first), stored);
    EXPECT_EQ(Stored(*second), stored);
    auto& l1 = dynamic_cast<CheckBoxListField&>(*first);
    auto& l2 = dynamic_cast<CheckBoxListField&>(*second);
    ASSERT_EQ(l1.ItemList.size(), 2u);
    EXPECT_NE(l1.ItemList[0].get(), l2.ItemList[0].get());
    EXPECT_EQ(l1.ItemList[1]->Kind(), fkCheckBoxListItem);
}

TEST_F(FieldTemplatesTest, DeletingShiftsTheOthersAndTheLastLeavesAnEmptyRoot) {
    for (const char* n : {"a", "b", "c"}) FieldTemplateStore::AddField(platform_, *Named(n));
    FieldTemplateStore::DeleteField(platform_, 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(FieldTemplateStore::GetField(platform_, 1)->name, "c");
    FieldTemplateStore::DeleteField(platform_, 0);
    FieldTemplateStore::DeleteField(platform_, 0);
    EXPECT_TRUE(Names().empty());
    EXPECT_NE(ReadWholeFile(tmp_.Path("vorlagen.xml")).find("<vorlagen/>"), std::string::npos);
}

TEST_F(FieldTemplatesTest, ATemplateWithoutNameIsListedWithAnEmptyName) {
    Write("<t><feld><typ>TZwField</typ><beschriftung>x</beschriftung></feld><feld><name>n</name><typ>TZwField</typ></feld></t>");
    EXPECT_EQ(Names(), (std::vector<std::string>{"", "n"}));
}

TEST_F(FieldTemplatesTest, ErrorsNameTheProblemAndChangeNothing) {
    Write("<t><feld><name>bad</name><typ>TSlider</typ></feld></t>");
    EXPECT_THROW(FieldTemplateStore::GetField(platform_, 0), Exception);
    EXPECT_THROW(FieldTemplateStore::GetField(platform_, 1), Exception);
    EXPECT_THROW(FieldTemplateStore::DeleteField(platform_, -1), Exception);
    EXPECT_THROW(FieldTemplateStore::DeleteField(platform_, 3), Exception);
    EXPECT_EQ(Names(), std::vector<std::string>{"bad"});

    Write("<t><feld>");
    EXPECT_THROW(Names(), XmlReadError);
    EXPECT_THROW(FieldTemplateStore::AddField(platform_, *Named("x")), XmlReadError);
    EXPECT_EQ(ReadWholeFile(tmp_.Path("vorlagen.xml")), "<t><feld>");

    std::filesystem::remove(tmp_.Path("vorlagen.xml"));
    EXPECT_THROW(Names(), FileAccessError);
}

// Found by fuzz_field_templates. Adding or deleting a template writes the
// whole file anew, and an element that holds text and an element (markup
// typed into the file by hand, like the <br/> here) is written with the child
// indented after the text. The indentation then belongs to the text: the
// label gains a line break and blanks with every save, and text after the
// child moves before it. Disabled until the writer keeps such an element's
// content as it was read.
TEST_F(FieldTemplatesTest, MarkupInsideAValueSurvivesAddingAndDeleting) {
    Write(ReadWholeFile(MQ_FIXTURE_DIR "/settings/vorlagen_markup_in_label.xml"));
    const std::string label = FieldTemplateStore::GetField(platform_, 0)->label;
    ASSERT_EQ(label, "Ihre Telefonnummer");
    for (int round = 1; round <= 2; ++round) {
        FieldTemplateStore::AddField(platform_, *Named("fax"));
        FieldTemplateStore::DeleteField(platform_, 1);
        EXPECT_EQ(FieldTemplateStore::GetField(platform_, 0)->label, label) << "round " << round;
    }
}

}  // namespace field_templates_test
