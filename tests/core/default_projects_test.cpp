// SPDX-License-Identifier: GPL-3.0-or-later
// The default projects a new document starts from: one per interface language, each a complete contact form.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "export/colour.h"
#include "export/export_factory.h"
#include "export/export_context.h"
#include "model/reporter.h"
#include "model/text_keys.h"
#include "persistence/file_io.h"
#include "persistence/project_file.h"
#include "settings/app_folders.h"
#include "settings/language.h"
#include "test_paths.h"
#include "test_support.h"

namespace default_projects_test {

using namespace mq;

namespace {

// Each default project is one test parameter. file is the resource to load, and it also yields the
// test's name. names lists the six field names expected in order.
struct DefaultProject {
    const char* file;
    const char* language;  // the lang.ini section whose texts it must match
    std::vector<std::string> names;
};

// The fifth entry repeats the German names because its file must equal the German one byte for
// byte.
const std::vector<DefaultProject> kProjects = {
    {"default_de.qvf", "Deutsch", {"name", "email", "telefon", "betreff", "nachricht", "datenschutz"}},
    {"default_en.qvf", "English", {"name", "email", "phone", "subject", "message", "consent"}},
    {"default_fr.qvf", "Fran\xC3\xA7" "ais", {"nom", "email", "telephone", "sujet", "message", "consentement"}},
    {"default_it.qvf", "Italiano", {"nome", "email", "telefono", "oggetto", "messaggio", "consenso"}},
    {"default_Deutsch.qvf", "Deutsch", {"name", "email", "telefon", "betreff", "nachricht", "datenschutz"}},
};

// gtest calls this to print a parameter, so a failure shows the file name instead of the struct's
// raw bytes.
void PrintTo(const DefaultProject& project, std::ostream* out) { *out << project.file; }

std::string ResourcePath(const std::string& name) { return std::string(MQ_RESOURCE_DIR) + "/" + name; }

// The text table is reloaded on each call. The tests compare what the loaded document holds with
// what the table says for the project's language.
LanguageTable Texts() { return LanguageTable::LoadFile(ResourcePath("lang.ini")); }

// Loads as the designer does for a new document.
void LoadDefault(Document& doc, const DefaultProject& project) {
    // The lambdas below capture texts by reference. texts and context both end when this function
    // returns, after ProjectFile::Read has used them.
    const LanguageTable texts = Texts();
    LoadContext context;
    context.captchaErrorMessageDefault = [&] { return texts.Text(project.language, KeyText(TextKey::CaptchaMessage)); };
    // The link given here differs from the one expected below. If Read used this fallback instead
    // of the file's own value, the formMailer check would fail.
    context.firstFormMailerLink = [] { return std::string("https://fallback.example/formmail.php"); };
    ProjectFile::Read(doc, ResourcePath(project.file), context);
}

class DefaultProjectTest : public ::testing::TestWithParam<DefaultProject> {};

TEST_P(DefaultProjectTest, IsAContactFormWithTheExpectedFieldsAndSettings) {
    const DefaultProject& project = GetParam();
    Document doc;
    ASSERT_NO_THROW(LoadDefault(doc, project));

    // This is an ASSERT because the loop below indexes six fields and six names. With fewer fields
    // it would read past the end.
    ASSERT_EQ(doc.fields.Count(), 6);
    // kinds and required run parallel to names, in the same field order.
    const std::vector<FieldKind> kinds = {fkSingleLine, fkSingleLine, fkSingleLine, fkSingleLine, fkMultiLine, fkCheckBox};
    const std::vector<bool> required = {true, true, false, false, true, true};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(project.names[i]);
        const FormField& field = doc.fields[i];
        EXPECT_EQ(field.name, project.names[i]);
        EXPECT_EQ(field.Kind(), kinds[i]);
        EXPECT_EQ(field.required, required[i]);
        EXPECT_FALSE(field.label.empty());
        // A required field has to carry an error message to show when the visitor leaves it empty.
        if (field.required) {
            EXPECT_FALSE(field.errorMessage.empty());
        }
    }
    EXPECT_EQ(static_cast<const SingleLineField&>(doc.fields[0]).requiredType, 0);
    EXPECT_EQ(static_cast<const SingleLineField&>(doc.fields[1]).requiredType, 1);  // checked as an e-mail address
    // The browser may fill in the name, the address and the telephone number; the subject is the visitor's own.
    const std::vector<InputPurpose> purposes = {InputPurpose::Name, InputPurpose::Email, InputPurpose::Telephone,
                                                InputPurpose::None};
    // Only the first four fields are single-line. The casts rely on the kinds checked above.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<const SingleLineField&>(doc.fields[i]).purpose, purposes[static_cast<size_t>(i)])
            << project.names[static_cast<size_t>(i)];

    const auto& message = static_cast<const MultiLineField&>(doc.fields[4]);
    EXPECT_TRUE(message.showCharCount);
    EXPECT_EQ(message.maxLength, "2000");
    EXPECT_FALSE(message.height.empty());
    EXPECT_FALSE(message.width.empty());
    // The counter says what the multi-line dialog proposes in that language.
    EXPECT_EQ(message.charCountText, Texts().Text(project.language, "txtMultiline0"));

    const auto& consent = static_cast<const CheckBoxField&>(doc.fields[5]);
    EXPECT_FALSE(consent.labelAfter.empty());
    EXPECT_FALSE(consent.defaultValue.empty());

    EXPECT_EQ(doc.recipient, "info@example.com");
    // rfind with position 0 matches only at the start, so this checks the address is a prefix.
    EXPECT_EQ(doc.thanksPage.rfind("https://www.example.com/", 0), 0u) << doc.thanksPage;
    EXPECT_EQ(doc.formMailer, "https://www.example.com/cgi-bin/formmail.php");
    EXPECT_EQ(doc.extra.encoding, "utf-8");
    // Type 0 is the design that ExportsWithTheStandardDesign exports.
    EXPECT_EQ(doc.formType, 0);
    // A new document's page is fit to publish: for every visitor, with its libraries beside it.
    EXPECT_TRUE(doc.accessiblePage);
    EXPECT_TRUE(doc.localLibraries);
    EXPECT_EQ(doc.extra.errorMessages.captchaErrorMessage,
              Texts().Text(project.language, KeyText(TextKey::CaptchaMessage)));
    for (const std::string* text : {&doc.formTitle, &doc.introduction, &doc.sendButtonText,
                                    &doc.resetButtonText, &doc.printButtonText, &doc.pageTitle, &doc.subject,
                                    &doc.captchaLabel}) {
        EXPECT_FALSE(text->empty());
    }
    // Readable colours: every colour of both designs and the calendar is set.
    for (const std::string* colour :
         {&doc.backgroundColor, &doc.headerColor, &doc.textColor, &doc.tableColor, &doc.buttonBackground,
          &doc.buttonColor, &doc.fieldBackground, &doc.fieldBorderColor, &doc.fieldTextColor,
          &doc.bootstrapSendButtonBackground, &doc.extra.calendarStyle.dayBackground,
          &doc.extra.calendarStyle.headerBackground}) {
        // ContrastRatio accepts only six-digit colours. A colour of any other length has no ratio,
        // and value_or(0) then makes the contrast checks below fail too.
        EXPECT_EQ(colour->size(), 6u) << *colour;
    }
    // The fields' edge stands out from the table at 3:1, as a control's must; the text reads at 4.5:1.
    EXPECT_GE(ContrastRatio(doc.fieldBorderColor, doc.tableColor).value_or(0), kNonTextContrast);
    EXPECT_GE(ContrastRatio(doc.textColor, doc.tableColor).value_or(0), kReadableContrast);
    EXPECT_GE(ContrastRatio(doc.bootstrapTextColor, doc.bootstrapBackgroundColor).value_or(0), kReadableContrast);
}

// The committed file is what the program itself writes: every element present, in order.
TEST_P(DefaultProjectTest, IsStoredInTheProgramsOwnForm) {
    Document doc;
    LoadDefault(doc, GetParam());
    // Loading a file and writing it back must reproduce the file exactly. A change to the writer's
    // element order or to its defaults therefore needs the resource files written anew.
    EXPECT_EQ(ProjectFile::WriteToString(doc), ReadWholeFile(ResourcePath(GetParam().file)));
}

// The page of one design, exported from the built resources as the designer would.
std::string Export(const DefaultProject& project, int formType, Document& doc) {
    // The built program folder supplies lang.ini and the design files. User data goes to a
    // temporary folder.
    const std::string appFolder = MQ_BIN_DIR;
    LoadDefault(doc, project);
    mqtest::TempDir data;
    const AppFolders platform(appFolder, data.path);
    RecordingReporter reporter;
    ExportContext context(doc, platform, LanguageTable::LoadFile(appFolder + "/lang.ini"), project.language, 77,
                          reporter);
    context.fixedFormId = "1234567";
    std::string page = ExportFactory::GenerateHTML(PageDesign::ForExport(formType), context);
    // An export of a default project must not report any message.
    EXPECT_TRUE(reporter.messages.empty());
    // doc is filled as a side effect, so the caller can check the page against the loaded texts.
    return page;
}

// Each field's name must appear in double quotes, as an attribute value does, and its label must
// appear too. The "<!-- FIELDS -->" marker must be gone, showing the field list was put in its
// place.
void ExpectCompletePage(const std::string& page, const Document& doc) {
    EXPECT_NE(page.find(doc.formTitle), std::string::npos);
    EXPECT_NE(page.find(doc.sendButtonText), std::string::npos);
    EXPECT_NE(page.find(doc.formMailer), std::string::npos);
    for (const auto& field : doc.fields) {
        EXPECT_NE(page.find("\"" + field->name + "\""), std::string::npos) << field->name;
        EXPECT_NE(page.find(field->label), std::string::npos) << field->label;
    }
    EXPECT_EQ(page.find("<!-- FIELDS -->"), std::string::npos);
}

TEST_P(DefaultProjectTest, ExportsWithTheStandardDesign) {
    Document doc;
    std::string page;
    // The page is assigned inside ASSERT_NO_THROW, so an exception fails this test instead of
    // ending the run.
    ASSERT_NO_THROW(page = Export(GetParam(), 0, doc));
    ExpectCompletePage(page, doc);
}

TEST_P(DefaultProjectTest, ExportsWithTheBootstrapDesign) {
    Document doc;
    std::string page;
    ASSERT_NO_THROW(page = Export(GetParam(), 1, doc));
    ExpectCompletePage(page, doc);
}

INSTANTIATE_TEST_SUITE_P(Resources, DefaultProjectTest, ::testing::ValuesIn(kProjects),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             // The prefix "default_" is 8 characters and ".qvf" is 4, so both are
                             // cut off. For example, "default_Deutsch.qvf" has 19 characters, and
                             // substr(8, 7) gives "Deutsch".
                             return name.substr(8, name.size() - 12);  // "default_de.qvf" -> "de"
                         });

TEST(DefaultProjects, GermanFallbackIsTheGermanProject) {
    EXPECT_EQ(ReadWholeFile(ResourcePath("default_Deutsch.qvf")), ReadWholeFile(ResourcePath("default_de.qvf")));
}

// Each language's form speaks its own language: no text a visitor reads is shared between two of them.
TEST(DefaultProjects, TheTextsDifferBetweenLanguages) {
    // Each set gathers one text across the languages, so its size counts the distinct versions.
    std::set<std::string> titles, sendButtons, resetButtons, introductions, subjects, messageLabels, consentTexts,
        phoneLabels;
    // Only the first four projects are loaded. default_Deutsch.qvf is the German file again and
    // would add nothing.
    for (int i = 0; i < 4; ++i) {
        Document doc;
        LoadDefault(doc, kProjects[i]);
        titles.insert(doc.formTitle);
        sendButtons.insert(doc.sendButtonText);
        resetButtons.insert(doc.resetButtonText);
        introductions.insert(doc.introduction);
        subjects.insert(doc.subject);
        // fields[1] is the e-mail field, so this set holds that field's error message.
        messageLabels.insert(doc.fields[1].errorMessage);
        phoneLabels.insert(doc.fields[2].label);
        consentTexts.insert(doc.fields[5].labelAfter);
    }
    for (const auto* texts : {&titles, &sendButtons, &resetButtons, &introductions, &subjects, &messageLabels,
                              &consentTexts, &phoneLabels}) {
        // A size of 4 means no two languages share the text. The first entry is printed to show
        // which set failed.
        EXPECT_EQ(texts->size(), 4u) << *texts->begin();
    }
}

}  // namespace

}  // namespace default_projects_test
