// SPDX-License-Identifier: GPL-3.0-or-later
// The shared page pipeline and the Standard page, on small templates held by
// the document and a fixture program folder whose resource files make every
// replacement visible.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "export/code_export.h"
#include "export/export_factory.h"
#include "export/field_export.h"
#include "export/html_tools.h"
#include "export/standard_export.h"
#include "model/errors.h"
#include "persistence/base64.h"
#include "persistence/file_io.h"
#include "test_paths.h"
#include "test_support.h"

namespace code_export_test {

using namespace mq;

namespace {

// The key every context here is built with; Unscramble and the expected values made with
// HtmlTools::CryptString use it too, so an expectation matches the page only while all three share
// this one value.
constexpr unsigned char kKey = 77;

// Reverses a scrambled value by Base64-decoding it and then XOR-ing with kKey; the scrambling test
// uses it to show that a CryptString result maps back to the plain address.
std::string Unscramble(const std::string& text) { return CryptXOR(Base64Decode(text), kKey); }

// Holds one Document, a temporary folder and a reporter; every helper builds a fresh ExportContext
// over these members, so whatever a test changes in doc between calls shows in the next page.
class PipelineTest : public ::testing::Test {
protected:
    // Gives ENCODING a defined value in every test unless a test sets its own.
    PipelineTest() { doc.extra.encoding = "utf-8"; }

    // Reads the language table from the pipeline fixture's lang.ini, with German as the default
    // language. The pinned form id makes FORMID and the captcha addresses comparable as literal
    // text; only EveryExportDrawsAFreshFormId clears it.
    ExportContext Context(const char* language = "Deutsch") {
        ExportContext ctx(doc, platform, LanguageTable::LoadFile(MQ_FIXTURE_DIR "/pipeline/lang.ini"), language, kKey,
                          reporter);
        ctx.fixedFormId = "1234567";
        return ctx;
    }
    // The Standard page for a template held by the document.
    std::string Page(const std::string& templateText) {
        // The template goes into the document before the context is made, so each call renders the
        // document as it stands at that moment.
        doc.extra.standardTemplate = templateText;
        const ExportContext ctx = Context();
        return ExportFactory::GenerateHTML(PageDesign::Standard(), ctx);
    }
    // What one placeholder becomes, alone in a template.
    std::string Fill(const std::string& placeholder) { return Page("[" + placeholder + "]"); }

    // Appends a field of type T with a label derived from its name and returns it as T. Callers
    // can then set type-specific members such as ItemList on the field the document now holds.
    template <class T>
    T& Add(const std::string& name, bool required = false) {
        auto field = std::make_unique<T>();
        field->name = name;
        field->label = "Label " + name;
        field->required = required;
        return static_cast<T&>(doc.fields.Add(std::move(field)));
    }

    Document doc;
    mqtest::TempDir tmp;
    // Resources are read from the pipeline fixture folder; the second folder is the per-test
    // temporary directory.
    AppFolders platform{MQ_FIXTURE_DIR "/pipeline/", tmp.Folder()};
    RecordingReporter reporter;
};

}  // namespace

// Booleans come out as -1 for true and 0 for false, and mailFormat 1 gives "plain". With no
// alignment set, AUSRICHTUNG gives center, and ERRORPAGES is empty while no error page is set.
// Texts are inserted without escaping.
TEST_F(PipelineTest, SharedPlaceholdersTakeTheSettingsVerbatim) {
    doc.pageTitle = "Kontakt & <mehr>";
    doc.target = "_blank";
    doc.thanksPage = "https://example.com/danke.html?a=1&b=2";
    doc.subject = "Anfrage \"Web\"";
    doc.extra.copyFields = true;
    doc.extra.ipInformation = false;
    doc.extra.hideEmptyFields = true;
    doc.extra.encoding = "iso-8859-1";
    doc.mailFormat = 1;
    doc.tableWidth = "75 %";
    doc.formTitle = "Formular";
    doc.introduction = "Hallo\r\nWelt";
    doc.closingText = "Ende";
    // Each placeholder is wrapped in brackets by Fill, so an empty result shows as "[]" and a
    // placeholder left untouched is still readable.
    const struct { const char* placeholder; const char* expected; } cases[] = {
        {"<!-- VERSION -->", "[3.2.6]"},
        {"<!-- FORMID -->", "[1234567]"},
        {"<!-- TITLE -->", "[Kontakt & <mehr>]"},
        {"<!--TARGET-->", "[_blank]"},
        {"<!-- TARGET -->", "[<!-- TARGET -->]"},  // only the spelling without blanks
        {"<!-- DANKE -->", "[https://example.com/danke.html?a=1&b=2]"},
        {"<!-- SUBJECT -->", "[Anfrage \"Web\"]"},
        {"<!-- COPYFIELDS -->", "[-1]"},
        {"<!-- IP -->", "[0]"},
        {"<!-- HIDEEMPTYFIELDS -->", "[-1]"},
        {"<!-- ENCODING -->", "[iso-8859-1]"},
        {"<!-- TYPEMAIL -->", "[plain]"},
        {"<!-- RETURNTOSENDER -->", "[<input type=\"hidden\" name=\"ReturnToSender\" value=\"0\">\r\n]"},
        {"<!-- BEITE -->", "[75 %]"},
        {"<!-- AUSRICHTUNG -->", "[center]"},
        {"<!-- FORMTITLE -->", "[Formular]"},
        {"<!-- EINLEITUNGTEXT -->", "[Hallo\r\nWelt]"},
        {"<!-- TEXTENDE -->", "[Ende]"},
        {"<!-- ERRORPAGES -->", "[]"},
        {"<!-- JSCAPTCHAREFRESH -->", "[<!-- JSCAPTCHAREFRESH -->]"},  // captcha off
        {"<!-- JSCAL -->", "[<!-- JSCAL -->]"},                        // no calendar field
        {"<!-- JSCRIPT2 -->", "[]"},
        {"<!-- SETCOOKIEVALUES -->", "[]"},
        {"<!-- SETCOOKIES -->", "[]"},
        {"<!-- unknown -->", "[<!-- unknown -->]"},
    };
    // The streamed placeholder names the failing case in the test output.
    for (const auto& c : cases) EXPECT_EQ(Fill(c.placeholder), c.expected) << c.placeholder;
    // Turning senderCopy on switches the ReturnToSender value from 0 to -1, the same encoding as
    // the other flags.
    doc.senderCopy = true;
    EXPECT_EQ(Fill("<!-- RETURNTOSENDER -->"), "[<input type=\"hidden\" name=\"ReturnToSender\" value=\"-1\">\r\n]");
}

// The page names its form by its project's file name, the label of its rule set in
// the form mailer's config.php; a file name may hold what an attribute must not.
TEST_F(PipelineTest, ThePageNamesItsFormByItsProjectsFileName) {
    // The template stays fixed while a new context is made for each case, because formName lives
    // on the context and not on the document.
    doc.extra.standardTemplate = "<input type=\"hidden\" name=\"settings_form\" value=\"<!-- FORMNAME -->\">";
    // Quotes, ampersand and angle brackets become entities so the name cannot end the attribute;
    // UTF-8 bytes pass through unchanged; an unsaved project gives an empty value.
    const struct { const char* name; const char* value; } cases[] = {
        {"kontakt.qvf", "kontakt.qvf"},
        {"", ""},  // a project not saved yet
        {"\"a\" & <b>.qvf", "&quot;a&quot; &amp; &lt;b&gt;.qvf"},
        {"Anfrage \xC3\xBC.qvf", "Anfrage \xC3\xBC.qvf"},
    };
    for (const auto& c : cases) {
        ExportContext ctx = Context();
        ctx.formName = c.name;
        EXPECT_EQ(ExportFactory::GenerateHTML(PageDesign::Standard(), ctx),
                  std::string("<input type=\"hidden\" name=\"settings_form\" value=\"") + c.value + "\">")
            << c.name;
    }
    // Both built-in templates carry the input.
    for (const char* file : {"template.htm", "template_bootstrap.htm"}) {
        // Reads the shipped templates from the source tree, so this fails as soon as either one
        // loses the input.
        const std::string page = ReadWholeFile(std::string(MQ_SOURCE_DIR "/resources/") + file);
        EXPECT_NE(page.find("<input type=\"hidden\" name=\"settings_form\" value=\"<!-- FORMNAME -->\">"), std::string::npos) << file;
    }
}

// Index 0 gives center, 1 right and 2 left; an index outside 0..2 leaves the placeholder in place.
TEST_F(PipelineTest, AlignmentFollowsTheIndexAndLeavesOthers) {
    const struct { int index; const char* expected; } cases[] = {
        {0, "[center]"}, {1, "[right]"}, {2, "[left]"}, {-1, "[<!-- AUSRICHTUNG -->]"}, {3, "[<!-- AUSRICHTUNG -->]"},
    };
    for (const auto& c : cases) {
        doc.tableAlignment = c.index;
        EXPECT_EQ(Fill("<!-- AUSRICHTUNG -->"), c.expected) << c.index;
    }
}

// CRYPTMAIL reports scrambleAddresses as 0 or 1, and the addresses are scrambled only when it is
// on. The mail text and SETTINGS are always scrambled, and an empty recipient stays empty either
// way.
TEST_F(PipelineTest, ValuesForTheFormMailerAreScrambledWithTheKey) {
    doc.recipient = "a@example.com";
    doc.recipient1 = "";
    doc.recipient2 = "c@example.com";
    doc.mailText = "Zeile 1\r\nZeile 2\nbleibt";
    const std::string tmpl = "<!-- CRYPTMAIL -->|<!-- ADMIN -->|<!-- ADMIN1 -->|<!-- ADMIN2 -->|<!-- EINLEITTEXT -->|<!-- SETTINGS -->";

    doc.scrambleAddresses = false;
    doc.captcha = false;
    std::string page = Page(tmpl);
    // Only CRLF pairs become #br# before scrambling; the lone LF of "Zeile 2\nbleibt" is kept as
    // it is.
    const std::string mailText = HtmlTools::CryptString("Zeile 1#br#Zeile 2\nbleibt", kKey);
    // SETTINGS carries the captcha flag as the scrambled word "false" or "true".
    EXPECT_EQ(page, "0|a@example.com||c@example.com|" + mailText + "|" + HtmlTools::CryptString("false", kKey));

    doc.scrambleAddresses = true;
    doc.captcha = true;
    page = Page(tmpl);
    EXPECT_EQ(page, "1|" + HtmlTools::CryptString("a@example.com", kKey) + "||" +
                        HtmlTools::CryptString("c@example.com", kKey) + "|" + mailText + "|" +
                        HtmlTools::CryptString("true", kKey));
    // Round trip: Base64-decoding and XOR-ing with the same key gives back the plain address.
    EXPECT_EQ(Unscramble(HtmlTools::CryptString("a@example.com", kKey)), "a@example.com");
}

// Each optional part is cut from its BEGIN marker through its END marker when its own condition
// says so. A part that stays keeps its markers. The CRLF outside a removed part survives.
TEST_F(PipelineTest, OptionalPartsAreRemovedByTheirOwnTests) {
    const std::string tmpl =
        "A<!-- FORMTITLE_BEGIN --><h1><!-- FORMTITLE --></h1><!-- FORMTITLE_END -->\r\n"
        "B<!-- EINLEITUNGTEXT_BEGIN --><p><!-- EINLEITUNGTEXT --></p><!-- EINLEITUNGTEXT_END -->C";
    doc.pageTitle = "";
    doc.formTitle = "Heading";
    doc.introduction = "";
    EXPECT_EQ(Page(tmpl), "A\r\nBC");  // the page title decides about the heading part

    // A non-empty page title keeps the heading part even though the form title itself is empty.
    doc.pageTitle = "Title";
    doc.formTitle = "";
    doc.introduction = "Intro";
    EXPECT_EQ(Page(tmpl),
              "A<!-- FORMTITLE_BEGIN --><h1></h1><!-- FORMTITLE_END -->\r\n"
              "B<!-- EINLEITUNGTEXT_BEGIN --><p>Intro</p><!-- EINLEITUNGTEXT_END -->C");
}

// The steps run one after the other: a text put in by an earlier step is
// filled by a later one, and a marker it brings counts for a later removal,
// however the steps are grouped internally.
TEST_F(PipelineTest, TextsHoldingLaterPlaceholdersAreFilledByTheLaterSteps) {
    // Trace: TITLE becomes "T<!-- DANKE -->", which the later DANKE step fills. SUBJECT brings a
    // BEGIN marker; with the template's END marker it forms a part that the empty introduction
    // removes, together with the "|" between them. TEXTENDE then brings FORMMAIL, which is filled
    // last.
    const std::string tmpl =
        "<!-- TITLE -->|<!-- DANKE -->|<!-- SUBJECT -->|<!-- EINLEITUNGTEXT_END -->|<!-- TEXTENDE -->|<!-- FORMMAIL -->";
    doc.pageTitle = "T<!-- DANKE -->";
    doc.thanksPage = "thanks";
    doc.subject = "<!-- EINLEITUNGTEXT_BEGIN -->";
    doc.introduction = "";
    doc.closingText = "<!-- FORMMAIL -->";
    doc.formMailer = "https://example.com/m.php";
    EXPECT_EQ(Page(tmpl), "Tthanks|thanks||https://example.com/m.php|https://example.com/m.php");

    // An empty value whose neighbours form a later placeholder.
    doc.pageTitle = "Title";
    // An empty thanks page joins the two halves into "<!-- SUBJECT -->", which the later SUBJECT
    // step fills. The BEGIN marker it brings has no END marker after it, so no part is removed.
    doc.thanksPage = "";
    EXPECT_EQ(Page("<!-- SUB<!-- DANKE -->JECT -->"), "<!-- EINLEITUNGTEXT_BEGIN -->");
}

namespace {
// Collects each step's from text, so the order can be compared as a list of strings.
std::vector<std::string> StepNames(const PageSteps& steps) {
    std::vector<std::string> names;
    for (const PageStep& step : steps) names.push_back(step.from);
    return names;
}
}  // namespace

// The steps' order decides what a value holding a placeholder or a part
// marker becomes, so the list is fixed: the shared steps, then the design's.
TEST_F(PipelineTest, TheStandardPageRunsItsStepsInThisOrder) {
    // The steps every design shares, in the order they run.
    const std::vector<std::string> shared = {
        "<!-- VERSION -->", "<!-- CSS -->", "<!-- JSCRIPT2 -->", "<!-- SETCOOKIEVALUES -->", "<!-- SETCOOKIES -->",
        "<!-- FORMID -->", "<!-- SETTINGS -->", "<!-- TITLE -->", "<!--TARGET-->", "<!-- DANKE -->",
        "<!-- SUBJECT -->", "<!-- COPYFIELDS -->", "<!-- IP -->", "<!-- HIDEEMPTYFIELDS -->", "<!-- ENCODING -->",
        "<!-- FORMNAME -->", "<!-- CRYPTMAIL -->", "<!-- ADMIN -->", "<!-- ADMIN1 -->", "<!-- ADMIN2 -->", "<!-- EINLEITTEXT -->",
        "<!-- TYPEMAIL -->", "<!-- RETURNTOSENDER -->", "<!-- BEITE -->", "<!-- AUSRICHTUNG -->",
        "<!-- FORMTITLE -->", "<!-- EINLEITUNGTEXT -->", "<!-- TEXTENDE -->", "<!-- ERRORPAGES -->",
        "<!-- HTMLLANG -->", "<!-- MAINSTART -->", "<!-- MAINEND -->", "<!-- TABLEROLE -->"};
    // The Standard design's own steps follow the shared ones.
    std::vector<std::string> expected = shared;
    for (const char* own : {"<!-- SENDBUTTON -->", "<!-- RESETBUTTON -->", "<!-- CLASS -->", "<!-- FIELDS -->",
                            "<!-- JSCRIPT -->", "<!-- FORMMAIL -->"})
        expected.push_back(own);
    {
        // The first exporter is scoped so that it is gone before the document is changed below.
        const ExportContext ctx = Context();
        StandardExport exporter(ctx);
        EXPECT_EQ(StepNames(exporter.Steps()), expected);
    }

    // Every step that depends on the document, each where it belongs.
    doc.pageTitle = "";
    doc.introduction = "";
    doc.tableAlignment = 3;
    doc.resetButton = false;
    doc.printButton = true;
    doc.captcha = true;
    Add<SingleLineField>("admin1");
    Add<CalendarField>("date");
    expected = shared;
    // Inserts the new name directly after the named step, which must already be in expected.
    auto after = [&expected](const std::string& step, const std::string& inserted) {
        expected.insert(std::find(expected.begin(), expected.end(), step) + 1, inserted);
    };
    after("<!-- TITLE -->", "remove FORMTITLE");
    after("<!-- ADMIN2 -->", "remove the recipient inputs that fields supply");
    expected.erase(std::find(expected.begin(), expected.end(), "<!-- AUSRICHTUNG -->"));
    after("<!-- EINLEITUNGTEXT -->", "remove EINLEITUNGTEXT");
    after("<!-- TEXTENDE -->", "<!-- JSCAL -->");
    after("<!-- JSCAL -->", "<!-- JSCAPTCHAREFRESH -->");
    for (const char* own : {"<!-- SENDBUTTON -->", "<!-- PRINTBUTTON -->", "<!-- CLASS -->", "<!-- FIELDS -->",
                            "<!-- JSCRIPT -->", "<!-- CAPTCHA -->", "<!-- FORMMAIL -->"})
        expected.push_back(own);
    const ExportContext ctx = Context();
    StandardExport exporter(ctx);
    const PageSteps steps = exporter.Steps();
    EXPECT_EQ(StepNames(steps), expected);
    // Removal steps are the ones whose name starts with "remove "; only they carry an edit
    // callback, and every other step carries none.
    for (const PageStep& step : steps) EXPECT_EQ(step.edit != nullptr, step.from.rfind("remove ", 0) == 0) << step.from;
}

// Only the first BEGIN and the first END found from the start count, so later pairs stay. A page
// lacking either marker, or with END before BEGIN, is returned unchanged. Marker names are
// case-sensitive.
TEST(RemovePart, CutsFromTheStartMarkerThroughTheEndMarker) {
    const struct { const char* page; const char* expected; } cases[] = {
        {"a<!-- X_BEGIN -->b<!-- X_END -->c", "ac"},
        {"a<!-- X_BEGIN -->b<!-- X_END -->c<!-- X_BEGIN -->d<!-- X_END -->", "ac<!-- X_BEGIN -->d<!-- X_END -->"},
        {"a<!-- X_BEGIN -->b", "a<!-- X_BEGIN -->b"},
        {"a<!-- X_END -->b", "a<!-- X_END -->b"},
        // the end marker is searched from the start too: one before the start keeps the page
        {"<!-- X_END -->a<!-- X_BEGIN -->b<!-- X_END -->", "<!-- X_END -->a<!-- X_BEGIN -->b<!-- X_END -->"},
        {"\r\n<!-- X_BEGIN -->\r\n<!-- X_END -->\r\n", "\r\n\r\n"},
        {"<!-- x_BEGIN -->b<!-- x_END -->", "<!-- x_BEGIN -->b<!-- x_END -->"},
    };
    for (const auto& c : cases) EXPECT_EQ(CodeExport::RemovePart("X", c.page), c.expected) << c.page;
}

// A recipient input is dropped only when a top-level field's name equals its name exactly. A check
// box inside a list and a name that differs only in letter case leave all three inputs.
TEST_F(PipelineTest, FieldsNamedLikeARecipientRemoveThatHiddenInputOnly) {
    const std::string tmpl =
        "<input type=\"hidden\" name=\"admin\" value=\"<!-- ADMIN -->\">|"
        "<input type=\"hidden\" name=\"admin1\" value=\"<!-- ADMIN1 -->\">|"
        "<input type=\"hidden\" name=\"admin2\" value=\"<!-- ADMIN2 -->\">";
    doc.recipient = "a@x";
    doc.recipient1 = "b@x";
    doc.recipient2 = "c@x";
    auto& list = Add<CheckBoxListField>("recipients");
    auto box = std::make_unique<CheckBoxListItem>();
    box->name = "admin";  // a box of a list does not count
    list.ItemList.push_back(std::move(box));
    Add<DropDownField>("Admin");  // nor does another letter case
    EXPECT_EQ(Page(tmpl),
              "<input type=\"hidden\" name=\"admin\" value=\"a@x\">|"
              "<input type=\"hidden\" name=\"admin1\" value=\"b@x\">|"
              "<input type=\"hidden\" name=\"admin2\" value=\"c@x\">");
    // With a field named admin1 that whole input line goes, while the separators around it stay.
    Add<DropDownField>("admin1");
    EXPECT_EQ(Page(tmpl),
              "<input type=\"hidden\" name=\"admin\" value=\"a@x\">||"
              "<input type=\"hidden\" name=\"admin2\" value=\"c@x\">");
}

// Error page addresses are only Base64-encoded, not scrambled. Each non-empty entry gives one
// indented hidden input ending in CRLF. The three members are assigned in the order ip, file,
// captcha, and the inputs follow the same order.
TEST_F(PipelineTest, ErrorPagesAreBase64WithoutTheKey) {
    doc.extra.errorPages.fileErrorPage = "https://example.com/file.htm";
    EXPECT_EQ(Fill("<!-- ERRORPAGES -->"), "[  <input type=\"hidden\" name=\"settings_error_fileerror\" value=\"" +
                                               Base64Encode("https://example.com/file.htm") + "\">\r\n]");
    doc.extra.errorPages = {"ip", "file", "captcha"};
    EXPECT_EQ(Fill("<!-- ERRORPAGES -->"),
              "[  <input type=\"hidden\" name=\"settings_error_iplock\" value=\"aXA=\">\r\n"
              "  <input type=\"hidden\" name=\"settings_error_fileerror\" value=\"ZmlsZQ==\">\r\n"
              "  <input type=\"hidden\" name=\"settings_error_captcha\" value=\"Y2FwdGNoYQ==\">\r\n]");
}

// Both captcha outputs use the form mailer address with the form id. Inside the img attribute the
// & is written as &amp;, while the script keeps a bare &. The reload image is looked up in the
// form mailer's folder.
TEST_F(PipelineTest, CaptchaScriptAndBlock) {
    doc.captcha = true;
    doc.formMailer = "https://example.com/cgi/formmail.php";
    doc.captchaLabel = "Code:";
    EXPECT_EQ(Fill("<!-- JSCAPTCHAREFRESH -->"),
              "[<script>refresh(\"https://example.com/cgi/formmail.php?action=captcha&id=1234567\");</script>\r\n]");
    doc.standardFields = true;
    EXPECT_EQ(Fill("<!-- CAPTCHA -->"),
              "[<tr><td>Code:</td><td><img src=\"https://example.com/cgi/formmail.php?action=captcha&amp;id=1234567\">"
              "<img src=\"https://example.com/cgi/reload.png\"><input name=\"code\"></td></tr>\r\n]");
    // Without standard fields, the code input gets the field style class.
    doc.standardFields = false;
    EXPECT_NE(Fill("<!-- CAPTCHA -->").find("<input name=\"code\" class=\"field\">"), std::string::npos);

    // With the captcha off there is no CAPTCHA step, so the placeholder stays.
    doc.captcha = false;
    EXPECT_EQ(Fill("<!-- CAPTCHA -->"), "[<!-- CAPTCHA -->]");
}

// SENDBUTTON gives only the button text, and CLASS is empty while standard buttons are on. A
// switched-off button's placeholder stays, because its step is absent. The buttons that are made
// always carry class="button".
TEST_F(PipelineTest, ButtonsAndTheirStyleClass) {
    const std::string tmpl = "<!-- SENDBUTTON -->|<!-- CLASS -->|<!-- RESETBUTTON -->|<!-- PRINTBUTTON -->";
    doc.sendButtonText = "Senden";
    doc.resetButtonText = "Leeren";
    doc.printButtonText = "Drucken";
    doc.resetButton = false;
    doc.printButton = true;
    doc.standardButtons = true;
    EXPECT_EQ(Page(tmpl),
              "Senden||<!-- RESETBUTTON -->|<input type=\"button\" name=\"print\" value=\"Drucken\" "
              "onClick=\"javascript:window.print()\" class=\"button\">\r\n");
    doc.resetButton = true;
    doc.printButton = false;
    doc.standardButtons = false;
    EXPECT_EQ(Page(tmpl),
              "Senden|class=\"button\"|<input type=\"reset\" name=\"next\" value=\"Leeren\" class=\"button\">\r\n|"
              "<!-- PRINTBUTTON -->");
}

// With no fields, FIELDS is empty and JSCRIPT is only the chkFormular frame.
TEST_F(PipelineTest, FieldBlockAndCheckFunction) {
    const std::string frameStart = "<script type=\"text/javascript\">\r\n<!--\r\nfunction chkFormular()\r\n{\r\n";
    const std::string frameEnd = " return(true); }\r\n//-->\r\n</script>\r\n";
    EXPECT_EQ(Page("<!-- FIELDS -->|<!-- JSCRIPT -->"), "|" + frameStart + frameEnd);

    auto& required = Add<SingleLineField>("name", true);
    Add<SingleLineField>("phone", false);
    auto& list = Add<CheckBoxListField>("topics", false);
    doc.standardFields = false;
    const ExportContext ctx = Context();
    // Every field's code, in document order, each followed by CRLF.
    const std::string expectedFields = GenCode(required, ctx, true) + "\r\n" + GenCode(doc.fields[1], ctx, true) +
                                       "\r\n" + GenCode(list, ctx, true) + "\r\n";
    // The check function holds the required single-line field and the check box list, but not the
    // optional phone field.
    const std::string expectedChecks = GenScript(required, ctx) + "\r\n" + GenScript(list, ctx) + "\r\n";
    EXPECT_EQ(Page("<!-- FIELDS -->|<!-- JSCRIPT -->"), expectedFields + "|" + frameStart + expectedChecks + frameEnd);
    // Without standard fields, the generated field code carries the field class.
    EXPECT_NE(expectedFields.find("class=\"field\""), std::string::npos);
}

// Colours get a leading # and header and text sizes get pt. Standard buttons and fields add no
// rules of their own.
TEST_F(PipelineTest, StyleSheetFollowsTheStandardDesign) {
    doc.backgroundColor = "FFFFFF";
    doc.headerColor = "000080";
    doc.headerFont = "Verdana";
    doc.headerFontSize = "14";
    doc.textColor = "333333";
    doc.formFont = "Arial";
    doc.formFontSize = "10";
    doc.tableColor = "EEEEEE";
    doc.standardButtons = true;
    doc.standardFields = true;
    const std::string head = "<style type=\"text/css\">\r\n<!--\r\n";
    const std::string common =
        "h1 { color:#000080; font-family:Verdana; font-size:14pt; }\r\n"
        "p,li { color:#333333; font-family:Arial; font-size:10pt; }\r\n"
        "TD   { color:#333333; font-family:Arial; font-size:10pt; }\r\n"
        "td.my { background-color:#EEEEEE}\r\n";
    const std::string tail = "-->\r\n</style>\r\n";
    EXPECT_EQ(Fill("<!-- CSS -->"), "[" + head + "body { background-color:#FFFFFF;  }\r\n" + common + tail + "]");

    // Each switch below adds its own rules: a background picture adds background-image,
    // non-standard buttons add input.button, non-standard fields add .field, and a calendar field
    // adds the calendar rules.
    doc.backgroundPicture = "bg.png";
    doc.standardButtons = false;
    doc.buttonBackground = "CCCCCC";
    doc.buttonColor = "111111";
    doc.buttonBorderStyle = "dashed";
    doc.buttonBorderWidth = "2";
    doc.buttonBorderUnit = "px";
    doc.standardFields = false;
    doc.fieldBackground = "FAFAFA";
    doc.fieldBorderColor = "999999";
    doc.fieldBorderStyle = "solid";
    doc.fieldBorderWidth = "";
    doc.fieldBorderUnit = "em";
    doc.fieldFont = "Courier";
    doc.fieldFontSize = "12";
    doc.fieldFontUnit = "px";
    doc.fieldTextColor = "000000";
    Add<CalendarField>("date");
    // By the output, the third and fourth values colour the days, the fifth and sixth the head,
    // and the seventh is the box background; then come border width, style and colour. The last
    // value is the date format.
    doc.extra.calendarStyle = {"Tahoma", "9", "010101", "020202", "030303", "040404", "050505", "1", "dotted",
                               "060606", 0};
    EXPECT_EQ(Fill("<!-- CSS -->"),
              "[" + head + "body { background-color:#FFFFFF; background-image:url(bg.png); }\r\n" + common +
                  "input.button {background-color: #CCCCCC;border-color: #111111;\r\n"
                  "border-style:dashed;\r\n"
                  "border-width:2px;\r\n"
                  "color: #111111;}\r\n"
                  ".field {background-color: #FAFAFA;\r\n"
                  "border-color: #999999;\r\n"
                  "border-style:solid;\r\n"
                  "border-width:em;\r\n"  // an empty width gives only the unit
                  "font-Family:Courier;\r\n"
                  "font-Size:12px;\r\n"
                  "color: #000000;\r\n"
                  "}\r\n"
                  ".cal { font-family:Tahoma; font-size:9pt; }\r\n"
                  ".head { color:#040404; background:#030303; }\r\n"
                  ".day { color:#010101; background:#020202; }\r\n"
                  ".box { background:#050505; border:1px dotted #060606; }\r\n" +
                  tail + "]");
}

// Date formats 0 to 4 each pick an expression, and 7 and -1 fall back to format 0. Month and day
// names come from the German entry of lang.ini. The base is the form mailer address cut after its
// last slash.
TEST_F(PipelineTest, CalendarScriptTakesTheLanguageAndTheDateFormat) {
    Add<CalendarField>("date");
    doc.formMailer = "https://example.com/formmail.php";
    const struct { int format; const char* expression; } cases[] = {
        {0, "day + \".\" + month + \".\" + year"}, {1, "day + \"-\" + month + \"-\" + year"},
        {2, "month + \"/\" + day + \"/\" + year"}, {3, "day + \"/\" + month + \"/\" + year"},
        {4, "year + \"-\" + month + \"-\" + day"}, {7, "day + \".\" + month + \".\" + year"},
        {-1, "day + \".\" + month + \".\" + year"},
    };
    for (const auto& c : cases) {
        doc.extra.calendarStyle.dateFormat = c.format;
        const std::string page = Fill("<!-- JSCAL -->");
        EXPECT_NE(page.find(std::string("return ") + c.expression + ";"), std::string::npos) << c.format;
        EXPECT_NE(page.find("\"Januar\",\"Februar\",\"M\xC3\xA4rz\""), std::string::npos);
        EXPECT_NE(page.find("\"Mo\",\"Di\",\"Mi\",\"Do\",\"Fr\",\"Sa\",\"So\""), std::string::npos);
        EXPECT_NE(page.find("var base = \"https://example.com/\";"), std::string::npos);
        // No "{#" left means every token of the calendar script was filled.
        EXPECT_EQ(page.find("{#"), std::string::npos);
    }
}

// An empty template held by the document makes the export read template.htm from the program
// folder.
TEST_F(PipelineTest, TheTemplateComesFromTheDocumentOrTheProgramFolder) {
    doc.extra.standardTemplate.clear();
    const ExportContext ctx = Context();
    EXPECT_EQ(ExportFactory::GenerateHTML(PageDesign::Standard(), ctx), "<html></html>\r\n");  // the fixture's template.htm
    // A template held by the document wins over the file; FIELDS with no fields becomes empty.
    EXPECT_EQ(Page("own <!-- FIELDS -->"), "own ");

    // A missing resource file stops the export with an error naming it.
    AppFolders empty(tmp.Folder(), tmp.Folder());
    doc.extra.standardTemplate.clear();
    // Both folders point to the empty temporary directory, so every resource read fails.
    ExportContext broken(doc, empty, LanguageTable(), "Deutsch", kKey, reporter);
    try {
        ExportFactory::GenerateHTML(PageDesign::Standard(), broken);
        ADD_FAILURE() << "exported without a template";
    } catch (const FileAccessError& e) {
        EXPECT_NE(std::string(e.what()).find("template.htm"), std::string::npos) << e.what();
    }
    // Even with a held template, the captcha refresh step reads its own script file and fails in
    // the empty folder.
    doc.extra.standardTemplate = "x";
    doc.captcha = true;
    EXPECT_THROW(ExportFactory::GenerateHTML(PageDesign::Standard(), broken), FileAccessError);  // captcha/captcha_refresh.js
}

// Form types other than the two designs throw a ConversionError whose message quotes the type
// number, for example "ComboFormType) is 2".
TEST_F(PipelineTest, OnlyTheTwoFormTypesMakeAPage) {
    doc.extra.standardTemplate = "x";
    doc.extra.bootstrapTemplate = "y";
    const ExportContext ctx = Context();
    EXPECT_NE(ExportFactory::GenerateHTML(PageDesign::Standard(), ctx), "");
    EXPECT_NE(ExportFactory::GenerateHTML(PageDesign::Bootstrap(), ctx), "");
    // Any other type is an error with a message, never an empty page that looks like success.
    for (int formType : {2, -1, 100}) {
        try {
            ExportFactory::GenerateHTML(PageDesign::ForExport(formType), ctx);
            ADD_FAILURE() << formType << " made a page";
        } catch (const ConversionError& e) {
            EXPECT_NE(std::string(e.what()).find("ComboFormType) is " + std::to_string(formType)), std::string::npos)
                << e.what();
        }
    }
}

// 20000 copies of a 100-byte closing text make exactly 2,000,000 bytes. A limit one byte lower
// refuses the page in both designs, and a limit equal to the size accepts it, so the limit is
// inclusive.
TEST_F(PipelineTest, APageThatWouldGrowPastTheLimitIsRefusedInBothDesigns) {
    // A template that repeats a placeholder is filled at every occurrence, as designed...
    std::string repeated;
    for (int i = 0; i < 20000; ++i) repeated += "<!-- TEXTENDE -->";
    doc.closingText = std::string(100, 'e');
    doc.extra.standardTemplate = repeated;
    doc.extra.bootstrapTemplate = repeated;
    ExportContext ctx = Context();
    EXPECT_EQ(ExportFactory::GenerateHTML(PageDesign::Standard(), ctx).size(), 2000000u);
    // ...until the page would pass the limit: then nothing is made, with a message.
    ctx.maxPageBytes = 1999999;
    for (const PageDesign* design : {&PageDesign::Standard(), &PageDesign::Bootstrap()})
        EXPECT_THROW(ExportFactory::GenerateHTML(*design, ctx), PageTooLargeError) << design->Name();
    ctx.maxPageBytes = 2000000;
    EXPECT_NO_THROW(ExportFactory::GenerateHTML(PageDesign::Standard(), ctx));

    // A setting that repeats placeholders of later steps, under the default limit of 64 MB.
    std::string title;
    // 100000 copies times 1000 bytes would be 100,000,000 bytes, above the 67,108,864-byte
    // default, although the template itself is only one placeholder.
    for (int i = 0; i < 100000; ++i) title += "<!-- TEXTENDE -->";
    doc.formTitle = title;
    doc.closingText = std::string(1000, 'e');  // 100 MB
    doc.extra.standardTemplate = "<!-- FORMTITLE -->";
    doc.extra.bootstrapTemplate = "<!-- FORMTITLE -->";
    const ExportContext defaults = Context();
    // The default limit is 64 shifted left by 20, that is 64 MiB.
    EXPECT_EQ(defaults.maxPageBytes, size_t{64} << 20);
    for (const PageDesign* design : {&PageDesign::Standard(), &PageDesign::Bootstrap()})
        EXPECT_THROW(ExportFactory::GenerateHTML(*design, defaults), PageTooLargeError) << design->Name();
}

// Clearing fixedFormId makes every export draw its own id. Each id must be all digits, at most
// 9999999, with no leading zero unless it is "0", and five exports must not all give the same id.
TEST_F(PipelineTest, EveryExportDrawsAFreshFormId) {
    doc.extra.standardTemplate = "<!-- FORMID -->";
    ExportContext ctx = Context();
    ctx.fixedFormId.reset();
    std::set<std::string> ids;
    for (int i = 0; i < 5; ++i) {
        const std::string id = ExportFactory::GenerateHTML(PageDesign::Standard(), ctx);
        ASSERT_FALSE(id.empty());
        EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
        EXPECT_LE(std::stol(id), 9999999);
        EXPECT_TRUE(id == "0" || id[0] != '0') << id;
        ids.insert(id);
    }
    EXPECT_GT(ids.size(), 1u);
}

}  // namespace code_export_test
