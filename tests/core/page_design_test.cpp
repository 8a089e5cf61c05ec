// SPDX-License-Identifier: GPL-3.0-or-later
// The two page designs as objects: which form type gives which design, what
// each names (its template, the document's own template, its libraries), the
// steps and the generators it makes, and how an export finds its design.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <typeinfo>

#include "export/bootstrap_export.h"
#include "export/bootstrap_generators.h"
#include "export/export_context.h"
#include "export/export_factory.h"
#include "export/field_export.h"
#include "export/page_design.h"
#include "export/standard_export.h"
#include "export/standard_generators.h"
#include "model/document.h"
#include "model/errors.h"
#include "model/reporter.h"
#include "settings/app_folders.h"
#include "settings/language.h"
#include "test_paths.h"
#include "test_support.h"

namespace page_design_test {

using namespace mq;

namespace {

// Designs are compared by address throughout, so each of these is a single shared object.
const PageDesign* const kBothDesigns[] = {&PageDesign::Standard(), &PageDesign::Bootstrap()};

class PageDesignTest : public ::testing::Test {
protected:
    ExportContext Context() const {
        // The context refers to the fixture's doc: tests change doc after Context() and the
        // context sees the change. The value 77 is passed as given.
        return ExportContext(doc, platform, LanguageTable::LoadFile(MQ_FIXTURE_DIR "/export/lang.ini"), "Deutsch",
                             77, reporter);
    }

    Document doc;
    mqtest::TempDir dir;
    // Both program folders are the temp folder, so template files written into dir are where the
    // export reads the program's templates.
    AppFolders platform{dir.Folder(), dir.Folder()};
    // The reporter is mutable so that the const Context() can hand it over for writing.
    mutable RecordingReporter reporter;
};

}  // namespace

TEST(PageDesign, EachFormTypeGivesItsDesignAnyOtherNone) {
    const struct {
        int formType;
        const PageDesign* design;
    } cases[] = {
        {0, &PageDesign::Standard()}, {1, &PageDesign::Bootstrap()}, {2, nullptr},
        {-1, nullptr},                {100, nullptr},
    };
    for (const auto& c : cases) {
        // ForFormType returns nullptr for 2, -1 and 100, while ForExport throws for them; a known
        // type round-trips through FormType().
        EXPECT_EQ(PageDesign::ForFormType(c.formType), c.design) << c.formType;
        if (c.design) {
            EXPECT_EQ(&PageDesign::ForExport(c.formType), c.design) << c.formType;
            EXPECT_EQ(c.design->FormType(), c.formType);
            continue;
        }
        // An unknown form type stops an export with the message the user has always seen.
        try {
            // Only ConversionError is caught, so any other exception, or a returned design, fails
            // the test.
            PageDesign::ForExport(c.formType);
            ADD_FAILURE() << c.formType << " gave a design";
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), "The form type (ComboFormType) is " + std::to_string(c.formType) +
                                                 "; it must be 0 (Standard) or 1 (Bootstrap).");
            // The error keeps the class name "EConvertError" alongside its message.
            EXPECT_STREQ(e.ClassName(), "EConvertError");
        }
    }
}

TEST(PageDesign, EachDesignNamesItsTemplateItsLibrariesAndItsWidth) {
    const struct {
        const PageDesign& design;
        const char* name;
        const char* templateFile;
        // The pointer to member picks which ExtraSettings string is this design's own template.
        std::string ExtraSettings::*ownTemplate;
        bool loadsLibraries;
        const char* tableWidth;
    } cases[] = {
        {PageDesign::Standard(), "Standard", "template.htm", &ExtraSettings::standardTemplate, false, "500px"},
        {PageDesign::Bootstrap(), "Bootstrap", "template_bootstrap.htm", &ExtraSettings::bootstrapTemplate, true,
         "80%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.design.Name(), c.name);
        EXPECT_STREQ(c.design.TemplateFile(), c.templateFile);
        EXPECT_EQ(c.design.LoadsLibraries(), c.loadsLibraries);
        EXPECT_STREQ(c.design.TableWidth(), c.tableWidth);
        // The document's own template of this design, never the other's.
        Document doc;
        doc.extra.standardTemplate = "own standard";
        doc.extra.bootstrapTemplate = "own bootstrap";
        // Comparing addresses shows OwnTemplate returns a reference to the document's field, not a
        // copy, and both fields are set so that picking the other's would be caught.
        EXPECT_EQ(&c.design.OwnTemplate(doc), &(doc.extra.*c.ownTemplate));
        // Emptying the field through the member pointer leaves OwnTemplate returning the empty
        // string.
        doc.extra.*c.ownTemplate = "";
        EXPECT_EQ(c.design.OwnTemplate(doc), "");
    }
}

// Every kind with a generator in both designs gets the generator class of the design asked.
TEST_F(PageDesignTest, EachDesignMakesItsOwnGeneratorForEveryKind) {
    const ExportContext ctx = Context();
    // One single-line field serves every kind, so the generator class depends only on the kind and
    // the design.
    SingleLineField field;
    field.name = "f";
    const struct {
        int kind;
        const std::type_info& standard;
        const std::type_info& bootstrap;
    } cases[] = {
        {fkSingleLine, typeid(StandardSingleLine), typeid(BootstrapSingleLine)},
        {fkPassword, typeid(StandardPassword), typeid(BootstrapPassword)},
        {fkDropDown, typeid(StandardDropdown), typeid(BootstrapDropdown)},
        {fkCheckBox, typeid(StandardCheckbox), typeid(BootstrapCheckbox)},
        {fkRadio, typeid(StandardRadio), typeid(BootstrapRadio)},
        {fkMultiLine, typeid(StandardMultiLine), typeid(BootstrapMultiLine)},
        {fkTextBlock, typeid(StandardTexts), typeid(BootstrapText)},
        {fkCalendar, typeid(StandardCalendar), typeid(BootstrapCalendar)},
        {fkFileUpload, typeid(StandardFileUpload), typeid(BootstrapFileUpload)},
        {fkCheckBoxList, typeid(StandardCheckboxList), typeid(BootstrapCheckboxList)},
    };
    for (const auto& c : cases) {
        for (const PageDesign* design : kBothDesigns) {
            const auto generator = design->MakeGenerator(c.kind, field, ctx);
            ASSERT_NE(generator, nullptr) << c.kind << " in " << design->Name();
            // typeid of the referenced object gives its dynamic class; typeid of the unique_ptr
            // would not.
            const FieldGenerator& made = *generator;
            EXPECT_EQ(typeid(made), design == &PageDesign::Standard() ? c.standard : c.bootstrap)
                << c.kind << " in " << design->Name();
        }
    }
    // A box of a list is written by its list; numbers beside the kinds have no generator.
    for (const int kind : {int{fkCheckBoxListItem}, -1, 11})
        for (const PageDesign* design : kBothDesigns)
            EXPECT_EQ(design->MakeGenerator(kind, field, ctx), nullptr) << kind << " in " << design->Name();
}

TEST_F(PageDesignTest, EachDesignMakesItsStepsOnItsTemplate) {
    // Binary mode writes bare LF, so the CR LF expected below comes from the template reader, not
    // from the file.
    std::ofstream(dir.Path("template.htm"), std::ios::binary) << "standard template\n";
    std::ofstream(dir.Path("template_bootstrap.htm"), std::ios::binary) << "bootstrap template\n";
    const ExportContext ctx = Context();
    const PageDesign& standard = PageDesign::Standard();
    const PageDesign& bootstrap = PageDesign::Bootstrap();

    // Each design makes its own CodeExport subclass, checked through the dynamic type.
    const auto standardSteps = standard.MakeExport(ctx);
    const auto bootstrapSteps = bootstrap.MakeExport(ctx);
    ASSERT_NE(standardSteps, nullptr);
    ASSERT_NE(bootstrapSteps, nullptr);
    const CodeExport& madeStandard = *standardSteps;
    const CodeExport& madeBootstrap = *bootstrapSteps;
    EXPECT_EQ(typeid(madeStandard), typeid(StandardExport));
    EXPECT_EQ(typeid(madeBootstrap), typeid(BootstrapExport));

    // The program's template of the design (read with CR LF line ends), until the document holds its own for it.
    EXPECT_EQ(ExportFactory::GenerateHTML(standard, ctx), "standard template\r\n");
    EXPECT_EQ(ExportFactory::GenerateHTML(bootstrap, ctx), "bootstrap template\r\n");
    // Only the Bootstrap design picks up its own template; Standard keeps reading the program's
    // file until its own field is set.
    doc.extra.bootstrapTemplate = "own bootstrap";
    EXPECT_EQ(ExportFactory::GenerateHTML(standard, ctx), "standard template\r\n");
    EXPECT_EQ(ExportFactory::GenerateHTML(bootstrap, ctx), "own bootstrap");
    doc.extra.standardTemplate = "own standard";
    EXPECT_EQ(ExportFactory::GenerateHTML(standard, ctx), "own standard");
    // Reading both templates reported nothing.
    EXPECT_TRUE(reporter.messages.empty());
}

// The context's design is the document's at every call, unless the export chose one.
TEST_F(PageDesignTest, AnExportFindsItsDesignInItsContext) {
    // The context is not const because designOverride is set later.
    ExportContext ctx = Context();
    const struct {
        int formType;
        const PageDesign* design;
    } cases[] = {{0, &PageDesign::Standard()}, {1, &PageDesign::Bootstrap()}, {2, nullptr}};
    for (const auto& c : cases) {
        doc.formType = c.formType;
        // Design() follows doc.formType at the time of the call, and gives nullptr for the unknown
        // type 2.
        EXPECT_EQ(ctx.Design(), c.design) << c.formType;
    }
    for (const PageDesign* chosen : kBothDesigns) {
        // An override wins for every form type, including 2, which has no design of its own.
        ctx.designOverride = chosen;
        for (const int formType : {0, 1, 2}) {
            doc.formType = formType;
            EXPECT_EQ(ctx.Design(), chosen) << formType;
        }
    }
}

// A form type without a design has no generators: its fields write nothing.
TEST_F(PageDesignTest, AFieldOfAnUnknownFormTypeWritesNothing) {
    const ExportContext ctx = Context();
    SingleLineField field;
    field.name = "firma";
    // The required, cookie and character-count settings give each generator function something to
    // write when the form type is known.
    field.required = true;
    field.cookie = true;
    MultiLineField text;
    text.name = "nachricht";
    text.maxLength = "100";
    text.showCharCount = true;
    for (const int formType : {0, 2}) {
        SCOPED_TRACE(formType);
        doc.formType = formType;
        const bool known = formType == 0;
        // Each function writes something for form type 0 and nothing for 2.
        EXPECT_EQ(GenCode(field, ctx, false).empty(), !known);
        EXPECT_EQ(GenScript(field, ctx).empty(), !known);
        EXPECT_EQ(GenSetCookieValues(field, ctx).empty(), !known);
        EXPECT_EQ(GenSetCookie(field, ctx).empty(), !known);
        EXPECT_EQ(GenScriptLength(text, ctx).empty(), !known);
    }
}

}  // namespace page_design_test
