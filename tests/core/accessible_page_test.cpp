// SPDX-License-Identifier: GPL-3.0-or-later
// Pages for every visitor: the markup the generators of both designs write
// when the document asks for it, the checks that mark a refused field, and
// the page frame. With the setting off the generators write what they always
// wrote; the golden pages hold that byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "export/accessible_page.h"
#include "export/bootstrap_generators.h"
#include "export/export_context.h"
#include "export/export_factory.h"
#include "export/field_export.h"
#include "export/standard_generators.h"
#include "model/document.h"
#include "model/reporter.h"
#include "settings/app_folders.h"
#include "settings/language.h"
#include "test_paths.h"
#include "test_support.h"

namespace accessible_page_test {

using namespace mq;
using mqtest::AddField;

namespace {

class AccessibleMarkup : public ::testing::Test {
protected:
    AccessibleMarkup() { doc.accessiblePage = true; }

    std::string Code(const FormField& field, int design) {
        doc.formType = design;
        return GenCode(field, ctx, design == 0);
    }
    std::string Script(const FormField& field) { return GenScript(field, ctx); }

    mqtest::TempDir dir;
    Document doc;
    AppFolders platform{dir.Folder(), dir.Folder()};
    RecordingReporter reporter;
    ExportContext ctx{doc, platform, LanguageTable::LoadFile(MQ_FIXTURE_DIR "/export/lang.ini"), "Deutsch", 77,
                      reporter};
};

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

// Every control is labelled by an id no field name can take, says whether it
// is required and is described by its text after it, in both designs.
TEST_F(AccessibleMarkup, EachKindIsLabelledRequiredAndDescribed) {
    auto& single = AddField<SingleLineField>(doc, "email");
    single.label = "E-Mail";
    single.labelAfter = "Wir antworten dorthin.";
    single.required = true;
    auto& password = AddField<PasswordField>(doc, "pin");
    auto& multi = AddField<MultiLineField>(doc, "text");
    multi.required = true;
    auto& list = AddField<DropDownField>(doc, "choice");
    list.options = "a#b";
    list.labelAfter = "optional";
    auto& upload = AddField<FileUploadField>(doc, "file");
    auto& box = AddField<CheckBoxField>(doc, "ok");
    box.required = true;
    box.labelAfter = "Ja, bitte.";
    auto& date = AddField<CalendarField>(doc, "when");
    date.labelAfter = "TT.MM.JJJJ";

    const struct {
        const FormField& field;
        bool required;
        bool described;
    } cases[] = {
        {single, true, true}, {password, false, false}, {multi, true, false}, {list, false, true},
        {upload, false, false}, {box, true, true}, {date, false, true},
    };
    for (int design : {0, 1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.field.name + (design == 0 ? " (Standard)" : " (Bootstrap)"));
            const std::string code = Code(c.field, design);
            const std::string id = "mq-" + c.field.name;
            EXPECT_EQ(Count(code, "for=\"" + id + "\""), 1u) << code;
            EXPECT_EQ(Count(code, "id=\"" + id + "\""), 1u) << code;
            // The old ids stand no more: the field's bare name, the text areas' shared "textarea".
            EXPECT_EQ(code.find("id=\"" + c.field.name + "\""), std::string::npos) << code;
            EXPECT_EQ(code.find("id=\"textarea\""), std::string::npos) << code;
            EXPECT_EQ(code.find(" required"), std::string::npos) << "the native check would stop the page's own";
            EXPECT_EQ(code.find("aria-required=\"true\"") != std::string::npos, c.required) << code;
            const std::string after = id + "-after";
            EXPECT_EQ(code.find("aria-describedby=\"" + after + "\"") != std::string::npos,
                      c.described && !(design == 1 && c.field.Kind() == fkCheckBox))
                << code;
            // A checkbox's text after it stands in its label on the Bootstrap page.
            if (c.described && !(design == 1 && c.field.Kind() == fkCheckBox))
                EXPECT_EQ(Count(code, "id=\"" + after + "\">" + c.field.labelAfter), 1u) << code;
            if (!c.described) EXPECT_EQ(code.find(after), std::string::npos) << code;
        }
    }
}

// The calendar row cuts the single-line row before its text after the field;
// tied to the field, that text is longer than the property, and the cut must
// take exactly that.
TEST_F(AccessibleMarkup, TheCalendarRowKeepsItsInputWholeBeforeItsScript) {
    for (const std::string after : {"", "(TT.MM.JJJJ)"}) {
        SCOPED_TRACE(after);
        doc.fields.Clear();
        auto& date = AddField<CalendarField>(doc, "when");
        date.label = "Termin";
        date.labelAfter = after;
        date.StartYear = 2020;
        date.EndYear = 2030;
        const std::string code = Code(date, 0);
        EXPECT_NE(code.find(after.empty() ? std::string("id=\"mq-when\"> \t<script")
                                          : std::string("aria-describedby=\"mq-when-after\"> \t<script")),
                  std::string::npos)
            << code;
        const std::string tail = after.empty() ? "\r\n</td></tr>\r\n"
                                               : "<span id=\"mq-when-after\">" + after + "</span>\r\n</td></tr>\r\n";
        EXPECT_EQ(code.substr(code.size() - tail.size()), tail);
    }
}

// Radio buttons and checkbox lists are groups named by their caption; each
// button or box is labelled by its own text.
TEST_F(AccessibleMarkup, RadioButtonsAndCheckboxListsAreNamedGroups) {
    auto& radio = AddField<RadioField>(doc, "salutation");
    radio.label = "Anrede";
    radio.options = "Frau#Herr";
    radio.required = true;
    auto& boxes = AddField<CheckBoxListField>(doc, "topics");
    boxes.label = "Themen";
    boxes.required = true;
    for (const char* name : {"t1", "t2"}) {
        auto member = std::make_unique<CheckBoxListItem>();
        member->name = name;
        member->label = std::string("Thema ") + name;
        member->required = std::string(name) == "t2";
        boxes.ItemList.push_back(std::move(member));
    }
    for (int design : {0, 1}) {
        SCOPED_TRACE(design == 0 ? "Standard" : "Bootstrap");
        const std::string radios = Code(radio, design);
        EXPECT_EQ(Count(radios, "id=\"mq-salutation-label\">Anrede<"), 1u) << radios;
        EXPECT_NE(radios.find("role=\"radiogroup\" aria-labelledby=\"mq-salutation-label\" aria-required=\"true\""),
                  std::string::npos);
        EXPECT_NE(radios.find("id=\"mq-salutation-0\""), std::string::npos);
        EXPECT_NE(radios.find("id=\"mq-salutation-1\""), std::string::npos);
        EXPECT_EQ(radios.find("<label for=\"mq-salutation\""), std::string::npos) << "no single control to label";
        if (design == 0) EXPECT_NE(radios.find("<label for=\"mq-salutation-1\">Herr</label>"), std::string::npos);
        else EXPECT_NE(radios.find("id=\"mq-salutation-1\">&nbsp;Herr</label>"), std::string::npos);

        const std::string list = Code(boxes, design);
        EXPECT_EQ(Count(list, "id=\"mq-topics-label\">Themen<"), 1u) << list;
        EXPECT_NE(list.find("role=\"group\" aria-labelledby=\"mq-topics-label\""), std::string::npos) << list;
        // A group takes no aria-required; the box that must be ticked on its own carries it.
        EXPECT_EQ(list.find("role=\"group\" aria-labelledby=\"mq-topics-label\" aria-required"), std::string::npos);
        EXPECT_NE(list.find("id=\"mq-t2\" aria-required=\"true\""), std::string::npos) << list;
        EXPECT_EQ(list.find("id=\"mq-t1\" aria-required"), std::string::npos) << list;
        if (design == 0) EXPECT_NE(list.find("<label for=\"mq-t1\">Thema t1</label>"), std::string::npos) << list;
    }
}

// A refused field is marked and takes the focus; a group marks all its
// controls. Only a page for every visitor has the lines.
TEST_F(AccessibleMarkup, ARefusedFieldIsMarkedInvalid) {
    auto& single = AddField<SingleLineField>(doc, "name");
    auto& list = AddField<DropDownField>(doc, "choice");
    auto& box = AddField<CheckBoxField>(doc, "ok");
    auto& radio = AddField<RadioField>(doc, "salutation");
    auto& boxes = AddField<CheckBoxListField>(doc, "topics");
    boxes.required = true;
    for (const char* name : {"t1", "t2"}) {
        auto member = std::make_unique<CheckBoxListItem>();
        member->name = name;
        boxes.ItemList.push_back(std::move(member));
    }
    const struct {
        const FormField& field;
        const char* mark;
    } cases[] = {
        {single, "mqMarkInvalid(document.QVFORM.name);\r\ndocument.QVFORM.name.focus();"},
        {list, "mqMarkInvalid(document.QVFORM.choice);\r\ndocument.QVFORM.choice.focus();"},
        {box, "mqMarkInvalid(document.QVFORM.ok);\r\n     document.QVFORM.ok.focus();"},
        {radio, "mqMarkInvalid(document.QVFORM.salutation);\r\n    return (false);"},
        {boxes, "mqMarkInvalid([document.QVFORM.t1, document.QVFORM.t2]);\r\n\t\treturn false;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field.name);
        doc.accessiblePage = true;
        EXPECT_NE(Script(c.field).find(c.mark), std::string::npos) << Script(c.field);
        doc.accessiblePage = false;
        EXPECT_EQ(Script(c.field).find("mqMarkInvalid"), std::string::npos);
    }
}

TEST_F(AccessibleMarkup, TheCounterOfAMultiLineFieldIsLabelledByItsTextOrKeptFromScreenReaders) {
    auto& multi = AddField<MultiLineField>(doc, "text");
    multi.maxLength = "100";
    multi.showCharCount = true;
    multi.charCountText = "Zeichen frei";
    std::string code = Code(multi, 0);
    EXPECT_NE(code.find("id=\"mq-text-count\" type=\"text\" size=\"8\" readonly value=\"100\" class=\"field\"> "
                        "<label for=\"mq-text-count\">Zeichen frei</label>"),
              std::string::npos)
        << code;
    multi.charCountText.clear();
    code = Code(multi, 0);
    EXPECT_NE(code.find("class=\"field\" aria-hidden=\"true\" tabindex=\"-1\">"), std::string::npos) << code;
    EXPECT_EQ(code.find("<label for=\"mq-text-count\""), std::string::npos);
}

TEST(AccessibleIds, NoFieldNameCanTakeThem) {
    EXPECT_EQ(accessible::ControlId("a"), "mq-a");
    EXPECT_EQ(accessible::LabelId("a"), "mq-a-label");
    EXPECT_EQ(accessible::AfterTextId("a"), "mq-a-after");
    EXPECT_EQ(accessible::OptionId("a", 10), "mq-a-10");
    // A field name has no "-": none of these is a name, and "a-label" cannot be one either.
    for (const std::string& id : {accessible::ControlId("a"), accessible::LabelId("a"), accessible::OptionId("a", 0)})
        EXPECT_FALSE(IsValidFieldName(id)) << id;
}

// ---------------------------------------------------------------- the page frame

class AccessibleFrame : public ::testing::TestWithParam<int> {};

// The page's language, the main landmark and (Standard) the layout table,
// in each export language; with the setting off the placeholders vanish.
TEST_P(AccessibleFrame, LanguageLandmarkAndLayoutTable) {
    const int design = GetParam();
    const AppFolders platform(MQ_RESOURCE_DIR "/", MQ_RESOURCE_DIR "/");
    RecordingReporter reporter;
    const struct {
        const char* language;
        const char* code;
    } languages[] = {{"Deutsch", "de"}, {"English", "en"}, {"Fran\xC3\xA7" "ais", "fr"}, {"Italiano", "it"}};
    for (const bool on : {true, false}) {
        for (const auto& l : languages) {
            SCOPED_TRACE(std::string(l.language) + (on ? " on" : " off"));
            Document doc;
            doc.accessiblePage = on;
            ExportContext ctx(doc, platform, LanguageTable::LoadFile(MQ_RESOURCE_DIR "/lang.ini"), l.language, 77,
                              reporter);
            ctx.fixedFormId = "1";
            const std::string page = ExportFactory::GenerateHTML(PageDesign::ForExport(design), ctx);
            for (const char* placeholder : {"<!-- HTMLLANG -->", "<!-- MAINSTART -->", "<!-- MAINEND -->", "<!-- TABLEROLE -->"})
                EXPECT_EQ(page.find(placeholder), std::string::npos) << placeholder;
            EXPECT_EQ(page.find(std::string("<html lang=\"") + l.code + "\">") != std::string::npos, on);
            EXPECT_EQ(page.find("<html>\r\n") != std::string::npos, !on);
            // The landmark holds the form, and only with the setting on.
            const size_t opens = page.find("<main>\r\n<form name=\"QVFORM\"");
            const size_t closes = page.find("</form>\r\n</main>\r\n");
            EXPECT_EQ(opens != std::string::npos && closes != std::string::npos && opens < closes, on);
            EXPECT_EQ(page.find("<main>") != std::string::npos, on);
            if (design == 0) EXPECT_EQ(page.find("class=\"mq-form\" role=\"presentation\"") != std::string::npos, on);
            EXPECT_EQ(page.find("function mqMarkInvalid(") != std::string::npos, on);
        }
    }
    EXPECT_TRUE(reporter.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(BothDesigns, AccessibleFrame, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Standard" : "Bootstrap"; });

}  // namespace accessible_page_test
