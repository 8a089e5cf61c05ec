// SPDX-License-Identifier: GPL-3.0-or-later
// The Bootstrap page on small templates held by the document and the pipeline
// fixture folder, whose Bootstrap resources make every replacement visible.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "export/bootstrap_export.h"
#include "export/code_export.h"
#include "export/export_factory.h"
#include "export/field_export.h"
#include "export/text_replace.h"
#include "model/errors.h"
#include "test_paths.h"
#include "test_support.h"

namespace bootstrap_export_test {

using namespace mq;

namespace {

// Renders Bootstrap pages through ExportFactory::GenerateHTML and checks what each template
// placeholder becomes. BootstrapPageTest owns one Document, a temporary folder and a reporter.
// Context builds an ExportContext over them with the pipeline fixture's language table, and Page
// stores a template in the document before rendering it. Fill wraps a single placeholder in
// brackets, so an empty replacement reads "[]" and a placeholder that no step handled stays
// visible between them. Each test sets document properties first and renders afterwards, since a
// new context is built at every call.
class BootstrapPageTest : public ::testing::Test {
protected:
    // formType 1 is the form type under which field export writes the Bootstrap markup of each
    // field.
    BootstrapPageTest() {
        doc.formType = 1;
        doc.extra.encoding = "utf-8";
    }
    // The language "Deutsch" and key 77 are passed as they stand; the fixed form id is what the
    // captcha image address ends with (id=7654321).
    ExportContext Context() {
        ExportContext ctx(doc, platform, LanguageTable::LoadFile(MQ_FIXTURE_DIR "/pipeline/lang.ini"), "Deutsch", 77,
                          reporter);
        ctx.fixedFormId = "7654321";
        return ctx;
    }
    std::string Page(const std::string& templateText) {
        doc.extra.bootstrapTemplate = templateText;
        const ExportContext ctx = Context();
        return ExportFactory::GenerateHTML(PageDesign::Bootstrap(), ctx);
    }
    std::string Fill(const std::string& placeholder) { return Page("[" + placeholder + "]"); }
    // The document's field list takes the field over and hands back a reference to the stored one.
    // A calendar field is what makes the page add calendar styles and scripts, and what makes it
    // need the calendar resources.
    CalendarField& AddCalendar(const std::string& name, int start, int end) {
        auto cal = std::make_unique<CalendarField>();
        cal->name = name;
        cal->StartYear = start;
        cal->EndYear = end;
        return static_cast<CalendarField&>(doc.fields.Add(std::move(cal)));
    }

    Document doc;
    mqtest::TempDir tmp;
    // Resources are read from the first folder, here the pipeline fixture; passing two temporary
    // folders makes the template lookup fail.
    AppFolders platform{MQ_FIXTURE_DIR "/pipeline/", tmp.Folder()};
    RecordingReporter reporter;
};

}  // namespace

TEST_F(BootstrapPageTest, WidthFieldSizeAndButtons) {
    doc.tableWidth = "500px";
    // A nonempty width becomes a style attribute with a leading blank; an empty one leaves
    // nothing, not even the placeholder.
    EXPECT_EQ(Fill("<!-- WIDTH -->"), "[ style=\"width:500px\"]");
    doc.tableWidth = "";
    EXPECT_EQ(Fill("<!-- WIDTH -->"), "[]");

    // Field size 0 adds nothing, 1 and 2 add the small and large group classes, and 3 leaves the
    // placeholder untouched, because no step is listed for it then.
    const struct { int index; const char* expected; } sizes[] = {
        {0, "[]"}, {1, "[ form-group-sm]"}, {2, "[ form-group-lg]"}, {3, "[<!-- FORMFIELDSIZE -->]"},
    };
    for (const auto& s : sizes) {
        doc.bootstrapFieldSize = s.index;
        EXPECT_EQ(Fill("<!-- FORMFIELDSIZE -->"), s.expected) << s.index;
    }

    doc.sendButtonText = "Senden";
    doc.resetButtonText = "Leeren";
    doc.printButtonText = "Drucken";
    doc.resetButton = true;
    doc.printButton = false;
    // The send text goes in bare. The reset button is written only while resetButton is set and
    // the print button only while printButton is set; otherwise the placeholder stays.
    EXPECT_EQ(Page("<!-- SENDBUTTON -->|<!-- RESETBUTTON -->|<!-- PRINTBUTTON -->"),
              "Senden|<button type=\"reset\" class=\"btn btn-danger\">Leeren</button>\r\n|<!-- PRINTBUTTON -->");
    doc.resetButton = false;
    doc.printButton = true;
    EXPECT_EQ(Page("<!-- RESETBUTTON -->|<!-- PRINTBUTTON -->"),
              "<!-- RESETBUTTON -->|<button class=\"btn btn-print\" type=\"button\" "
              "onClick=\"javascript:window.print()\">Drucken</button>\r\n");
}

TEST_F(BootstrapPageTest, ButtonStyleSheetForButtonsOutOfTheStandardLook) {
    doc.bootstrapPrintButtonHoverBackground = "P1";
    doc.bootstrapPrintButtonHoverText = "P2";
    doc.bootstrapPrintButtonBackground = "P3";
    doc.bootstrapPrintButtonText = "P4";
    doc.bootstrapSendButtonHoverBackground = "S1";
    doc.bootstrapSendButtonHoverText = "S2";
    doc.bootstrapSendButtonBackground = "S3";
    doc.bootstrapSendButtonText = "S4";
    doc.bootstrapResetButtonHoverBackground = "R1";
    doc.bootstrapResetButtonHoverText = "R2";
    doc.bootstrapResetButtonBackground = "R3";
    doc.bootstrapResetButtonText = "R4";
    // Builds the hover rule and the plain rule of one button. The prefix letter plus 1 to 4 stands
    // for hover background, hover text, background and text, matching the colors set above. The
    // first rule indents its background line with three blanks; every other line is indented with
    // a TAB.
    auto pair = [](const std::string& hover, const std::string& cls, const std::string& c) {
        return hover + "\r\n   background: #" + c + "1;\r\n\tcolor: #" + c + "2;\r\n\tborder-color: transparent;\r\n}\r\n" +
               cls + "\r\n\tbackground: #" + c + "3;\r\n\tcolor: #" + c + "4;\r\n\tborder-color: transparent;\r\n}\r\n";
    };
    const std::string print = pair(".btn-print:hover, .btn:focus, .btn:active, .btn.active {", ".btn-print {", "P");
    const std::string send = pair(".btn-success:hover, .btn-success:focus, .btn-success:active, .btn-success.active {",
                                  ".btn-success {", "S");
    const std::string reset = pair(".btn-danger:hover, .btn-danger:focus, .btn-danger:active, .btn-danger.active {",
                                   ".btn-danger {", "R");
    // A rule pair is written for each button whose Colors flag is false; with all three true the
    // sheet is empty.
    const struct { bool print, send, reset; std::string expected; } cases[] = {
        {true, true, true, ""},
        {false, true, true, print},
        {true, false, true, send},
        {true, true, false, reset},
        {true, false, false, send + reset},
        {false, false, false, print + send + reset},  // print first, then send, then reset
    };
    for (const auto& c : cases) {
        doc.bootstrapPrintButtonColors = c.print;
        doc.bootstrapSendButtonColors = c.send;
        doc.bootstrapResetButtonColors = c.reset;
        EXPECT_EQ(Fill("<!-- BUTTONSTYLESHEET -->"), "[" + c.expected + "]") << c.print << c.send << c.reset;
    }
}

TEST_F(BootstrapPageTest, GridWidthsNeverSubstituteTheirOwnOutput) {
    // The title repeats a grid class, so the test also proves that the width step reaches text
    // that earlier steps inserted.
    const std::string tmpl = "<div class=\"col-md-2\"></div><div class=\"col-md-10 col-md-offset-2\"></div><!-- FORMTITLE -->";
    doc.formTitle = "col-md-2";  // user text is rewritten like the template's
    // For a label width N, the label column becomes col-md-N and the field column col-md-(12-N)
    // with offset N. With "10" the classes 2 and 10 swap, which only comes out right if text this
    // step has already written is not rewritten again.
    const struct { const char* left; std::string expected; } cases[] = {
        {"2", "<div class=\"col-md-2\"></div><div class=\"col-md-10 col-md-offset-2\"></div>col-md-2"},
        {"4", "<div class=\"col-md-4\"></div><div class=\"col-md-8 col-md-offset-4\"></div>col-md-4"},
        {"10", "<div class=\"col-md-10\"></div><div class=\"col-md-2 col-md-offset-10\"></div>col-md-10"},
        // the widths a 12-column grid can show reach from 1 to 11
        {"1", "<div class=\"col-md-1\"></div><div class=\"col-md-11 col-md-offset-1\"></div>col-md-1"},
        {"11", "<div class=\"col-md-11\"></div><div class=\"col-md-1 col-md-offset-11\"></div>col-md-11"},
    };
    for (const auto& c : cases) {
        doc.bootstrapLabelColumns = c.left;
        EXPECT_EQ(Page(tmpl), c.expected) << c.left;
    }
    // Text that is not a whole number stops the export with ConversionError.
    for (const char* bad : {"x", "2.5", ""}) {
        doc.bootstrapLabelColumns = bad;
        EXPECT_THROW(Page(tmpl), ConversionError) << bad;
    }
    // Whole numbers outside the grid stop the export with the setting and its range named,
    // before any arithmetic on them (the lowest ones used to overflow).
    for (const char* outside : {"0", "12", "13", "-5", "-2147483637", "-2147483648", "2147483647"}) {
        doc.bootstrapLabelColumns = outside;
        // try and catch are used instead of EXPECT_THROW so that the message can be searched;
        // reaching ADD_FAILURE means the value was accepted.
        try {
            Page(tmpl);
            ADD_FAILURE() << outside << " was accepted";
        } catch (const ConversionError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("Bootstrap_SpinBoxLeftColumn"), std::string::npos) << message;
            EXPECT_NE(message.find("from 1 to 11"), std::string::npos) << message;
            EXPECT_NE(message.find(outside), std::string::npos) << message;
        }
    }
}

// The design's own steps follow the shared ones (whose order the Standard
// page's test fixes); the grid widths come last, over the whole page.
TEST_F(BootstrapPageTest, TheDesignsStepsFollowTheSharedOnesInThisOrder) {
    // Lists the step placeholders that come after "<!-- TABLEROLE -->", the last shared step, so
    // that only the design's own steps are compared.
    auto ownSteps = [this] {
        const ExportContext ctx = Context();
        BootstrapExport exporter(ctx);
        const PageSteps steps = exporter.Steps();
        auto own = std::find_if(steps.begin(), steps.end(),
                                [](const PageStep& s) { return s.from == "<!-- TABLEROLE -->"; });
        std::vector<std::string> names;
        if (own == steps.end()) return names;  // and the comparison fails
        for (++own; own != steps.end(); ++own) names.push_back(own->from);
        return names;
    };
    // With a default document, field size 0 keeps its step and the reset button is listed, while
    // no print, captcha or grid step appears.
    EXPECT_EQ(ownSteps(), (std::vector<std::string>{"<!-- WIDTH -->", "<!-- FORMFIELDSIZE -->", "<!-- SENDBUTTON -->",
                                                    "<!-- RESETBUTTON -->", "<!-- BUTTONSTYLESHEET -->", "<!-- FIELDS -->",
                                                    "<!-- JSCRIPT -->", "<!-- FORMMAIL -->",
                                                    "<!-- BootstrapFormFieldBackground -->"}));

    // Field size 3 drops its step, and turning reset off and print on swaps the button steps.
    // Captcha inserts its step after the script, and label columns "3" add a grid step at the very
    // end, named with its width.
    doc.bootstrapFieldSize = 3;
    doc.resetButton = false;
    doc.printButton = true;
    doc.captcha = true;
    doc.bootstrapLabelColumns = "3";
    EXPECT_EQ(ownSteps(), (std::vector<std::string>{"<!-- WIDTH -->", "<!-- SENDBUTTON -->", "<!-- PRINTBUTTON -->",
                                                    "<!-- BUTTONSTYLESHEET -->", "<!-- FIELDS -->", "<!-- JSCRIPT -->",
                                                    "<!-- CAPTCHA -->", "<!-- FORMMAIL -->",
                                                    "<!-- BootstrapFormFieldBackground -->", "grid widths 3"}));
}

TEST_F(BootstrapPageTest, StyleSheetAndCalendarStyles) {
    doc.bootstrapBackgroundColor = "FFFFFF";
    doc.bootstrapTextColor = "111111";
    doc.bootstrapFormFont = "Arial";
    doc.bootstrapFormFontSize = "12";
    doc.bootstrapHeaderColor = "222222";
    doc.bootstrapHeaderFont = "Verdana";
    doc.bootstrapHeaderFontSize = "18";
    // The body, paragraph and label rules take the text color and the form font, and the heading
    // rule takes its own color and font; sizes are written in pt.
    const std::string css =
        "body { background-color:#FFFFFF; color:#111111; font-family: Arial; font-size: 12pt; }\r\n"
        "h1 { color:#222222; font-family:Verdana; font-size:18pt; }\r\n"
        "p,li { color:#111111; font-family:Arial; font-size:12pt; }\r\n"
        ".control-label { color:#111111; font-family:Arial; font-size:12pt; }\r\n";
    EXPECT_EQ(Fill("<!-- CSS -->"), "[" + css + "]");
    AddCalendar("d", 2020, 2021);
    // Only a calendar field adds the datepicker rule. The empty members of the style leave no
    // trace in it, and its font, color and border come out as "9pt Tahoma", "#010101" and "2px
    // dashed #060606".
    doc.extra.calendarStyle = {"Tahoma", "9", "010101", "", "", "", "", "2", "dashed", "060606", 0};
    EXPECT_EQ(Fill("<!-- CSS -->"),
              "[" + css + ".ui-datepicker { font:9pt Tahoma; color:#010101; border:2px dashed #060606; }\r\n]");
}

TEST_F(BootstrapPageTest, OneCalendarScriptPerCalendarFieldWithTheTextsAndDateFormat) {
    // Without calendar fields the placeholder stays.
    EXPECT_EQ(Fill("<!-- JSCAL -->"), "[<!-- JSCAL -->]");
    AddCalendar("from", 2020, 2025);
    AddCalendar("until", 2026, 2030);
    doc.extra.calendarStyle.dateFormat = 4;
    // One script is written per calendar field, in the order the fields were added, each followed
    // by an empty line. Each carries the language table's month and day texts and the date format
    // of index 4.
    EXPECT_EQ(Fill("<!-- JSCAL -->"),
              "[cal {Januar|Dezember|Mo|Sonntag|Zur\xC3\xBC" "ck|Okt|yy-mm-dd} field from 2020-2025\r\n\r\n"
              "cal {Januar|Dezember|Mo|Sonntag|Zur\xC3\xBC" "ck|Okt|yy-mm-dd} field until 2026-2030\r\n\r\n]");
    const struct { int index; const char* format; } formats[] = {
        {0, "dd.mm.yy"}, {1, "dd-mm-yy"}, {2, "mm/dd/yy"}, {3, "dd/mm/yy"}, {4, "yy-mm-dd"}, {7, "dd.mm.yy"},
    };
    // Indices 0 to 4 each pick their own format; 7 gets the same format as 0.
    for (const auto& f : formats) EXPECT_STREQ(BootstrapExport::DateFormat(f.index), f.format);
}

TEST_F(BootstrapPageTest, TextsHoldingLaterPlaceholdersAreFilledByTheLaterSteps) {
    doc.closingText = "<!-- FORMMAIL --> col-md-2";
    doc.formMailer = "https://example.com/m.php";
    doc.sendButtonText = "<!-- BootstrapFormFieldBackground -->";
    doc.bootstrapFieldBackground = "F0F0F0";
    doc.bootstrapLabelColumns = "4";
    // The closing text brings a FORMMAIL placeholder and a grid class, and the send text brings
    // the field background placeholder. All of them are filled because their steps run after the
    // steps that inserted them; col-md-2 becomes col-md-4 through the grid step.
    EXPECT_EQ(Page("<!-- TEXTENDE -->|<!-- SENDBUTTON -->|<!-- FORMMAIL -->"),
              "https://example.com/m.php col-md-4|F0F0F0|https://example.com/m.php");
}

TEST_F(BootstrapPageTest, CaptchaFormMailerAndFieldBackground) {
    doc.captcha = true;
    doc.captchaLabel = "Code";
    doc.formMailer = "https://example.com/cgi/formmail.php";
    doc.bootstrapFieldBackground = "F0F0F0";
    // The captcha image asks the mailer for action=captcha with the fixed form id, with the
    // ampersand written as &amp;. The link points to the mailer address cut after its last slash.
    EXPECT_EQ(Page("<!-- CAPTCHA -->|<!-- FORMMAIL -->|#<!-- BootstrapFormFieldBackground -->"),
              "<div class=\"form-group\"><label>Code</label>"
              "<img src=\"https://example.com/cgi/formmail.php?action=captcha&amp;id=7654321\">"
              "<a href=\"https://example.com/cgi/\">x</a></div>\r\n"
              "|https://example.com/cgi/formmail.php|#F0F0F0");
    doc.captcha = false;
    // Without captcha the placeholder is left as it is.
    EXPECT_EQ(Fill("<!-- CAPTCHA -->"), "[<!-- CAPTCHA -->]");
}

TEST_F(BootstrapPageTest, CheckFunctionFrameWithoutFields) {
    // With no fields, the field list is empty and the check function only returns true.
    EXPECT_EQ(Page("<!-- FIELDS -->|<!-- JSCRIPT -->"),
              "|<script type=\"text/javascript\">\r\n<!--\r\nfunction chkFormular()\r\n{\r\n return(true); }\r\n"
              "//-->\r\n</script>\r\n");
}

TEST_F(BootstrapPageTest, TheDocumentsOwnTemplateOrTheFileAndMissingResources) {
    doc.extra.standardTemplate = "the Standard template is not used";
    doc.extra.bootstrapTemplate.clear();
    const ExportContext ctx = Context();
    // An empty template in the document makes the export read template_bootstrap.htm from the
    // first folder; the Standard template is not used for this design.
    EXPECT_EQ(ExportFactory::GenerateHTML(PageDesign::Bootstrap(), ctx), "<div class=\"col-md-2\"></div>\r\n");

    AppFolders empty(tmp.Folder(), tmp.Folder());
    // Both folders are the empty temporary one and the language table is empty, so no resource
    // file can be found.
    ExportContext broken(doc, empty, LanguageTable(), "Deutsch", 77, reporter);
    try {
        ExportFactory::GenerateHTML(PageDesign::Bootstrap(), broken);
        ADD_FAILURE() << "exported without a template";
    } catch (const FileAccessError& e) {
        EXPECT_NE(std::string(e.what()).find("template_bootstrap.htm"), std::string::npos) << e.what();
    }
    // A template in the document avoids reading the file, but the calendar field still needs its
    // resource, which is missing too.
    doc.extra.bootstrapTemplate = "x";
    AddCalendar("d", 2020, 2021);
    EXPECT_THROW(ExportFactory::GenerateHTML(PageDesign::Bootstrap(), broken), FileAccessError);  // cal/cal_bootstrap.css
}

}  // namespace bootstrap_export_test
