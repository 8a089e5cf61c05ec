// SPDX-License-Identifier: GPL-3.0-or-later
// Pages for every visitor: the markup the generators of both designs write
// when the document asks for it, the checks that mark a refused field, and
// the page frame. With the setting off the generators write what they always
// wrote; the golden pages hold that byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    for (FormField* field : {static_cast<FormField*>(&password), static_cast<FormField*>(&multi),
                             static_cast<FormField*>(&list), static_cast<FormField*>(&upload),
                             static_cast<FormField*>(&box), static_cast<FormField*>(&date)})
        field->label = "Feld " + field->name;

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

// A refused field is handed to the page's list of refusals with its controls
// and its message, and the check goes on to the next field; no alert. A
// group hands over all its controls. Only a page for every visitor does so.
TEST_F(AccessibleMarkup, ARefusedFieldJoinsTheRefusalsWithItsMessage) {
    auto& single = AddField<SingleLineField>(doc, "name");
    single.label = "<b>Name</b>";
    auto& list = AddField<DropDownField>(doc, "choice");
    list.label = "Anrede";
    auto& box = AddField<CheckBoxField>(doc, "ok");
    box.label = "Einwilligung";
    auto& radio = AddField<RadioField>(doc, "salutation");
    radio.label = "Anrede";
    radio.errorMessage = "Bitte \"Frau\" oder \"Herr\" w\xC3\xA4hlen";
    auto& boxes = AddField<CheckBoxListField>(doc, "topics");
    boxes.label = "Themen";
    boxes.required = true;
    for (const char* name : {"t1", "t2"}) {
        auto member = std::make_unique<CheckBoxListItem>();
        member->name = name;
        boxes.ItemList.push_back(std::move(member));
    }
    const struct {
        const FormField& field;
        const char* refusal;
    } cases[] = {
        // The caption goes in without its tags, the language's texts around it.
        {single, "mqRefuse(\"name\", document.QVFORM.name, \"Bitte f\xC3\xBCllen Sie das Feld Name aus!\");\r\n}\r\n"},
        // A list's message comes from the language table too, not from a fixed German text.
        {list, "mqRefuse(\"choice\", document.QVFORM.choice, \"Bitte in Anrede etwas w\xC3\xA4hlen.\");\r\n}\r\n"},
        {box, "mqRefuse(\"ok\", document.QVFORM.ok, \"Bitte kreuzen Sie das Feld Einwilligung an!\");\r\n    }\r\n"},
        // The field's own message, as a script string.
        {radio, "mqRefuse(\"salutation\", document.QVFORM.salutation, \"Bitte \\\"Frau\\\" oder \\\"Herr\\\" "
                "w\xC3\xA4hlen\");\r\n  }\r\n"},
        {boxes, "mqRefuse(\"topics\", [document.QVFORM.t1, document.QVFORM.t2], \"Bitte w\xC3\xA4hlen Sie in der Liste "
                "\\\"Themen\\\" mindestens einen Eintrag aus!\");\r\n\t}\r\n}\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field.name);
        doc.accessiblePage = true;
        const std::string on = Script(c.field);
        EXPECT_NE(on.find(c.refusal), std::string::npos) << on;
        for (const char* gone : {"alert(", "focus()", "return"}) EXPECT_EQ(on.find(gone), std::string::npos) << on;
        doc.accessiblePage = false;
        const std::string off = Script(c.field);
        EXPECT_EQ(off.find("mqRefuse"), std::string::npos);
        EXPECT_NE(off.find("alert("), std::string::npos);
    }
    // Without the setting the list keeps its German message in every language.
    doc.accessiblePage = false;
    EXPECT_NE(Script(list).find("alert(\"Bitte w\xC3\xA4hlen Sie etwas im Feld Anrede aus!\");"), std::string::npos);
}

// A field without a visible caption writes no empty label: its control is
// named by its text after it, or else by its name.
TEST_F(AccessibleMarkup, AControlWithoutCaptionIsNamedByItsTextAfterOrItsName) {
    const struct {
        const char* label;
        const char* after;
        const char* naming;  // what names the control, when not the caption
    } captions[] = {
        {"", "", " aria-label=\"f\""},
        {"&nbsp;<br>", " ", " aria-label=\"f\""},
        {"", "Ihre Adresse", " aria-labelledby=\"mq-f-after\""},
        {"Adresse", "", nullptr},
    };
    for (int design : {0, 1}) {
        for (const auto& c : captions) {
            for (auto make : {+[](Document& d) -> FormField& { return AddField<SingleLineField>(d, "f"); },
                              +[](Document& d) -> FormField& { return AddField<MultiLineField>(d, "f"); },
                              +[](Document& d) -> FormField& { return AddField<FileUploadField>(d, "f"); },
                              +[](Document& d) -> FormField& {
                                  auto& list = AddField<DropDownField>(d, "f");
                                  list.options = "a#b";
                                  return list;
                              }}) {
                doc.fields.Clear();
                FormField& field = make(doc);
                field.label = c.label;
                field.labelAfter = c.after;
                SCOPED_TRACE(std::string(field.ClassName()) + " \"" + c.label + "\"/\"" + c.after + "\" in design " +
                             std::to_string(design));
                const std::string code = Code(field, design);
                EXPECT_EQ(code.find("<label for=\"mq-f\""), c.naming ? std::string::npos : code.find("<label"))
                    << code;
                if (c.naming) {
                    EXPECT_NE(code.find(c.naming), std::string::npos) << code;
                    // Named by its text after it, the control is not described by it as well.
                    EXPECT_EQ(code.find("aria-describedby=\"mq-f-after\""),
                              std::string(c.naming).find("after") != std::string::npos ? std::string::npos
                                                                                       : code.find("aria-describedby"))
                        << code;
                } else {
                    EXPECT_EQ(code.find("aria-label"), std::string::npos) << code;
                }
            }
        }
    }

    // Groups and the boxes of a list are named the same way.
    doc.fields.Clear();
    auto& radio = AddField<RadioField>(doc, "r");
    radio.options = "a#b";
    radio.labelAfter = "Bitte eine";
    auto& list = AddField<CheckBoxListField>(doc, "l");
    list.labelAfter = "never shown";
    auto member = std::make_unique<CheckBoxListItem>();
    member->name = "b";
    list.ItemList.push_back(std::move(member));
    for (int design : {0, 1}) {
        SCOPED_TRACE(design);
        const std::string radios = Code(radio, design);
        EXPECT_NE(radios.find("role=\"radiogroup\" aria-labelledby=\"mq-r-after\">"), std::string::npos) << radios;
        const std::string boxes = Code(list, design);
        EXPECT_NE(boxes.find("role=\"group\" aria-label=\"l\">"), std::string::npos) << boxes;
        EXPECT_NE(boxes.find("id=\"mq-b\" aria-label=\"b\">"), std::string::npos) << boxes;
        EXPECT_EQ(boxes.find("<label for=\"mq-b\""), std::string::npos) << boxes;
    }
}

// What a single-line field asks for becomes its input's type and its
// autocomplete token; an e-mail check without a purpose asks for an e-mail
// address. A calendar, a password and a page without the setting stay as they were.
TEST_F(AccessibleMarkup, APurposeBecomesTheInputsTypeAndAutocompleteToken) {
    auto& field = AddField<SingleLineField>(doc, "f");
    field.label = "F";
    const struct {
        InputPurpose purpose;
        int requiredType;
        const char* type;
        const char* token;  // nullptr: no autocomplete attribute
    } cases[] = {
        {InputPurpose::None, 0, "text", nullptr},
        {InputPurpose::None, 2, "text", nullptr},
        {InputPurpose::None, 1, "email", "email"},
        {InputPurpose::Email, 0, "email", "email"},
        {InputPurpose::Telephone, 0, "tel", "tel"},
        {InputPurpose::Telephone, 1, "tel", "tel"},  // the purpose the user chose wins
        {InputPurpose::Name, 0, "text", "name"},
        {InputPurpose::GivenName, 0, "text", "given-name"},
        {InputPurpose::FamilyName, 0, "text", "family-name"},
        {InputPurpose::Organisation, 0, "text", "organization"},
        {InputPurpose::StreetAddress, 0, "text", "street-address"},
        {InputPurpose::PostalCode, 0, "text", "postal-code"},
        {InputPurpose::City, 0, "text", "address-level2"},
        {InputPurpose::Country, 0, "text", "country-name"},
    };
    for (int design : {0, 1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(PurposeInfo(c.purpose).token) + "/" + std::to_string(c.requiredType) + " in design " +
                         std::to_string(design));
            field.purpose = c.purpose;
            field.requiredType = c.requiredType;
            doc.accessiblePage = true;
            std::string code = Code(field, design);
            EXPECT_NE(code.find(std::string("<input type=\"") + c.type + "\" name=\"f\""), std::string::npos) << code;
            if (c.token) {
                EXPECT_EQ(Count(code, std::string(" autocomplete=\"") + c.token + "\">"), 1u) << code;
            } else {
                EXPECT_EQ(code.find("autocomplete"), std::string::npos) << code;
            }
            doc.accessiblePage = false;
            code = Code(field, design);
            EXPECT_NE(code.find("<input type=\"text\" name=\"f\""), std::string::npos) << code;
            EXPECT_EQ(code.find("autocomplete"), std::string::npos) << code;
        }
    }
    doc.accessiblePage = true;
    auto& date = AddField<CalendarField>(doc, "d");
    date.requiredType = 1;
    for (int design : {0, 1}) {
        const std::string code = Code(date, design);
        EXPECT_NE(code.find("<input type=\"text\" name=\"d\""), std::string::npos) << code;
        EXPECT_EQ(code.find("autocomplete"), std::string::npos) << code;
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
            EXPECT_EQ(page.find("function mqRefuse(") != std::string::npos, on);
        }
    }
    EXPECT_TRUE(reporter.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(BothDesigns, AccessibleFrame, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Standard" : "Bootstrap"; });

// ---------------------------------------------------------------- the head, the fonts

// HTML wants the encoding within the first 1024 bytes: with the setting on,
// the template's long comment moves behind it; off, the page stays as it was.
TEST_P(AccessibleFrame, TheEncodingComesFirstInTheHead) {
    const AppFolders platform(MQ_RESOURCE_DIR "/", MQ_RESOURCE_DIR "/");
    RecordingReporter reporter;
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        Document doc;
        doc.accessiblePage = on;
        doc.extra.encoding = "windows-1252";
        ExportContext ctx(doc, platform, LanguageTable::LoadFile(MQ_RESOURCE_DIR "/lang.ini"), "English", 77, reporter);
        ctx.fixedFormId = "1";
        const std::string page = ExportFactory::GenerateHTML(PageDesign::ForExport(GetParam()), ctx);
        const size_t charset = page.find("<meta charset=\"windows-1252\">");
        ASSERT_NE(charset, std::string::npos);
        EXPECT_EQ(charset < 1024, on) << charset;
        // The comment is kept, behind the encoding; the rest of the head follows it as before.
        const size_t comment = page.find("<!--\r\n  Mailquill page template");
        ASSERT_NE(comment, std::string::npos);
        EXPECT_EQ(comment > charset, on);
        if (on) {
            EXPECT_EQ(page.rfind("<!DOCTYPE html>\r\n<html lang=\"en\">\r\n<head>\r\n<meta charset=\"windows-1252\">\r\n<!--", 0),
                      0u)
                << page.substr(0, 200);
            EXPECT_NE(page.find("-->\r\n<meta name=\"viewport\""), std::string::npos);
        } else {
            EXPECT_EQ(page.find("-->\r\n<html>\r\n<head>\r\n<meta charset"), page.find("-->\r\n"));
        }
    }
}

TEST(AccessibleHead, APageOfAnotherShapeKeepsItsOrder) {
    const std::string good = "<!DOCTYPE html>\r\n<!-- note -->\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>";
    EXPECT_EQ(accessible::CharsetFirst(good),
              "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<!-- note -->\r\n<title>");
    const std::string others[] = {
        "<!doctype html>\r\n<!-- note -->\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n",  // another doctype
        "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n",                   // no comment
        "<!DOCTYPE html>\r\n<!-- note -->\r\n<p>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n",  // more than it
        "<!DOCTYPE html>\r\n<!-- note -->\r\n<html>\r\n<head>\r\n<title>x</title>\r\n<meta charset=\"utf-8\">\r\n",
        "<!DOCTYPE html>\r\n<!-- note -->\r\n<html>\r\n<head>\r\n<title>x</title>\r\n",            // no encoding
        "<!DOCTYPE html>\r\n<!-- note -->\r\n<html>\r\n<meta charset=\"utf-8\">\r\n<head>\r\n",     // not in the head
        "<!DOCTYPE html>\r\n<!-- never closed\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n",
        "<!DOCTYPE html>\r\n<!-- note -->\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">",           // no line end
        "",
    };
    for (const std::string& page : others) EXPECT_EQ(accessible::CharsetFirst(page), page) << page;
}

TEST(AccessibleFonts, EveryListEndsInAGenericFamily) {
    const struct {
        const char* list;
        const char* written;
    } cases[] = {
        {"Verdana,Arial,Geneva", "Verdana,Arial,Geneva,sans-serif"},
        {"Comic Sans MS,Sans Serif,Geneva", "Comic Sans MS,Sans Serif,Geneva,sans-serif"},  // a family's name
        {"Georgia, Palatino", "Georgia, Palatino,serif"},
        {"Book Antiqua,Arial", "Book Antiqua,Arial,serif"},  // the first family of a known kind decides
        {"Geneva,Times", "Geneva,Times,serif"},
        {"Times,Courier New", "Times,Courier New,serif"},  // family by family, not the kinds in turn
        {"Helvetica Sans,Consolas", "Helvetica Sans,Consolas,sans-serif"},
        {"Courier New", "Courier New,monospace"},
        {"'Courier New'", "'Courier New',monospace"},
        {"Arial, \"sans-serif\"", "Arial, \"sans-serif\",sans-serif"},  // in quotes, a font's name
        {"Fantasy Land", "Fantasy Land,sans-serif"},
        {"Times New Roman,Serif", "Times New Roman,Serif"},  // generic names know no case
        {"Arial, SANS-SERIF ", "Arial, SANS-SERIF "},
        {"'Segoe UI', system-ui", "'Segoe UI', system-ui"},
        {"\"Menlo\", ui-monospace", "\"Menlo\", ui-monospace"},
        {"cursive", "cursive"},
        {"", ""},
        {"  ", "  "},
    };
    for (const auto& c : cases) EXPECT_EQ(accessible::WithGenericFamily(c.list), c.written) << c.list;
}

// ---------------------------------------------------------------- the style rules

// The rules a page for every visitor adds: the focus ring in the text colour,
// no motion on request, the Standard look mended, the Bootstrap fields'
// border; what depends on a setting or a date field only with it.
TEST(AccessibleStyle, TheRulesFollowTheDocument) {
    Document doc;
    doc.textColor = "123456";
    doc.bootstrapTextColor = "654321";
    doc.buttonBackground = "0A0B0C";
    doc.formFontSize = "11";
    doc.fieldFontSize = "14";
    doc.fieldFontUnit = "px";
    doc.standardButtons = false;
    doc.standardFields = false;
    std::string standard = accessible::StandardStyleRules(doc);
    std::string bootstrap = accessible::BootstrapStyleRules(doc);
    for (const std::string* css : {&standard, &bootstrap}) {
        EXPECT_NE(css->find("outline: 2px solid currentColor; outline-color: #"), std::string::npos) << *css;
        EXPECT_NE(css->find("@media (prefers-reduced-motion: reduce) {\r\n  *, *::before, *::after { transition: none !important;"),
                  std::string::npos);
        EXPECT_EQ(css->find("mqcal"), std::string::npos) << "no date field, no calendar rules";
    }
    EXPECT_NE(standard.find("table.mq-form .field:focus { outline: 2px solid currentColor; outline-color: #123456;"),
              std::string::npos);
    EXPECT_NE(bootstrap.find(".mq-form .btn:active:focus { outline: 2px solid currentColor; outline-color: #654321;"),
              std::string::npos);
    EXPECT_NE(bootstrap.find(".mq-form .form-control, .mq-form .form-control:focus { border-color: #767676; }"),
              std::string::npos);
    EXPECT_NE(standard.find("input[type=\"reset\"].button { background-color: transparent; color: inherit; "
                            "border-color: #0A0B0C; box-shadow: inset 0 0 0 1px #0A0B0C; }"),
              std::string::npos);
    EXPECT_NE(standard.find("table.mq-form td, table.mq-form td.mq-closing { font-size: 16px; font-size: max(16px, 11pt); }"),
              std::string::npos);
    EXPECT_NE(standard.find("table.mq-form textarea { font-size: 16px; font-size: max(16px, 14px); }"),
              std::string::npos);

    // Buttons and fields in the browser's own look: no reset frame, the fields' 16 pixels alone.
    doc.standardButtons = true;
    doc.standardFields = true;
    AddField<CalendarField>(doc, "when");
    standard = accessible::StandardStyleRules(doc);
    bootstrap = accessible::BootstrapStyleRules(doc);
    EXPECT_EQ(standard.find("type=\"reset\""), std::string::npos);
    EXPECT_NE(standard.find("table.mq-form textarea { font-size: 16px; }"), std::string::npos) << standard;
    EXPECT_NE(standard.find("table.mq-form .mqcal-wrap > input { min-width: 0; }"), std::string::npos);
    EXPECT_NE(bootstrap.find(".mq-date .mqcal-trigger {"), std::string::npos);
}

// ---------------------------------------------------------------- the calendar and the markup the checkers read

class AccessiblePage : public ::testing::TestWithParam<int> {
protected:
    std::string Page() {
        ExportContext ctx(doc, platform, LanguageTable::LoadFile(MQ_RESOURCE_DIR "/lang.ini"), "English", 77, reporter);
        ctx.fixedFormId = "1";
        return ExportFactory::GenerateHTML(PageDesign::ForExport(GetParam()), ctx);
    }
    Document doc;
    const AppFolders platform{MQ_RESOURCE_DIR "/", MQ_RESOURCE_DIR "/"};
    RecordingReporter reporter;
};

// ---------------------------------------------------------------- the page's check and captcha

class AccessibleCheck : public ::testing::TestWithParam<int> {
protected:
    // The whole page of `doc` in `language`, from the program's own resources.
    std::string Page(const char* language = "English") {
        ExportContext ctx(doc, platform, LanguageTable::LoadFile(MQ_RESOURCE_DIR "/lang.ini"), language, 77, reporter);
        ctx.fixedFormId = "4711";
        return ExportFactory::GenerateHTML(PageDesign::ForExport(GetParam()), ctx);
    }

    Document doc;
    const AppFolders platform{MQ_RESOURCE_DIR "/", MQ_RESOURCE_DIR "/"};
    RecordingReporter reporter;
};

// A Bootstrap page for every visitor has the Standard design's calendar in an
// input group of Bootstrap's, one call for each date field, no picture asked
// of the form mailer, and neither jQuery nor the date picker; the calendar's
// focus rings come with it in both designs. Without the setting, the date picker.
TEST_P(AccessiblePage, TheCalendarWorksByKeyboardAndSpeaksInBothDesigns) {
    const bool bootstrap = GetParam() == 1;
    doc.formMailer = "https://example.com/mail/formmail.php";
    auto& from = AddField<CalendarField>(doc, "from");
    from.StartYear = 2020;
    from.EndYear = 2025;
    auto& until = AddField<CalendarField>(doc, "until");
    until.StartYear = 2026;
    until.EndYear = 2030;
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        doc.accessiblePage = on;
        const std::string page = Page();
        EXPECT_EQ(page.find("function DynCal(") != std::string::npos, on || !bootstrap);
        EXPECT_EQ(page.find("DynCal.prototype.keyInPopup") != std::string::npos, on);
        EXPECT_EQ(page.find(".mqcal-popup .mqcal-day:focus { outline: 2px solid #") != std::string::npos, on);
        EXPECT_EQ(page.find("DynCal.formMailerFolder = \"https://example.com/mail/\";") != std::string::npos, !bootstrap);
        if (!bootstrap) continue;
        EXPECT_EQ(page.find("DynCal.formMailerFolder = \"\";") != std::string::npos, on) << "the drawn icon stays";
        EXPECT_EQ(page.find("mqCalendarInGroup(\"from\", 2020, 2025);\r\nmqCalendarInGroup(\"until\", 2026, 2030);\r\n") !=
                      std::string::npos,
                  on);
        EXPECT_EQ(page.find("mqDatePicker(\"from\"") != std::string::npos, !on);
        EXPECT_EQ(page.find(".ui-datepicker.ui-widget {") != std::string::npos, !on);
        EXPECT_EQ(page.find("jquery-ui.min.js") != std::string::npos, !on);
        EXPECT_EQ(page.find("jquery.min.js") != std::string::npos, !on);
    }
}

// HTML allows no empty or other maximum length than a whole number, and no
// value on a file input: a page for every visitor writes neither.
TEST_P(AccessiblePage, NoAttributeTheNuCheckerRefuses) {
    if (GetParam() == 1) GTEST_SKIP() << "the Bootstrap fields write neither";
    AddField<SingleLineField>(doc, "plain");
    auto& limited = AddField<SingleLineField>(doc, "limited");
    limited.maxLength = "40";
    auto& odd = AddField<PasswordField>(doc, "odd");
    odd.maxLength = "4O";
    AddField<CalendarField>(doc, "when");
    AddField<FileUploadField>(doc, "file");
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        doc.accessiblePage = on;
        const std::string page = Page();
        EXPECT_EQ(page.find("name=\"plain\" value=\"\" size=\"\" maxlength=\"\"") != std::string::npos, !on);
        EXPECT_NE(page.find("name=\"limited\" value=\"\" size=\"\" maxlength=\"40\""), std::string::npos);
        EXPECT_EQ(page.find("maxlength=\"4O\"") != std::string::npos, !on);
        EXPECT_EQ(page.find("name=\"when\" value=\"\" size=\"\" maxlength=\"\"") != std::string::npos, !on);
        EXPECT_EQ(page.find("type=\"file\" name=\"file\" value=\"\"") != std::string::npos, !on);
        EXPECT_EQ(page.find("type=\"file\" name=\"file\" size=") != std::string::npos, on);
    }
}

INSTANTIATE_TEST_SUITE_P(BothDesigns, AccessiblePage, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Standard" : "Bootstrap"; });

// The check collects every refusal and ends by showing them; the summary
// waits hidden above the first field, titled in the page's language; the
// captcha's code is checked like any required field, unless the browser's
// work stands in for it. Nothing of this without the setting.
TEST_P(AccessibleCheck, EveryRefusalAtOnceInASummaryAboveTheFields) {
    auto& name = AddField<SingleLineField>(doc, "name");
    name.label = "Name";
    name.required = true;
    auto& mail = AddField<SingleLineField>(doc, "mail");
    mail.label = "E-Mail";
    mail.required = true;
    mail.requiredType = 1;
    doc.formMailer = "https://example.org/mq/formmail.php";
    for (const bool captcha : {false, true}) {
        SCOPED_TRACE(captcha ? "captcha" : "no captcha");
        doc.captcha = captcha;
        doc.accessiblePage = true;
        const std::string page = Page();
        EXPECT_EQ(page.find("alert("), std::string::npos);
        const size_t start = page.find("function chkFormular()\r\n{\r\nmqCheckStart();\r\n");
        const size_t first = page.find("mqRefuse(\"name\"", start);
        const size_t second = page.find("mqRefuse(\"mail\"", first);
        const size_t code = page.find("mqCheckCaptcha(\"Please type the security code from the picture.\");\r\n", second);
        const size_t end = page.find(" return mqCheckEnd(); }\r\n", second);
        ASSERT_NE(start, std::string::npos);
        EXPECT_LT(first, second);
        EXPECT_LT(second, end);
        EXPECT_EQ(code != std::string::npos && code < end, captcha);
        EXPECT_NE(page.find("function mqShowRefusals("), std::string::npos) << "the helpers come with the check";

        const size_t summary = page.find("id=\"mq-errors-row\" hidden>");
        ASSERT_NE(summary, std::string::npos);
        EXPECT_LT(summary, page.find("id=\"mq-name\""));
        EXPECT_NE(page.find("<h2 id=\"mq-errors-title\">Please check these entries</h2>", summary), std::string::npos);
        EXPECT_NE(page.find("aria-labelledby=\"mq-errors-title\" tabindex=\"-1\""), std::string::npos);
        EXPECT_NE(page.find("p.mq-error {"), std::string::npos) << "the messages' style";

        // The captcha block offers the browser's work, which asks the form mailer for its challenge.
        EXPECT_EQ(page.find("<input type=\"hidden\" name=\"mq_work\" id=\"mq_work\" value=\"\">") != std::string::npos, captcha);
        EXPECT_EQ(page.find("<p id=\"mq_captcha_status\" class=\"mq-captcha-status\" role=\"status\"></p>") !=
                      std::string::npos,
                  captcha);
        EXPECT_EQ(page.find("var CHALLENGE = \"https://example.org/mq/formmail.php?action=challenge&id=4711\";") !=
                      std::string::npos,
                  captcha);
        EXPECT_EQ(page.find("done: \"Spam protection: your browser has done the check. You need not type a code.\"") !=
                      std::string::npos,
                  captcha);
        EXPECT_EQ(page.find("{#"), std::string::npos) << "every text filled in";

        doc.accessiblePage = false;
        const std::string plain = Page();
        for (const char* part : {"mqRefuse", "mq-errors", "mq_work", "action=challenge", "mqCheckCaptcha", "autocomplete=\"email\""})
            EXPECT_EQ(plain.find(part), std::string::npos) << part;
        EXPECT_NE(plain.find(" return(true); }"), std::string::npos);
    }
    EXPECT_TRUE(reporter.messages.empty());
}

// Every text the page shows comes from its language: the summary's title, the
// list's message and the captcha's texts differ from one language to the next.
TEST_P(AccessibleCheck, ThePagesTextsComeFromItsLanguage) {
    doc.accessiblePage = true;
    doc.captcha = true;
    auto& list = AddField<DropDownField>(doc, "choice");
    list.label = "Thema";
    list.options = "a#b";
    list.required = true;
    const struct {
        const char* language;
        const char* title;
        const char* choice;
    } languages[] = {
        {"Deutsch", ">Bitte pr\xC3\xBC" "fen Sie diese Angaben</h2>", "\"Bitte w\xC3\xA4hlen Sie etwas im Feld Thema aus!\""},
        {"English", ">Please check these entries</h2>", "\"Please choose an entry in the field Thema.\""},
        {"Fran\xC3\xA7" "ais", ">Veuillez v\xC3\xA9rifier ces informations</h2>", "\"Veuillez choisir une entr\xC3\xA9" "e dans le champ Thema !\""},
        {"Italiano", ">Si prega di controllare questi dati</h2>", "\"Si prega di scegliere una voce nel campo Thema!\""},
    };
    for (const auto& l : languages) {
        SCOPED_TRACE(l.language);
        const std::string page = Page(l.language);
        EXPECT_NE(page.find(l.title), std::string::npos);
        EXPECT_NE(page.find(l.choice), std::string::npos);
        EXPECT_EQ(page.find("\"error\""), std::string::npos) << "a missing text reads as \"error\"";
        EXPECT_EQ(page.find(">error<"), std::string::npos) << "a missing text reads as \"error\"";
    }
}

// The form mailer's address goes into the captcha script's string whole, even
// with a quote in it.
TEST_P(AccessibleCheck, TheChallengeAddressStaysInsideItsString) {
    doc.accessiblePage = true;
    doc.captcha = true;
    doc.formMailer = "https://example.org/a\"b/formmail.php";
    const std::string page = Page();
    EXPECT_NE(page.find("var CHALLENGE = \"https://example.org/a\\\"b/formmail.php?action=challenge&id=4711\";"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(BothDesigns, AccessibleCheck, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Standard" : "Bootstrap"; });

// Texts go into a script's string whole: quotes and backslashes escaped,
// line breaks as escapes, and nothing that could end the script element.
TEST(AccessibleScriptString, EscapesWhatWouldEndTheStringOrTheScript) {
    const struct {
        std::string text;
        const char* literal;
    } cases[] = {
        {"", "\"\""},
        {"plain \xC3\xA4 text", "\"plain \xC3\xA4 text\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\\b", "\"a\\\\b\""},
        {"one\r\ntwo", "\"one\\r\\ntwo\""},
        {"</script><!--", "\"\\x3C/script>\\x3C!--\""},
        {"it's", "\"it's\""},
    };
    for (const auto& c : cases) EXPECT_EQ(accessible::ScriptString(c.text), c.literal) << c.text;
}

// A caption shows text when anything is left without its tags, blanks and
// no-break spaces (as an entity or as the UTF-8 character).
TEST(AccessibleShowsText, OnlyTagsBlanksAndNoBreakSpacesShowNothing) {
    const struct {
        const char* html;
        bool shows;
    } cases[] = {
        {"", false},
        {" \t\r\n", false},
        {"<br><b></b>", false},
        {"&nbsp;&#160;\xC2\xA0", false},
        {"a", true},
        {"<b>*</b>", true},
        {"\xC2\xA9", true},  // the copyright sign shares the no-break space's first byte
        {"\xC2\xA0x", true},
        {"&amp;", true},
    };
    for (const auto& c : cases) EXPECT_EQ(accessible::ShowsText(c.html), c.shows) << c.html;
}

// The export warns of every field that shows no caption, by name; a checkbox
// whose text stands beside it and text between fields have nothing to warn
// of, and a page without the setting neither.
TEST(AccessibleCaptionWarnings, NameEveryFieldWithoutAVisibleCaption) {
    Document doc;
    doc.accessiblePage = true;
    EXPECT_TRUE(accessible::CaptionWarnings(doc).empty());
    AddField<SingleLineField>(doc, "named").label = "Name";
    AddField<SingleLineField>(doc, "bare");
    AddField<MultiLineField>(doc, "spaces").label = " &nbsp; <br>";
    AddField<TextBlockField>(doc, "text");
    AddField<CheckBoxField>(doc, "consent").labelAfter = "I agree";
    AddField<CheckBoxField>(doc, "emptybox");
    auto& list = AddField<CheckBoxListField>(doc, "topics");
    list.label = "Topics";
    for (const char* name : {"withlabel", "nolabel"}) {
        auto box = std::make_unique<CheckBoxListItem>();
        box->name = name;
        if (std::string(name) == "withlabel") box->label = "A";
        list.ItemList.push_back(std::move(box));
    }
    const std::vector<ReceiverNote> notes = accessible::CaptionWarnings(doc);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].key, "txtFieldNoCaption");
    EXPECT_EQ(notes[0].arg, "bare, spaces, emptybox, nolabel");
    EXPECT_NE(notes[0].text.find("bare, spaces, emptybox, nolabel"), std::string::npos);
    doc.accessiblePage = false;
    EXPECT_TRUE(accessible::CaptionWarnings(doc).empty());
}

}  // namespace accessible_page_test
