// SPDX-License-Identifier: GPL-3.0-or-later
// The text-entry generators of the Standard design and the field operations
// that hand over to them. Every expected text is written out by hand: the
// page is byte-exact, down to each blank, TAB and CR LF.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "export/export_context.h"
#include "export/field_export.h"
#include "export/standard_generators.h"
#include "model/document.h"
#include "model/form_fields.h"
#include "model/reporter.h"
#include "settings/app_folders.h"
#include "settings/language.h"
#include "test_paths.h"
#include "test_support.h"

namespace standard_generators_test {

namespace {

// A table row of the Standard form around the field cell.
std::string Row(const std::string& label, const std::string& cell) {
    // Joins label and cell into the fixed row markup, two blanks before valign included; the cell
    // must bring its own trailing text, because the closing "</td></tr>" follows it with no CR LF
    // in between.
    return "<tr><td align=\"right\"  valign=\"top\" class=\"my\" nowrap>" + label + "</td>\r\n<td class=\"my\">\r\n" +
           cell + "</td></tr>\r\n";
}

// The check tail with the German default alert of the fixture's language table.
std::string DefaultTail(const std::string& name, const std::string& label) {
    // Holds the alert that the fixture's "Deutsch" entry yields when a field has no error message
    // of its own, with the label set into the sentence, followed by focus, "return false" and the
    // closing brace; every line ends in CR LF.
    return "alert(\"Bitte füllen Sie das Feld " + label + " aus!\");\r\ndocument.QVFORM." + name +
           ".focus();\r\nreturn false;\r\n}\r\n";
}

// Each test gets a fresh temp folder, document, reporter and context; ctx is declared last, so the
// members it is built from are already constructed when it is initialized.
class StandardTextGenerators : public ::testing::Test {
protected:
    mqtest::TempDir dir;
    mq::Document doc;
    // Both folders of AppFolders point at the same temp folder.
    mq::AppFolders platform{dir.Folder(), dir.Folder()};
    mq::RecordingReporter reporter;
    // The language name picks the entry of the fixture table that DefaultTail spells out; the
    // other tests rely on it for their default alerts.
    mq::ExportContext ctx{doc, platform, mq::LanguageTable::LoadFile(MQ_FIXTURE_DIR "/export/lang.ini"), "Deutsch",
                          77, reporter};
};

// Fills every text of a single-line field so that each attribute shows up in the markup; size and
// maxLength are strings and are written out as given.
mq::SingleLineField NameField() {
    mq::SingleLineField f;
    f.name = "Name";
    f.label = "Ihr Name";
    f.labelAfter = "(Pflicht)";
    f.defaultValue = "Max";
    f.size = "30";
    f.maxLength = "50";
    return f;
}

}  // namespace

// ---------------------------------------------------------------- single line

TEST_F(StandardTextGenerators, SingleLineMarkup) {
    // The first case spelled out in full, row included.
    {
        // With the defaults (clearDefault false, UseFieldClass off) the default text goes into
        // value= and no class attribute appears.
        mq::SingleLineField f = NameField();
        mq::StandardSingleLine gen(f, ctx);
        EXPECT_EQ(gen.GenCode(),
                  "<tr><td align=\"right\"  valign=\"top\" class=\"my\" nowrap>Ihr Name</td>\r\n"
                  "<td class=\"my\">\r\n"
                  "<input type=\"text\" name=\"Name\" value=\"Max\" size=\"30\" maxlength=\"50\"> (Pflicht)"
                  "</td></tr>\r\n");
    }
    // The two switches act independently: clearDefault moves the default text from value= to
    // placeholder=, and the class flag adds class="field" right before the closing bracket, so the
    // text after the field keeps its single leading blank.
    const struct {
        const char* what;
        bool clearDefault;
        bool useFieldClass;
        std::string expectedCell;
    } cases[] = {
        {"value, no class", false, false,
         "<input type=\"text\" name=\"Name\" value=\"Max\" size=\"30\" maxlength=\"50\"> (Pflicht)"},
        {"value, class", false, true,
         "<input type=\"text\" name=\"Name\" value=\"Max\" size=\"30\" maxlength=\"50\" class=\"field\"> (Pflicht)"},
        {"placeholder, no class", true, false,
         "<input type=\"text\" name=\"Name\" placeholder=\"Max\" size=\"30\" maxlength=\"50\"> (Pflicht)"},
        {"placeholder, class", true, true,
         "<input type=\"text\" name=\"Name\" placeholder=\"Max\" size=\"30\" maxlength=\"50\" class=\"field\"> "
         "(Pflicht)"},
    };
    // The class flag is set on the generator after it is built, not on the field, so each case
    // needs a new field and a new generator.
    for (const auto& c : cases) {
        mq::SingleLineField f = NameField();
        f.clearDefault = c.clearDefault;
        mq::StandardSingleLine gen(f, ctx);
        gen.UseFieldClass = c.useFieldClass;
        EXPECT_EQ(gen.GenCode(), Row("Ihr Name", c.expectedCell)) << c.what;
    }
}

// Nothing is escaped: quotes, tags and entities in the label and default pass through unchanged,
// and empty size and maxLength give empty attributes; the text after " \t" ends up as two blanks
// and a TAB, because the generator puts its own blank before it.
TEST_F(StandardTextGenerators, TextsGoInVerbatim) {
    mq::SingleLineField f;
    f.name = "x";
    f.label = "Sag \"hi\" <b>&amp;</b> ";
    f.labelAfter = " \t";
    f.defaultValue = "a\"b ";
    mq::StandardSingleLine gen(f, ctx);
    EXPECT_EQ(gen.GenCode(), "<tr><td align=\"right\"  valign=\"top\" class=\"my\" nowrap>Sag \"hi\" <b>&amp;</b> "
                             "</td>\r\n<td class=\"my\">\r\n"
                             "<input type=\"text\" name=\"x\" value=\"a\"b \" size=\"\" maxlength=\"\">  \t"
                             "</td></tr>\r\n");
}

// requiredType picks the condition: 0 and -1 test the trimmed value for empty, 1 the pattern in
// emailTest, 2 a number test on the value with commas turned into dots, and 3 a length below
// minLength, even "< 0". Types 7 and -2 have no condition, so the script starts at the alert.
TEST_F(StandardTextGenerators, SingleLineCheckByCheckType) {
    // Adjacent literals join a plain string, a raw string and CR LF, so the pattern's backslashes
    // and quotes need no escaping.
    const std::string emailTest =
        "if(!document.QVFORM.Alter" R"(.value.match(/^[A-Z0-9.!#$%&'*+\/=?^_{|}~-]+@[A-Z0-9](?:[A-Z0-9-]{0,61}[A-Z0-9])?(?:\.[A-Z0-9](?:[A-Z0-9-]{0,61}[A-Z0-9])?)+$/i))  {)" "\r\n";
    const struct {
        int requiredType;
        int minLength;
        std::string condition;
    } cases[] = {
        {0, 0, "if(document.QVFORM.Alter.value.trim() == \"\")  {\r\n"},
        {-1, 0, "if(document.QVFORM.Alter.value.trim() == \"\")  {\r\n"},
        {1, 0, emailTest},
        {2, 0,
         "if((isNaN(str_replace(\",\",\".\",document.QVFORM.Alter.value))) || (document.QVFORM.Alter.value == \"\"))"
         "  {\r\n"},
        {3, 5, "if(document.QVFORM.Alter.value.length < 5)  {\r\n"},
        {3, 120, "if(document.QVFORM.Alter.value.length < 120)  {\r\n"},
        {3, 0, "if(document.QVFORM.Alter.value.length < 0)  {\r\n"},
        {7, 5, ""},  // an unknown type has no condition: the tail follows directly
        {-2, 5, ""},
    };
    for (const auto& c : cases) {
        // Each type is run without and with a field message; the message goes in verbatim, inner
        // quotes included, and replaces the language default, which names the label instead.
        for (const bool withMessage : {false, true}) {
            mq::SingleLineField f;
            f.name = "Alter";
            f.label = "Ihr Alter";
            f.requiredType = c.requiredType;
            f.minLength = c.minLength;
            if (withMessage) f.errorMessage = "Bitte \"Alter\" angeben";
            const std::string alert = withMessage ? "alert(\"Bitte \"Alter\" angeben\");\r\n"
                                                  : "alert(\"Bitte füllen Sie das Feld Ihr Alter aus!\");\r\n";
            mq::StandardSingleLine gen(f, ctx);
            // Setting the flag here shows that the script comes out the same whether the class
            // flag is on or off.
            gen.UseFieldClass = true;  // never changes a script
            EXPECT_EQ(gen.GenScript(),
                      c.condition + alert + "document.QVFORM.Alter.focus();\r\nreturn false;\r\n}\r\n")
                << "pflichttyp " << c.requiredType << (withMessage ? " with message" : "");
        }
    }
    // Even the unknown types report nothing.
    EXPECT_TRUE(reporter.messages.empty());
}

// A second context shares the same document, table and reporter and differs only in the language
// name, so only the default sentence changes; type 9 has no condition, so the alert is the whole
// check.
TEST_F(StandardTextGenerators, DefaultAlertUsesTheCurrentLanguage) {
    mq::ExportContext english(doc, platform, mq::LanguageTable::LoadFile(MQ_FIXTURE_DIR "/export/lang.ini"),
                              "English", 77, reporter);
    mq::SingleLineField f;
    f.name = "Ort";
    f.label = "Town";
    f.requiredType = 9;
    mq::StandardSingleLine gen(f, english);
    EXPECT_EQ(gen.GenScript(), "alert(\"Please fill in the field Town correctly.\");\r\n"
                               "document.QVFORM.Ort.focus();\r\nreturn false;\r\n}\r\n");
}

// Single line, calendar, password and multi-line all produce the same cookie pair: one line reads
// the cookie named like the field back into the field, the other builds cookie_<name> with
// escape() and stores it; each part ends in a blank CR LF line.
TEST_F(StandardTextGenerators, TextCookiePairOfSingleLineCalendarPasswordAndMultiLine) {
    const std::string values = "   document.QVFORM.Ort.value = GetCookie(\"Ort\");\r\n\r\n";
    const std::string store =
        "   cookie_Ort = 'Ort=' + escape(document.QVFORM.Ort.value);\r\n   document.cookie = cookie_Ort;\r\n\r\n";

    mq::SingleLineField single;
    mq::CalendarField calendar;
    mq::PasswordField password;
    mq::MultiLineField multi;
    // A chained assignment gives all four fields the same name.
    single.name = calendar.name = password.name = multi.name = "Ort";
    mq::StandardSingleLine g1(single, ctx);
    mq::StandardCalendar g2(calendar, ctx);
    mq::StandardPassword g3(password, ctx);
    mq::StandardMultiLine g4(multi, ctx);
    // The calls go through FieldGenerator pointers, so this checks the results as seen from the
    // shared base type.
    for (mq::FieldGenerator* gen : std::initializer_list<mq::FieldGenerator*>{&g1, &g2, &g3, &g4}) {
        EXPECT_EQ(gen->GenSetCookieValues(), values);
        EXPECT_EQ(gen->GenSetCookie(), store);
    }
}

// ---------------------------------------------------------------- calendar

TEST_F(StandardTextGenerators, CalendarMarkupEndsTheInputWithTheScript) {
    // The callback is named <name>_Callback; it writes the formatted date into the field and
    // toggles <name>_Cal, and DynCal gets the start and end years with no blank after the comma.
    const std::string script =
        "\t<script language=\"JavaScript\" type=\"text/javascript\">\r\n"
        "    <!--\r\n"
        "\t    function Datum_Callback(date, month, year) {\r\n"
        "\t        document.forms['QVFORM'].Datum.value = formatDate(date, month, year);\r\n"
        "\t        Datum_Cal.toggleCal();\r\n"
        "\t    }\r\n"
        "     Datum_Cal = new DynCal('Datum_Cal', 'Datum_Callback',2020,2031);\r\n"
        "   //-->\r\n"
        "   </script>\r\n";
    const std::string rowStart =
        "<tr><td align=\"right\"  valign=\"top\" class=\"my\" nowrap>Datum</td>\r\n<td class=\"my\">\r\n";
    // Unlike Row, the calendar cell places the script after the input and its blank, then the text
    // after the field, then a CR LF before the closing cell, so the expected rows are built by
    // hand.
    const struct {
        std::string labelAfter;
        bool useFieldClass;
        std::string expected;
    } cases[] = {
        {"", false,
         rowStart + "<input type=\"text\" name=\"Datum\" value=\"\" size=\"10\" maxlength=\"10\"> " + script +
             "\r\n</td></tr>\r\n"},
        {"(TT.MM.JJJJ)", false,
         rowStart + "<input type=\"text\" name=\"Datum\" value=\"\" size=\"10\" maxlength=\"10\"> " + script +
             "(TT.MM.JJJJ)\r\n</td></tr>\r\n"},
        {"(TT.MM.JJJJ)", true,
         rowStart + "<input type=\"text\" name=\"Datum\" value=\"\" size=\"10\" maxlength=\"10\" class=\"field\"> " +
             script + "(TT.MM.JJJJ)\r\n</td></tr>\r\n"},
        // Multi-byte text after the field is cut by its bytes, not its characters.
        {"Tag für Tag", false,
         rowStart + "<input type=\"text\" name=\"Datum\" value=\"\" size=\"10\" maxlength=\"10\"> " + script +
             "Tag für Tag\r\n</td></tr>\r\n"},
    };
    for (const auto& c : cases) {
        mq::CalendarField f;
        f.name = "Datum";
        f.label = "Datum";
        f.labelAfter = c.labelAfter;
        f.size = "10";
        f.maxLength = "10";
        // The years are ints and go into the DynCal call as they are, 2020 and 2031 here.
        f.StartYear = 2020;
        f.EndYear = 2031;
        mq::StandardCalendar gen(f, ctx);
        gen.UseFieldClass = c.useFieldClass;
        EXPECT_EQ(gen.GenCode(), c.expected) << "'" << c.labelAfter << "'";
    }
}

// GenCalJS appends the script to whatever string it is given; negative and zero years are written
// unchanged, -5 and 0 here.
TEST_F(StandardTextGenerators, CalendarScriptAppendsToAnyMarkup) {
    mq::CalendarField f;
    f.name = "d";
    f.StartYear = -5;
    f.EndYear = 0;
    mq::StandardCalendar gen(f, ctx);
    const std::string out = gen.GenCalJS("");
    EXPECT_TRUE(out.starts_with("\t<script language="));
    EXPECT_NE(out.find("     d_Cal = new DynCal('d_Cal', 'd_Callback',-5,0);\r\n"), std::string::npos);
    // A non-empty prefix stays in front of the script with nothing put in between.
    EXPECT_TRUE(gen.GenCalJS("X").starts_with("X\t<script"));
}

// The calendar check ignores requiredType and minLength: every type gives the same empty test, and
// unlike the single-line type 0 it does not trim the value.
TEST_F(StandardTextGenerators, CalendarChecksOnlyForAnEmptyValue) {
    for (const int type : {0, 1, 2, 3, -1}) {
        mq::CalendarField f;
        f.name = "Datum";
        f.label = "Termin";
        f.requiredType = type;
        f.minLength = 4;
        mq::StandardCalendar gen(f, ctx);
        EXPECT_EQ(gen.GenScript(), "if(document.QVFORM.Datum.value == \"\")  {\r\n" + DefaultTail("Datum", "Termin"))
            << "pflichttyp " << type;
    }
}

// ---------------------------------------------------------------- password

TEST_F(StandardTextGenerators, PasswordMarkupAndCheck) {
    // The password cell uses the single-line attribute order with type="password", including the
    // placeholder switch and the class flag.
    const struct {
        bool clearDefault;
        bool useFieldClass;
        std::string cell;
    } cases[] = {
        {false, false, "<input type=\"password\" name=\"pw\" value=\"geheim\" size=\"20\" maxlength=\"12\"> mind. 8"},
        {true, true,
         "<input type=\"password\" name=\"pw\" placeholder=\"geheim\" size=\"20\" maxlength=\"12\" class=\"field\"> "
         "mind. 8"},
    };
    for (const auto& c : cases) {
        mq::PasswordField f;
        f.name = "pw";
        f.label = "Kennwort";
        f.labelAfter = "mind. 8";
        f.defaultValue = "geheim";
        f.clearDefault = c.clearDefault;
        f.size = "20";
        f.maxLength = "12";
        mq::StandardPassword gen(f, ctx);
        gen.UseFieldClass = c.useFieldClass;
        EXPECT_EQ(gen.GenCode(), Row("Kennwort", c.cell));
    }

    // The password check is the untrimmed empty test, whatever the other settings are.
    mq::PasswordField f;
    f.name = "pw";
    f.label = "Kennwort";
    mq::StandardPassword gen(f, ctx);
    EXPECT_EQ(gen.GenScript(), "if(document.QVFORM.pw.value == \"\")  {\r\n" + DefaultTail("pw", "Kennwort"));
    // The message is set after the generator was built, and the next GenScript shows it, so the
    // test expects the generator to read the field at call time.
    f.errorMessage = "Kennwort fehlt";
    EXPECT_EQ(gen.GenScript(), "if(document.QVFORM.pw.value == \"\")  {\r\nalert(\"Kennwort fehlt\");\r\n"
                               "document.QVFORM.pw.focus();\r\nreturn false;\r\n}\r\n");
}

// ---------------------------------------------------------------- multi-line

namespace {

// maxLength stays empty here; each test sets it as needed.
mq::MultiLineField MessageField() {
    mq::MultiLineField f;
    f.name = "Text";
    f.label = "Nachricht";
    f.labelAfter = "max. 200";
    f.width = "40";
    f.height = "5";
    f.defaultValue = "Hallo";
    f.charCountText = "Zeichen frei";
    return f;
}

}  // namespace

TEST_F(StandardTextGenerators, MultiLineMarkup) {
    // A non-empty maxLength adds the key-up call to zaehle_<name>; the class comes before it, and
    // a placeholder comes after it with two blanks. The counter input anzeige_<name> starts with
    // maxLength as its value, empty when there is no maximum, and gets its own class after that
    // value.
    const struct {
        const char* what;
        std::string maxLength;
        bool clearDefault;
        bool showCharCount;
        bool useFieldClass;
        std::string cell;
    } cases[] = {
        {"content, counter, class", "200", false, true, true,
         "<textarea name=\"Text\" cols=\"40\" rows=\"5\" class=\"field\" onkeyup=\"javascript:zaehle_Text()\" >Hallo"
         "</textarea> max. 200<br><input name=\"anzeige_Text\" type=\"text\" size=\"8\" readonly value=\"200\""
         " class=\"field\"> Zeichen frei"},
        {"content, no counter, no class", "200", false, false, false,
         "<textarea name=\"Text\" cols=\"40\" rows=\"5\" onkeyup=\"javascript:zaehle_Text()\" >Hallo</textarea> "
         "max. 200"},
        {"placeholder after the key-up attribute", "200", true, false, false,
         "<textarea name=\"Text\" cols=\"40\" rows=\"5\" onkeyup=\"javascript:zaehle_Text()\"  placeholder=\"Hallo\">"
         "</textarea> max. 200"},
        {"no maximum: no key-up, counter still shown with an empty value", "", true, true, false,
         "<textarea name=\"Text\" cols=\"40\" rows=\"5\" placeholder=\"Hallo\"></textarea> max. 200"
         "<br><input name=\"anzeige_Text\" type=\"text\" size=\"8\" readonly value=\"\"> Zeichen frei"},
        {"no maximum, content, class", "", false, false, true,
         "<textarea name=\"Text\" cols=\"40\" rows=\"5\" class=\"field\">Hallo</textarea> max. 200"},
    };
    for (const auto& c : cases) {
        mq::MultiLineField f = MessageField();
        f.maxLength = c.maxLength;
        f.clearDefault = c.clearDefault;
        f.showCharCount = c.showCharCount;
        mq::StandardMultiLine gen(f, ctx);
        gen.UseFieldClass = c.useFieldClass;
        EXPECT_EQ(gen.GenCode(), Row("Nachricht", c.cell)) << c.what;
    }
}

// The multi-line check is the untrimmed empty test; maxLength plays no part in it.
TEST_F(StandardTextGenerators, MultiLineCheck) {
    mq::MultiLineField f = MessageField();
    f.maxLength = "200";
    mq::StandardMultiLine gen(f, ctx);
    EXPECT_EQ(gen.GenScript(), "if(document.QVFORM.Text.value == \"\")  {\r\n" + DefaultTail("Text", "Nachricht"));
}

// zaehle_<name> puts back the last accepted text, kept in formfeld, when the length goes over the
// maximum, and otherwise stores the new text; some lines start with a blank before the TAB, and
// the expected bytes keep it.
TEST_F(StandardTextGenerators, MultiLineLengthScript) {
    const std::string head =
        "<script type=\"text/javascript\">\r\n"
        "<!--\r\n"
        "function zaehle_Text()\r\n"
        "{\r\n"
        "\tif (window.document.QVFORM.Text.value.length>200)\r\n"
        "\t{\r\n"
        "\t\twindow.document.QVFORM.Text.value=formfeld;\r\n"
        " \t\treturn;\r\n"
        "\t}\r\n"
        " \telse\r\n"
        "\t{\r\n"
        "\t\tformfeld = window.document.QVFORM.Text.value;\r\n";
    // Only with showCharCount does the function write the remaining count, maximum minus length,
    // into the counter field.
    const std::string counter =
        " \t\twindow.document.QVFORM.anzeige_Text.value = 200-window.document.QVFORM.Text.value.length;\r\n";
    const std::string tail =
        "\t}\r\n"
        "}\r\n"
        "//--></script>\r\n";
    // Without a maximum there is no script at all, whatever the counter setting.
    const struct {
        std::string maxLength;
        bool showCharCount;
        std::string expected;
    } cases[] = {
        {"200", true, head + counter + tail},
        {"200", false, head + tail},
        {"", true, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        mq::MultiLineField f = MessageField();
        f.maxLength = c.maxLength;
        f.showCharCount = c.showCharCount;
        mq::StandardMultiLine gen(f, ctx);
        EXPECT_EQ(gen.GenScriptLength(), c.expected) << "'" << c.maxLength << "' " << c.showCharCount;
    }
}

// ---------------------------------------------------------------- file upload, intermediate text

TEST_F(StandardTextGenerators, FileUpload) {
    // The upload cell always has an empty value and no maxlength attribute; the check is the
    // untrimmed empty test, and there is no cookie code.
    mq::FileUploadField f;
    f.name = "Datei";
    f.label = "Anhang";
    f.labelAfter = "max. 2 MB";
    f.size = "30";
    mq::StandardFileUpload gen(f, ctx);
    EXPECT_EQ(gen.GenCode(),
              Row("Anhang", "<input type=\"file\" name=\"Datei\" value=\"\" size=\"30\"> max. 2 MB"));
    // The same generator is called again after the flag is switched, so the flag is read when the
    // markup is built.
    gen.UseFieldClass = true;
    EXPECT_EQ(gen.GenCode(),
              Row("Anhang", "<input type=\"file\" name=\"Datei\" value=\"\" size=\"30\" class=\"field\"> max. 2 MB"));
    EXPECT_EQ(gen.GenScript(), "if(document.QVFORM.Datei.value == \"\")  {\r\n" + DefaultTail("Datei", "Anhang"));
    EXPECT_EQ(gen.GenSetCookieValues(), "");
    EXPECT_EQ(gen.GenSetCookie(), "");
}

// The intermediate text is one row spanning both columns with the label inserted verbatim; the
// class flag and the error message have no effect, and it has no script or cookie code.
TEST_F(StandardTextGenerators, IntermediateTextSpansBothColumnsWithoutClass) {
    mq::TextBlockField f;
    f.name = "zw";
    f.label = "<b>Adresse</b>";
    f.errorMessage = "nie";
    for (const bool useFieldClass : {false, true}) {
        mq::StandardTexts gen(f, ctx);
        gen.UseFieldClass = useFieldClass;
        EXPECT_EQ(gen.GenCode(),
                  "<tr>\r\n<td colspan=\"2\" align=\"left\" height=\"40px\" valign=\"bottom\"><b>Adresse</b></td>\r\n"
                  "</tr>\r\n");
        EXPECT_EQ(gen.GenScript(), "");
        EXPECT_EQ(gen.GenSetCookieValues(), "");
        EXPECT_EQ(gen.GenSetCookie(), "");
    }
}

// ---------------------------------------------------------------- hand-over from the field

class FieldExportStandard : public StandardTextGenerators {};

// The free functions choose the generator from doc.formType, with 0 meaning this design; only
// GenCode takes the class flag, so the script and cookie results cannot depend on it.
TEST_F(FieldExportStandard, FlagReachesOnlyTheMarkup) {
    mq::SingleLineField f = NameField();
    f.requiredType = 1;
    doc.formType = 0;
    const std::string cellStart = "<input type=\"text\" name=\"Name\" value=\"Max\" size=\"30\" maxlength=\"50\"";
    EXPECT_EQ(mq::GenCode(f, ctx, true), Row("Ihr Name", cellStart + " class=\"field\"> (Pflicht)"));
    EXPECT_EQ(mq::GenCode(f, ctx, false), Row("Ihr Name", cellStart + "> (Pflicht)"));
    // With requiredType 1 the chosen generator gives the same pattern test as the single-line
    // generator, with the label in the default alert.
    EXPECT_EQ(mq::GenScript(f, ctx),
              "if(!document.QVFORM.Name" R"(.value.match(/^[A-Z0-9.!#$%&'*+\/=?^_{|}~-]+@[A-Z0-9](?:[A-Z0-9-]{0,61}[A-Z0-9])?(?:\.[A-Z0-9](?:[A-Z0-9-]{0,61}[A-Z0-9])?)+$/i))  {)" "\r\n" +
                  DefaultTail("Name", "Ihr Name"));
    EXPECT_EQ(mq::GenSetCookieValues(f, ctx), "   document.QVFORM.Name.value = GetCookie(\"Name\");\r\n\r\n");
    EXPECT_EQ(mq::GenSetCookie(f, ctx), "   cookie_Name = 'Name=' + escape(document.QVFORM.Name.value);\r\n"
                                        "   document.cookie = cookie_Name;\r\n\r\n");

    // The flag passed to GenCode also reaches the counter input; maxLength is empty here, so the
    // counter value is empty.
    mq::MultiLineField m = MessageField();
    m.showCharCount = true;
    EXPECT_NE(mq::GenCode(m, ctx, true).find("readonly value=\"\" class=\"field\"> Zeichen frei"), std::string::npos);
}

// doc is changed after ctx was built, and the results follow the change, so the form type is
// looked up on every call.
TEST_F(FieldExportStandard, FormTypeIsReadAtEveryCall) {
    mq::SingleLineField f = NameField();
    doc.formType = 0;
    EXPECT_NE(mq::GenCode(f, ctx, false), "");
    // The Bootstrap design writes its own markup but the same scripts.
    const std::string script = mq::GenScript(f, ctx);
    doc.formType = 1;
    // Form type 1 gives different markup, but the script must equal the one captured under type 0.
    EXPECT_TRUE(mq::GenCode(f, ctx, true).starts_with("<div class=\"row\">\r\n"));
    EXPECT_EQ(mq::GenScript(f, ctx), script);
    EXPECT_EQ(mq::GenSetCookieValues(f, ctx), "   document.QVFORM.Name.value = GetCookie(\"Name\");\r\n\r\n");
    // Any other form type has no generators at all.
    for (const int formType : {5, -1}) {
        doc.formType = formType;
        EXPECT_EQ(mq::GenCode(f, ctx, true), "") << formType;
        EXPECT_EQ(mq::GenScript(f, ctx), "") << formType;
        EXPECT_EQ(mq::GenSetCookieValues(f, ctx), "") << formType;
        EXPECT_EQ(mq::GenSetCookie(f, ctx), "") << formType;
    }
    // Setting the type back to 0 brings the generator back, so nothing about the earlier type is
    // kept.
    doc.formType = 0;
    EXPECT_EQ(mq::GenSetCookieValues(f, ctx), "   document.QVFORM.Name.value = GetCookie(\"Name\");\r\n\r\n");
}

// The cookie flag is set, yet both kinds still produce no cookie code; the non-empty markup shows
// that a generator was found.
TEST_F(FieldExportStandard, FileUploadAndIntermediateTextHaveNoCookieCode) {
    doc.formType = 0;
    mq::FileUploadField file;
    file.name = "Datei";
    file.cookie = true;
    mq::TextBlockField text;
    text.label = "Zwischentext";
    text.cookie = true;
    // The fields are passed as FormField pointers, and ClassName names the failing kind in the
    // test output.
    for (const mq::FormField* f : std::initializer_list<const mq::FormField*>{&file, &text}) {
        EXPECT_NE(mq::GenCode(*f, ctx, false), "") << f->ClassName();
        EXPECT_EQ(mq::GenSetCookieValues(*f, ctx), "") << f->ClassName();
        EXPECT_EQ(mq::GenSetCookie(*f, ctx), "") << f->ClassName();
    }
}

// A checkbox-list box gives empty results from all four functions, even with required and cookie
// set.
TEST_F(FieldExportStandard, BoxOfACheckboxListHasNoGeneratorOfItsOwn) {
    doc.formType = 0;
    mq::CheckBoxListItem box;
    box.name = "Sport";
    box.label = "Sport";
    box.required = true;
    box.cookie = true;
    EXPECT_EQ(mq::GenCode(box, ctx, true), "");
    EXPECT_EQ(mq::GenScript(box, ctx), "");
    EXPECT_EQ(mq::GenSetCookieValues(box, ctx), "");
    EXPECT_EQ(mq::GenSetCookie(box, ctx), "");
}

// GenScriptLength as a free function is tied to both the maximum and the form type: the script
// appears only with a non-empty maxLength and form type 0.
TEST_F(FieldExportStandard, LengthScriptFromTheMultiLineGenerator) {
    mq::MultiLineField m = MessageField();
    m.name = "K";
    m.maxLength = "9";
    doc.formType = 0;
    const std::string script = mq::GenScriptLength(m, ctx);
    EXPECT_TRUE(script.starts_with("<script type=\"text/javascript\">\r\n<!--\r\nfunction zaehle_K()\r\n")) << script;
    EXPECT_NE(script.find("\tif (window.document.QVFORM.K.value.length>9)\r\n"), std::string::npos);
    // An empty maxLength gives no script, and with the maximum restored a form type without
    // generators gives none either.
    m.maxLength.clear();
    EXPECT_EQ(mq::GenScriptLength(m, ctx), "");
    m.maxLength = "9";
    doc.formType = 5;
    EXPECT_EQ(mq::GenScriptLength(m, ctx), "");
}

}  // namespace standard_generators_test
