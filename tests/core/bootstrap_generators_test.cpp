// SPDX-License-Identifier: GPL-3.0-or-later
// The generators of the Bootstrap design and the field operations that hand
// over to them. The markup is byte-exact, so every expected text is written
// out by hand, each TAB and CR LF included; scripts and cookie code must be
// exactly what the Standard generator of the same kind writes.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <typeinfo>

#include "export/bootstrap_generators.h"
#include "export/export_context.h"
#include "export/field_export.h"
#include "export/field_generator_factory.h"
#include "export/standard_generators.h"
#include "model/document.h"
#include "model/form_fields.h"
#include "model/reporter.h"
#include "persistence/base64.h"
#include "settings/app_folders.h"
#include "settings/language.h"
#include "test_paths.h"
#include "test_support.h"

namespace bootstrap_generators_test {

namespace {

// Builds each Bootstrap field generator directly over a field and the fixture's ExportContext, and
// compares its markup byte for byte with hand-written text, mostly through Frame, which adds the
// grid row around a field's content lines. Scripts and cookie code are compared with those of the
// Standard generator of the same kind, through a helper that also requires them to be nonempty.
// The last tests check that both the factory and PageDesign::Bootstrap map each field kind to its
// class. They also check that the free functions GenCode, GenScript and the cookie functions give
// Bootstrap output while the document's formType is 1. kKey is the context's key, and Scrambled
// uses it to predict scrambled values.
constexpr unsigned char kKey = 77;

// The grid row around a field's content lines: label column, field column.
std::string Frame(const std::string& name, const std::string& label, const std::string& content) {
    // In every case shown, the generators write the label column as col-md-2 and the field column
    // as col-md-10. The label's for attribute is the field name, and content goes unchanged
    // between the field column's opening and closing lines.
    return "<div class=\"row\">\r\n"
           "\t<div class=\"col-md-2\">\r\n"
           "\t\t<label for=\"" + name + "\" class=\"control-label\">" + label + "</label>\r\n"
           "\t</div>\r\n"
           "\t<div class=\"col-md-10\">\r\n" +
           content +
           "\t</div>\r\n"
           "</div>\r\n";
}

// Scrambles the way the dropdown does for recipient addresses: each byte is XORed with kKey and
// the result is Base64-encoded.
std::string Scrambled(std::string text) {
    for (char& c : text) c = static_cast<char>(static_cast<unsigned char>(c) ^ kKey);
    return mq::Base64Encode(text);
}

// Both folders are one empty temporary folder, so none of these generators reads a resource file.
// ctx is declared last because members are built in declaration order, and it is built from doc,
// platform and reporter.
class BootstrapGenerators : public ::testing::Test {
protected:
    mqtest::TempDir dir;
    mq::Document doc;
    mq::AppFolders platform{dir.Folder(), dir.Folder()};
    mq::RecordingReporter reporter;
    mq::ExportContext ctx{doc, platform, mq::LanguageTable::LoadFile(MQ_FIXTURE_DIR "/export/lang.ini"), "Deutsch",
                          kKey, reporter};
};

// Properties that the Bootstrap markup must not show are set too.
mq::SingleLineField Firma() {
    mq::SingleLineField f;
    f.name = "firma";
    f.label = "Firma";
    f.defaultValue = "Ihre Firma";
    // clearDefault writes the default as a placeholder instead of a value; size, required and
    // requiredType never reach the Bootstrap markup.
    f.clearDefault = true;
    f.maxLength = "40";
    f.size = "30";
    f.required = true;
    f.requiredType = 1;
    return f;
}

mq::MultiLineField Nachricht() {
    mq::MultiLineField f;
    f.name = "nachricht";
    f.label = "Nachricht";
    f.defaultValue = "Ihre Nachricht";
    f.width = "40";
    f.maxLength = "500";
    // The character count settings never show in the markup. maxLength 500 is what GenScriptLength
    // builds its script from, and an empty maxLength gives no script.
    f.showCharCount = true;
    f.charCountText = "Zeichen frei";
    return f;
}

mq::DropDownField Land(const std::string& options) {
    mq::DropDownField f;
    f.name = "land";
    f.label = "Land";
    f.size = "1";
    // Entries are separated by '#'; an entry of the form text|value becomes an option with a
    // value.
    f.options = options;
    return f;
}

mq::RadioField Farbe(const std::string& options) {
    mq::RadioField f;
    f.name = "farbe";
    f.label = "Farbe";
    f.options = options;
    return f;
}

mq::CheckBoxListField Interessen() {
    mq::CheckBoxListField list;
    list.name = "interessen";
    list.label = "Interessen";
    // The list's text after and each box's text after ("nie") never appear in the markup; each
    // box's default becomes its value attribute.
    list.labelAfter = "nicht gezeigt";
    list.required = true;
    for (const auto& [name, value] : {std::pair{"sport", "x"}, std::pair{"musik", "ja"}}) {
        auto box = std::make_unique<mq::CheckBoxListItem>();
        box->name = name;
        box->label = name == std::string("sport") ? "Sport" : "Musik";
        box->defaultValue = value;
        box->labelAfter = "nie";
        box->cookie = true;
        box->required = true;
        list.ItemList.push_back(std::move(box));
    }
    return list;
}

}  // namespace

// ---------------------------------------------------------------- single line and its family

TEST_F(BootstrapGenerators, CommonFrameAroundTheFirmaExample) {
    mq::SingleLineField f = Firma();
    mq::BootstrapSingleLine gen(f, ctx);
    gen.UseFieldClass = true;  // the Bootstrap markup has no field style class
    EXPECT_EQ(gen.GenCode(),
              "<div class=\"row\">\r\n"
              "\t<div class=\"col-md-2\">\r\n"
              "\t\t<label for=\"firma\" class=\"control-label\">Firma</label>\r\n"
              "\t</div>\r\n"
              "\t<div class=\"col-md-10\">\r\n"
              "\t\t<input type=\"text\" name=\"firma\" class=\"form-control\" id=\"firma\" placeholder=\"Ihre Firma\" "
              "maxLength=\"40\">\r\n"
              "\t</div>\r\n"
              "</div>\r\n");
}

TEST_F(BootstrapGenerators, SingleLineMarkup) {
    // clearDefault chooses between placeholder and value, even for an empty default. maxLength is
    // left out only when empty, and "0" is written as it is. The text after becomes a help-block
    // paragraph on its own line, with its quotes unescaped.
    const std::string input = "\t\t<input type=\"text\" name=\"firma\" class=\"form-control\" id=\"firma\" ";
    const struct {
        const char* what;
        std::string defaultValue;
        bool clearDefault;
        std::string maxLength;
        std::string labelAfter;
        std::string content;
    } cases[] = {
        {"value", "Ihre Firma", false, "40", "", input + "value=\"Ihre Firma\" maxLength=\"40\">\r\n"},
        {"empty default as value", "", false, "40", "", input + "value=\"\" maxLength=\"40\">\r\n"},
        {"empty default as placeholder", "", true, "40", "", input + "placeholder=\"\" maxLength=\"40\">\r\n"},
        {"no maximum length", "Ihre Firma", false, "", "", input + "value=\"Ihre Firma\">\r\n"},
        {"maximum length 0 written unchanged", "Ihre Firma", false, "0", "",
         input + "value=\"Ihre Firma\" maxLength=\"0\">\r\n"},
        {"help block", "", false, "", "z. B. \"Muster\" GmbH",
         input + "value=\"\">\r\n<p class=\"help-block\">z. B. \"Muster\" GmbH</p>\r\n"},
    };
    for (const auto& c : cases) {
        mq::SingleLineField f = Firma();
        f.defaultValue = c.defaultValue;
        f.clearDefault = c.clearDefault;
        f.maxLength = c.maxLength;
        f.labelAfter = c.labelAfter;
        mq::BootstrapSingleLine gen(f, ctx);
        EXPECT_EQ(gen.GenCode(), Frame("firma", "Firma", c.content)) << c.what;
    }
}

TEST_F(BootstrapGenerators, LabelAndDefaultGoInVerbatim) {
    mq::SingleLineField f = Firma();
    // Label and default are inserted without escaping and without trimming, so quotes, tags and
    // outer blanks stay.
    f.name = "x";
    f.label = "Sag \"hi\" <b>&amp;</b> ";
    f.defaultValue = " a\"b ";
    f.clearDefault = false;
    f.maxLength.clear();
    mq::BootstrapSingleLine gen(f, ctx);
    EXPECT_EQ(gen.GenCode(),
              Frame("x", "Sag \"hi\" <b>&amp;</b> ",
                    "\t\t<input type=\"text\" name=\"x\" class=\"form-control\" id=\"x\" value=\" a\"b \">\r\n"));
}

TEST_F(BootstrapGenerators, CalendarNeverWritesAMaximumLength) {
    // The calendar's maxLength is ignored, even "10"; with no default set, the value or
    // placeholder is empty.
    const std::string input = "\t\t<input type=\"text\" name=\"datum\" class=\"form-control\" id=\"datum\" ";
    const struct {
        bool clearDefault;
        std::string maxLength;
        std::string labelAfter;
        std::string content;
    } cases[] = {
        {false, "10", "", input + "value=\"\">\r\n"},
        {true, "", "", input + "placeholder=\"\">\r\n"},
        {true, "0", "TT.MM.JJJJ", input + "placeholder=\"\">\r\n<p class=\"help-block\">TT.MM.JJJJ</p>\r\n"},
    };
    for (const auto& c : cases) {
        mq::CalendarField f;
        f.name = "datum";
        f.label = "Datum";
        f.clearDefault = c.clearDefault;
        f.maxLength = c.maxLength;
        f.labelAfter = c.labelAfter;
        f.StartYear = 2000;
        f.EndYear = 2030;
        mq::BootstrapCalendar gen(f, ctx);
        EXPECT_EQ(gen.GenCode(), Frame("datum", "Datum", c.content)) << c.maxLength;
    }
}

TEST_F(BootstrapGenerators, PasswordMarkup) {
    // The same rules as for the single line field apply, with type password; size 20 is never
    // written.
    const std::string input = "\t\t<input type=\"password\" name=\"pw\" class=\"form-control\" id=\"pw\" ";
    const struct {
        bool clearDefault;
        std::string maxLength;
        std::string labelAfter;
        std::string content;
    } cases[] = {
        {false, "12", "", input + "value=\"geheim\" maxLength=\"12\">\r\n"},
        {true, "", "mind. 8 Zeichen",
         input + "placeholder=\"geheim\">\r\n<p class=\"help-block\">mind. 8 Zeichen</p>\r\n"},
    };
    for (const auto& c : cases) {
        mq::PasswordField f;
        f.name = "pw";
        f.label = "Passwort";
        f.defaultValue = "geheim";
        f.size = "20";
        f.clearDefault = c.clearDefault;
        f.maxLength = c.maxLength;
        f.labelAfter = c.labelAfter;
        mq::BootstrapPassword gen(f, ctx);
        EXPECT_EQ(gen.GenCode(), Frame("pw", "Passwort", c.content)) << c.maxLength;
    }
}

// ---------------------------------------------------------------- multi-line

TEST_F(BootstrapGenerators, MultiLineMarkup) {
    // Unlike the single line field, a placeholder goes in as an attribute before rows, and without
    // clearDefault the default stands between the tags. rows is written only for a nonempty
    // height. The help block follows the closing tag on the same line, and an empty line ends the
    // content.
    const std::string area = "\t\t<textarea id=\"textarea\" class=\"form-control\" name=\"nachricht\"";
    const struct {
        const char* what;
        bool clearDefault;
        std::string defaultValue;
        std::string height;
        std::string labelAfter;
        std::string content;
    } cases[] = {
        {"placeholder, no height: one blank before the attribute", true, "Ihre Nachricht", "", "",
         area + " placeholder=\"Ihre Nachricht\"></textarea>\r\n"},
        {"placeholder with height", true, "Ihre Nachricht", "5", "",
         area + " placeholder=\"Ihre Nachricht\" rows=\"5\"></textarea>\r\n"},
        {"empty placeholder", true, "", "", "", area + " placeholder=\"\"></textarea>\r\n"},
        {"content, no height", false, "Ihre Nachricht", "", "", area + ">Ihre Nachricht</textarea>\r\n"},
        {"content with height", false, "Ihre Nachricht", "5", "", area + " rows=\"5\">Ihre Nachricht</textarea>\r\n"},
        {"help block on the same line, then an empty line", false, "", "5", "max. 500 Zeichen",
         area + " rows=\"5\"></textarea><p class=\"help-block\">max. 500 Zeichen</p>\r\n\r\n"},
        {"help block after a placeholder", true, "Text", "", "Hilfe",
         area + " placeholder=\"Text\"></textarea><p class=\"help-block\">Hilfe</p>\r\n\r\n"},
    };
    for (const auto& c : cases) {
        mq::MultiLineField f = Nachricht();
        f.clearDefault = c.clearDefault;
        f.defaultValue = c.defaultValue;
        f.height = c.height;
        f.labelAfter = c.labelAfter;
        mq::BootstrapMultiLine gen(f, ctx);
        EXPECT_EQ(gen.GenCode(), Frame("nachricht", "Nachricht", c.content)) << c.what;
    }
}

// ---------------------------------------------------------------- dropdown

TEST_F(BootstrapGenerators, DropdownOptionItems) {
    // Entries are split at '#'; blanks in front of an entry are dropped and empty entries are
    // skipped. Only an entry with exactly one '|' and text on both sides gets a value attribute;
    // "|DE", "a|" and "a|b|c" are written whole as the option text.
    const struct {
        std::string options;
        std::string markup;
    } cases[] = {
        {"", ""},
        {"Deutschland|DE", "\t\t\t<option value=\"DE\">Deutschland</option>\r\n"},
        {"|DE", "\t\t\t<option>|DE</option>\r\n"},
        {"a|b|c", "\t\t\t<option>a|b|c</option>\r\n"},
        {"a|", "\t\t\t<option>a|</option>\r\n"},
        {"Deutschland|DE#\xC3\x96sterreich|AT#  Schweiz##",
         "\t\t\t<option value=\"DE\">Deutschland</option>\r\n"
         "\t\t\t<option value=\"AT\">\xC3\x96sterreich</option>\r\n"
         "\t\t\t<option>Schweiz</option>\r\n"},
    };
    for (const auto& c : cases) {
        mq::DropDownField f = Land(c.options);
        f.defaultValue = "DE";  // never preselects anything
        mq::BootstrapDropdown gen(f, ctx);
        // The closing tag is followed by a blank and then the text after, which is empty here.
        EXPECT_EQ(gen.GenCode(),
                  Frame("land", "Land",
                        "\t\t<select id=\"land\" name=\"land\" class=\"form-control\" size=\"1\">\r\n" + c.markup +
                            "\t\t</select> \r\n"))
            << c.options;
    }
}

TEST_F(BootstrapGenerators, DropdownSizeAndTextAfter) {
    mq::DropDownField f = Land("Herr#Frau");
    f.size.clear();
    f.labelAfter = "(Pflicht)";
    mq::BootstrapDropdown gen(f, ctx);
    // The size is written even when empty; the text after the list stays on its line.
    EXPECT_EQ(gen.GenCode(), Frame("land", "Land",
                                   "\t\t<select id=\"land\" name=\"land\" class=\"form-control\" size=\"\">\r\n"
                                   "\t\t\t<option>Herr</option>\r\n"
                                   "\t\t\t<option>Frau</option>\r\n"
                                   "\t\t</select> (Pflicht)\r\n"));
}

// Only the values of a list named "admin" or "admin2" are scrambled, and only while
// scrambleAddresses is set. "Admin" and "land" keep the plain address, and an option without a
// value has nothing to scramble.
TEST_F(BootstrapGenerators, DropdownRecipientListScramblesItsValues) {
    const struct {
        std::string name;
        bool crypt;
        std::string value;
    } cases[] = {
        {"admin", true, Scrambled("vertrieb@example.com")},
        {"admin2", true, Scrambled("vertrieb@example.com")},
        {"admin", false, "vertrieb@example.com"},
        {"Admin", true, "vertrieb@example.com"},  // the names are matched case and all
        {"land", true, "vertrieb@example.com"},
    };
    for (const auto& c : cases) {
        doc.scrambleAddresses = c.crypt;
        mq::DropDownField f = Land("Vertrieb|vertrieb@example.com#Support");
        f.name = c.name;
        mq::BootstrapDropdown gen(f, ctx);
        EXPECT_EQ(gen.GenCode(),
                  Frame(c.name, "Land",
                        "\t\t<select id=\"" + c.name + "\" name=\"" + c.name +
                            "\" class=\"form-control\" size=\"1\">\r\n"
                            "\t\t\t<option value=\"" + c.value + "\">Vertrieb</option>\r\n"
                            "\t\t\t<option>Support</option>\r\n"
                            "\t\t</select> \r\n"))
            << c.name << " " << c.crypt;
    }
}

// ---------------------------------------------------------------- checkboxes

TEST_F(BootstrapGenerators, CheckboxMarkup) {
    // The text after follows the box after one blank and ends with <br>, even when it is empty.
    // The input line is indented by two TABs inside the three-TAB label.
    for (const std::string nach : {"Ich habe die AGB gelesen", ""}) {
        mq::CheckBoxField f;
        f.name = "agb";
        f.label = "AGB";
        f.defaultValue = "ja";
        f.labelAfter = nach;
        mq::BootstrapCheckbox gen(f, ctx);
        EXPECT_EQ(gen.GenCode(),
                  Frame("agb", "AGB",
                        "\t\t<div class=\"checkbox\">\r\n"
                        "\t\t\t<label>\r\n"
                        "\t\t<input type=\"checkbox\" name=\"agb\" value=\"ja\" class=\"checkbox\"> " +
                            nach + "<br>\r\n"
                        "\t\t\t</label>\r\n"
                        "\t\t</div>\r\n"))
            << nach;
    }
}

TEST_F(BootstrapGenerators, SimpleCheckboxIsOneBareLineWithItsCaption) {
    // A box on its own has no frame and no label column: it is one input line with its label as
    // caption, and its text after is unused. The value is "x" although no default is set here.
    mq::CheckBoxListItem box;
    box.name = "sport";
    box.label = "Sport";
    box.labelAfter = "nie";
    mq::BootstrapSimpleCheckbox gen(box, ctx);
    EXPECT_EQ(gen.GenCode(), "<input type=\"checkbox\" name=\"sport\" value=\"x\" class=\"checkbox\"> Sport\r\n");
}

TEST_F(BootstrapGenerators, CheckboxListMarkup) {
    // An empty list still writes the checkbox div, with nothing between its lines.
    mq::CheckBoxListField empty;
    empty.name = "leer";
    empty.label = "Leer";
    mq::BootstrapCheckboxList emptyGen(empty, ctx);
    EXPECT_EQ(emptyGen.GenCode(), Frame("leer", "Leer", "\t\t<div class=\"checkbox\">\r\n\t\t</div>\r\n"));

    mq::CheckBoxListField list = Interessen();
    // Each box sits in its own label followed by <br>; UseFieldClass gives the same output either
    // way.
    for (const bool useFieldClass : {false, true}) {
        mq::BootstrapCheckboxList gen(list, ctx);
        gen.UseFieldClass = useFieldClass;
        EXPECT_EQ(gen.GenCode(),
                  Frame("interessen", "Interessen",
                        "\t\t<div class=\"checkbox\">\r\n"
                        "\t\t\t<label>\r\n"
                        "\t\t\t\t<input type=\"checkbox\" name=\"sport\" value=\"x\" class=\"checkbox\"> Sport\r\n"
                        "\t\t\t</label>\r\n"
                        "\t\t\t<br>\r\n"
                        "\t\t\t<label>\r\n"
                        "\t\t\t\t<input type=\"checkbox\" name=\"musik\" value=\"ja\" class=\"checkbox\"> Musik\r\n"
                        "\t\t\t</label>\r\n"
                        "\t\t\t<br>\r\n"
                        "\t\t</div>\r\n"))
            << useFieldClass;
    }
}

// ---------------------------------------------------------------- radio buttons

TEST_F(BootstrapGenerators, RadioMarkup) {
    // Buttons get ids made of the field name and their index from 0, a &nbsp; before the text, and
    // <br> only when not single line. An optional help block and then one empty line end the
    // content; without options, that is all that is left.
    const struct {
        const char* what;
        std::string options;
        bool singleline;
        std::string labelAfter;
        std::string content;
    } cases[] = {
        {"one per line", "rot#gr\xC3\xBCn#blau", false, "",
         "\t\t<input type=\"radio\" name=\"farbe\" value=\"rot\" id=\"farbe0\">&nbsp;rot<br>\r\n"
         "\t\t<input type=\"radio\" name=\"farbe\" value=\"gr\xC3\xBCn\" id=\"farbe1\">&nbsp;gr\xC3\xBCn<br>\r\n"
         "\t\t<input type=\"radio\" name=\"farbe\" value=\"blau\" id=\"farbe2\">&nbsp;blau<br>\r\n"
         "\r\n"},
        {"single line", "rot#gr\xC3\xBCn#blau", true, "",
         "\t\t<input type=\"radio\" name=\"farbe\" value=\"rot\" id=\"farbe0\">&nbsp;rot\r\n"
         "\t\t<input type=\"radio\" name=\"farbe\" value=\"gr\xC3\xBCn\" id=\"farbe1\">&nbsp;gr\xC3\xBCn\r\n"
         "\t\t<input type=\"radio\" name=\"farbe\" value=\"blau\" id=\"farbe2\">&nbsp;blau\r\n"
         "\r\n"},
        {"help block, then the empty line", "ja#nein", false, "Bitte w\xC3\xA4hlen",
         "\t\t<input type=\"radio\" name=\"farbe\" value=\"ja\" id=\"farbe0\">&nbsp;ja<br>\r\n"
         "\t\t<input type=\"radio\" name=\"farbe\" value=\"nein\" id=\"farbe1\">&nbsp;nein<br>\r\n"
         "<p class=\"help-block\">Bitte w\xC3\xA4hlen</p>\r\n"
         "\r\n"},
        {"no options", "", false, "", "\r\n"},
        {"no options, help block", "", true, "Hilfe", "<p class=\"help-block\">Hilfe</p>\r\n\r\n"},
    };
    for (const auto& c : cases) {
        mq::RadioField f = Farbe(c.options);
        f.singleline = c.singleline;
        f.labelAfter = c.labelAfter;
        f.defaultValue = "rot";  // never preselects a button
        mq::BootstrapRadio gen(f, ctx);
        EXPECT_EQ(gen.GenCode(), Frame("farbe", "Farbe", c.content)) << c.what;
    }
}

// ---------------------------------------------------------------- file upload and intermediate text

TEST_F(BootstrapGenerators, FileUploadMarkup) {
    // size 30 never reaches the input; the help block is written only for a nonempty text after.
    const std::string input =
        "\t\t<input id=\"datei\" name=\"datei\" class=\"input-file form-control\" type=\"file\">\r\n";
    for (const std::string nach : {"", "max. 2 MB"}) {
        mq::FileUploadField f;
        f.name = "datei";
        f.label = "Anhang";
        f.size = "30";
        f.labelAfter = nach;
        mq::BootstrapFileUpload gen(f, ctx);
        const std::string help = nach.empty() ? "" : "<p class=\"help-block\">max. 2 MB</p>\r\n";
        EXPECT_EQ(gen.GenCode(), Frame("datei", "Anhang", input + help)) << nach;
    }
}

TEST_F(BootstrapGenerators, IntermediateTextStandsUnderAnEmptyLabel) {
    // The label column holds an empty label without a for attribute. The field column carries the
    // class zwtext and has the field's label as its content. Text after, cookie and required give
    // no output, not even script or cookie code.
    mq::TextBlockField f;
    f.name = "zw1";
    f.label = "<b>Adresse</b>";
    f.labelAfter = "nie";
    f.cookie = true;
    f.required = true;
    mq::BootstrapText gen(f, ctx);
    EXPECT_EQ(gen.GenCode(),
              "<div class=\"row\">\r\n"
              "\t<div class=\"col-md-2\">\r\n"
              "\t\t<label class=\"control-label\"></label>\r\n"
              "\t</div>\r\n"
              "\t<div class=\"col-md-10 zwtext\">\r\n"
              "\t\t<b>Adresse</b>\r\n"
              "\t</div>\r\n"
              "</div>\r\n");
    EXPECT_EQ(gen.GenScript(), "");
    EXPECT_EQ(gen.GenSetCookieValues(), "");
    EXPECT_EQ(gen.GenSetCookie(), "");
}

// ---------------------------------------------------------------- scripts and cookie code

namespace {

// Both designs must check and remember a field alike. The outputs are checked
// for being non-empty too, so that an equality of two empty texts proves nothing.
template <class Bootstrap, class Standard>
void ExpectScriptsOfTheStandardGenerator(const mq::FormField& f, const mq::ExportContext& ctx) {
    // Both generators get the same field and context; the Standard outputs are taken once and
    // reused for the comparisons.
    Bootstrap bootstrap(f, ctx);
    Standard standard(f, ctx);
    const std::string script = standard.GenScript();
    const std::string values = standard.GenSetCookieValues();
    const std::string cookie = standard.GenSetCookie();
    EXPECT_NE(script, "") << f.ClassName();
    EXPECT_NE(values, "") << f.ClassName();
    EXPECT_NE(cookie, "") << f.ClassName();
    EXPECT_EQ(bootstrap.GenScript(), script) << f.ClassName();
    EXPECT_EQ(bootstrap.GenSetCookieValues(), values) << f.ClassName();
    EXPECT_EQ(bootstrap.GenSetCookie(), cookie) << f.ClassName();
}

}  // namespace

TEST_F(BootstrapGenerators, ScriptsAndCookieCodeComeFromTheStandardGenerator) {
    // Each language gets its own context, since the scripts carry texts from the language table,
    // as the calendar's alert below shows.
    for (const char* language : {"Deutsch", "English"}) {
        mq::ExportContext lctx(doc, platform, mq::LanguageTable::LoadFile(MQ_FIXTURE_DIR "/export/lang.ini"), language,
                               kKey, reporter);
        mq::SingleLineField single = Firma();
        single.cookie = true;
        ExpectScriptsOfTheStandardGenerator<mq::BootstrapSingleLine, mq::StandardSingleLine>(single, lctx);
        // A minimum length with its own error message makes a second configuration of the same
        // field, checked the same way.
        single.requiredType = 3;
        single.minLength = 4;
        single.errorMessage = "Zu kurz";
        ExpectScriptsOfTheStandardGenerator<mq::BootstrapSingleLine, mq::StandardSingleLine>(single, lctx);

        mq::PasswordField pass;
        pass.name = "pw";
        pass.label = "Passwort";
        ExpectScriptsOfTheStandardGenerator<mq::BootstrapPassword, mq::StandardPassword>(pass, lctx);

        mq::MultiLineField multi = Nachricht();
        ExpectScriptsOfTheStandardGenerator<mq::BootstrapMultiLine, mq::StandardMultiLine>(multi, lctx);
        // Only the multi-line generators have GenScriptLength; its script is the Standard one, and
        // it is empty once maxLength is.
        mq::BootstrapMultiLine multiGen(multi, lctx);
        mq::StandardMultiLine multiStandard(multi, lctx);
        EXPECT_NE(multiStandard.GenScriptLength(), "");
        EXPECT_EQ(multiGen.GenScriptLength(), multiStandard.GenScriptLength());
        multi.maxLength.clear();
        EXPECT_EQ(mq::BootstrapMultiLine(multi, lctx).GenScriptLength(), "");

        mq::DropDownField list = Land("Deutschland|DE#Frankreich|FR");
        ExpectScriptsOfTheStandardGenerator<mq::BootstrapDropdown, mq::StandardDropdown>(list, lctx);

        mq::CheckBoxField box;
        box.name = "agb";
        box.label = "AGB";
        ExpectScriptsOfTheStandardGenerator<mq::BootstrapCheckbox, mq::StandardCheckbox>(box, lctx);

        mq::CheckBoxListField boxes = Interessen();
        ExpectScriptsOfTheStandardGenerator<mq::BootstrapCheckboxList, mq::StandardCheckboxList>(boxes, lctx);
        // A single box of the list is checked through the simple checkbox generators.
        ExpectScriptsOfTheStandardGenerator<mq::BootstrapSimpleCheckbox, mq::StandardSimpleCheckbox>(
            *boxes.ItemList[0], lctx);

        mq::RadioField radio = Farbe("rot#blau");
        radio.errorMessage = "Farbe?";
        ExpectScriptsOfTheStandardGenerator<mq::BootstrapRadio, mq::StandardRadio>(radio, lctx);
    }
}

TEST_F(BootstrapGenerators, CalendarTakesTheStandardCalendarsCode) {
    mq::CalendarField cal;
    cal.name = "datum";
    cal.label = "Datum";
    cal.cookie = true;
    cal.requiredType = 1;  // a date is only checked for being there
    ExpectScriptsOfTheStandardGenerator<mq::BootstrapCalendar, mq::StandardCalendar>(cal, ctx);
    mq::BootstrapCalendar gen(cal, ctx);
    // Besides matching the Standard calendar, the exact text is pinned: the form is addressed as
    // document.QVFORM, each cookie block ends with an empty line, and the alert names the field by
    // its label.
    EXPECT_EQ(gen.GenSetCookieValues(), "   document.QVFORM.datum.value = GetCookie(\"datum\");\r\n\r\n");
    EXPECT_EQ(gen.GenSetCookie(), "   cookie_datum = 'datum=' + escape(document.QVFORM.datum.value);\r\n"
                                  "   document.cookie = cookie_datum;\r\n\r\n");
    EXPECT_EQ(gen.GenScript(), "if(document.QVFORM.datum.value == \"\")  {\r\n"
                               "alert(\"Bitte f\xC3\xBCllen Sie das Feld Datum aus!\");\r\n"
                               "document.QVFORM.datum.focus();\r\nreturn false;\r\n}\r\n");
}

TEST_F(BootstrapGenerators, FileUploadChecksLikeTheStandardButStoresNothing) {
    mq::FileUploadField f;
    f.name = "datei";
    f.label = "Anhang";
    f.errorMessage = "Bitte eine Datei anh\xC3\xA4ngen";
    f.cookie = true;
    mq::BootstrapFileUpload gen(f, ctx);
    // The file field's check is the Standard one, but no cookie code is written even with cookie
    // set.
    mq::StandardFileUpload standard(f, ctx);
    EXPECT_NE(standard.GenScript(), "");
    EXPECT_EQ(gen.GenScript(), standard.GenScript());
    EXPECT_EQ(gen.GenSetCookieValues(), "");
    EXPECT_EQ(gen.GenSetCookie(), "");
}

// ---------------------------------------------------------------- factory and hand-over from the field

TEST_F(BootstrapGenerators, FactoryMapsEveryKindToItsBootstrapClass) {
    // Constructing a generator only stores the field, so one field serves every kind here.
    mq::SingleLineField f = Firma();
    // Each kind constant maps to one class; both the factory function and the design's
    // MakeGenerator are checked for every kind.
    const struct {
        int kind;
        const std::type_info& type;
    } cases[] = {
        {mq::fkSingleLine, typeid(mq::BootstrapSingleLine)},  {mq::fkPassword, typeid(mq::BootstrapPassword)},
        {mq::fkDropDown, typeid(mq::BootstrapDropdown)}, {mq::fkCheckBox, typeid(mq::BootstrapCheckbox)},
        {mq::fkRadio, typeid(mq::BootstrapRadio)},       {mq::fkMultiLine, typeid(mq::BootstrapMultiLine)},
        {mq::fkTextBlock, typeid(mq::BootstrapText)},           {mq::fkCalendar, typeid(mq::BootstrapCalendar)},
        {mq::fkFileUpload, typeid(mq::BootstrapFileUpload)},   {mq::fkCheckBoxList, typeid(mq::BootstrapCheckboxList)},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<mq::FieldGenerator> generators[] = {
            mq::FieldGeneratorFactory::GetBootstrapGenerator(c.kind, f, ctx),
            mq::PageDesign::Bootstrap().MakeGenerator(c.kind, f, ctx)};
        for (const auto& gen : generators) {
            ASSERT_NE(gen, nullptr) << c.kind;
            const mq::FieldGenerator& made = *gen;
            // typeid on a reference to a polymorphic object yields the object's dynamic type, so
            // this checks the class that was actually made.
            EXPECT_EQ(typeid(made), c.type) << c.kind;
        }
    }
    // A checkbox list item, -1 and 11 yield no generator from either path.
    for (const int kind : {int{mq::fkCheckBoxListItem}, -1, 11}) {
        EXPECT_EQ(mq::FieldGeneratorFactory::GetBootstrapGenerator(kind, f, ctx), nullptr) << kind;
        EXPECT_EQ(mq::PageDesign::Bootstrap().MakeGenerator(kind, f, ctx), nullptr) << kind;
    }
}

// The same fixture under a name of its own, for the tests of the free export functions.
class FieldExportBootstrap : public BootstrapGenerators {};

TEST_F(FieldExportBootstrap, FormTypeOneGivesTheBootstrapMarkup) {
    mq::SingleLineField f = Firma();
    f.cookie = true;
    doc.formType = 1;
    const std::string bootstrap =
        Frame("firma", "Firma",
              "\t\t<input type=\"text\" name=\"firma\" class=\"form-control\" id=\"firma\" placeholder=\"Ihre Firma\" "
              "maxLength=\"40\">\r\n");
    // With formType 1, the bool argument makes no difference to the markup. Script and cookie code
    // come from the Standard generator, and the cookie restore line is pinned as text.
    EXPECT_EQ(mq::GenCode(f, ctx, true), bootstrap);
    EXPECT_EQ(mq::GenCode(f, ctx, false), bootstrap);
    mq::StandardSingleLine standard(f, ctx);
    EXPECT_EQ(mq::GenScript(f, ctx), standard.GenScript());
    EXPECT_EQ(mq::GenSetCookieValues(f, ctx), "   document.QVFORM.firma.value = GetCookie(\"firma\");\r\n\r\n");
    EXPECT_EQ(mq::GenSetCookie(f, ctx), standard.GenSetCookie());

    // The form type is read at every call.
    doc.formType = 0;
    // formType 0 gives a table row instead.
    EXPECT_TRUE(mq::GenCode(f, ctx, false).starts_with("<tr>"));
    doc.formType = 1;
    EXPECT_EQ(mq::GenCode(f, ctx, false), bootstrap);
}

TEST_F(FieldExportBootstrap, EveryKindHandsOver) {
    doc.formType = 1;
    mq::MultiLineField multi = Nachricht();
    // GenScriptLength also hands over, and it matches the Standard multi-line script.
    const std::string length = mq::GenScriptLength(multi, ctx);
    EXPECT_NE(length, "");
    EXPECT_EQ(length, mq::StandardMultiLine(multi, ctx).GenScriptLength());
    EXPECT_TRUE(mq::GenCode(multi, ctx, false).find("<textarea id=\"textarea\"") != std::string::npos);

    mq::CheckBoxListField boxes = Interessen();
    // The list's markup equals that of its Bootstrap generator, and its cookie code equals that of
    // the Standard list.
    EXPECT_EQ(mq::GenCode(boxes, ctx, false), mq::BootstrapCheckboxList(boxes, ctx).GenCode());
    EXPECT_EQ(mq::GenSetCookie(boxes, ctx), mq::StandardCheckboxList(boxes, ctx).GenSetCookie());

    doc.scrambleAddresses = true;
    mq::DropDownField admin = Land("Chef|chef@example.com");
    admin.name = "admin";
    // Scrambling also happens through the hand-over, for a dropdown named "admin".
    EXPECT_NE(mq::GenCode(admin, ctx, false).find("<option value=\"" + Scrambled("chef@example.com") + "\">Chef"),
              std::string::npos);

    // A box of a checkbox list is only written by its list.
    EXPECT_EQ(mq::GenCode(*boxes.ItemList[0], ctx, false), "");
    // The box's script is empty as well.
    EXPECT_EQ(mq::GenScript(*boxes.ItemList[0], ctx), "");
}

TEST_F(FieldExportBootstrap, FileUploadAndIntermediateTextHaveNoCookieCode) {
    doc.formType = 1;
    mq::FileUploadField file;
    file.name = "datei";
    file.cookie = true;
    mq::TextBlockField text;
    text.label = "Zwischentext";
    text.cookie = true;
    // Both fields have cookie set but write no cookie code, and their markup still starts with the
    // grid row.
    for (const mq::FormField* f : std::initializer_list<const mq::FormField*>{&file, &text}) {
        EXPECT_TRUE(mq::GenCode(*f, ctx, false).starts_with("<div class=\"row\">")) << f->ClassName();
        EXPECT_EQ(mq::GenSetCookieValues(*f, ctx), "") << f->ClassName();
        EXPECT_EQ(mq::GenSetCookie(*f, ctx), "") << f->ClassName();
    }
    EXPECT_EQ(mq::GenScript(text, ctx), "");
    // The file field keeps the Standard check; the text block has none.
    EXPECT_EQ(mq::GenScript(file, ctx), mq::StandardFileUpload(file, ctx).GenScript());
}

}  // namespace bootstrap_generators_test
