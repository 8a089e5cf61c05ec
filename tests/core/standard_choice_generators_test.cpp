// SPDX-License-Identifier: GPL-3.0-or-later
// The choice generators of the Standard design: list, checkbox, the boxes of
// a checkbox list, checkbox list and radio buttons. Every expected text is
// written out by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "export/export_context.h"
#include "export/field_export.h"
#include "export/standard_generators.h"
#include "model/document.h"
#include "model/form_fields.h"
#include "model/reporter.h"
#include "persistence/base64.h"
#include "settings/app_folders.h"
#include "settings/language.h"
#include "test_paths.h"
#include "test_support.h"

namespace standard_choice_generators_test {

namespace {

// The scramble key is handed to the export context, and Unscramble and the last test XOR with the
// same value, so they must match it.
constexpr unsigned char kKey = 77;

// The table row the Standard design wraps around a field: a right-aligned label cell, then the
// field cell, with CRLF line ends and the two spaces before valign exactly as the generators write
// them.
std::string Row(const std::string& label, const std::string& cell) {
    return "<tr><td align=\"right\"  valign=\"top\" class=\"my\" nowrap>" + label + "</td>\r\n<td class=\"my\">\r\n" +
           cell + "</td></tr>\r\n";
}

// What the form mailer does with a scrambled value: Base64, then XOR with the key.
std::string Unscramble(const std::string& scrambled) {
    // The text is decoded first, then each byte is XORed, which reverses Base64Encode of the XORed
    // address as built in the last test.
    std::string bytes = mq::Base64Decode(scrambled);
    for (char& c : bytes) c = static_cast<char>(static_cast<unsigned char>(c) ^ kKey);
    return bytes;
}

// Each test gets a fresh temporary folder, an empty document and a new reporter; changes to doc,
// such as scrambleAddresses or formType, reach generators that are built afterwards.
class StandardChoiceGenerators : public ::testing::Test {
protected:
    mqtest::TempDir dir;
    mq::Document doc;
    mq::AppFolders platform{dir.Folder(), dir.Folder()};
    mq::RecordingReporter reporter;
    // The interface language is Deutsch, and the language texts are loaded from the fixture file.
    mq::ExportContext ctx{doc, platform, mq::LanguageTable::LoadFile(MQ_FIXTURE_DIR "/export/lang.ini"), "Deutsch",
                          kKey, reporter};
};

mq::DropDownField Dropdown(const std::string& options) {
    mq::DropDownField f;
    f.name = "Anrede";
    f.label = "Anrede";
    f.size = "1";
    f.options = options;
    return f;
}

// The option lines of a dropdown named "Anrede" with no text after it.
std::string DropdownRow(const std::string& options) {
    return Row("Anrede", "<select name=\"Anrede\" size=\"1\">" + options + "</select> ");
}

}  // namespace

// ---------------------------------------------------------------- dropdown

TEST_F(StandardChoiceGenerators, DropdownMarkup) {
    // labelAfter follows the closing select tag after one space, and the size text is copied as it
    // is given.
    mq::DropDownField f = Dropdown("Herr#Frau");
    f.labelAfter = "bitte w\xC3\xA4hlen";
    f.size = "5";
    mq::StandardDropdown gen(f, ctx);
    EXPECT_EQ(gen.GenCode(), Row("Anrede", "<select name=\"Anrede\" size=\"5\"><option>Herr</option>\r\n"
                                           "<option>Frau</option>\r\n</select> bitte w\xC3\xA4hlen"));
    // UseFieldClass puts class="field" after the size attribute, before the options.
    gen.UseFieldClass = true;
    EXPECT_EQ(gen.GenCode(), Row("Anrede", "<select name=\"Anrede\" size=\"5\" class=\"field\"><option>Herr</option>"
                                           "\r\n<option>Frau</option>\r\n</select> bitte w\xC3\xA4hlen"));
}

TEST_F(StandardChoiceGenerators, DropdownOptionItems) {
    // Worked rules: items are split on "#" and on line breaks, and "a|b" gives value b shown as a;
    // "a|", "|b" and "a|b|c" have no usable pair and stay whole text without a value; empty parts
    // vanish, so "a|||b" pairs a with b and "" or "#" give no option; leading blanks go and
    // trailing ones stay; quotes keep "#" and "|" inside one item.
    const struct {
        std::string options;
        std::string markup;
    } cases[] = {
        {"Herr#Frau# Firma", "<option>Herr</option>\r\n<option>Frau</option>\r\n<option>Firma</option>\r\n"},
        {"Bitte w\xC3\xA4hlen#Herr|m#Frau|w",
         "<option>Bitte w\xC3\xA4hlen</option>\r\n<option value=\"m\">Herr</option>\r\n"
         "<option value=\"w\">Frau</option>\r\n"},
        {"a|b", "<option value=\"b\">a</option>\r\n"},
        {"a|", "<option>a|</option>\r\n"},
        {"|b", "<option>|b</option>\r\n"},
        {"a|b|c", "<option>a|b|c</option>\r\n"},
        {"a|||b", "<option value=\"b\">a</option>\r\n"},      // empty parts are dropped, two remain
        {"a | \tb ", "<option value=\"b \">a </option>\r\n"},  // blanks before a part go, blanks after it stay
        {"\"x#y\"#z", "<option>\"x#y\"</option>\r\n<option>z</option>\r\n"},
        {"'a|b'|c", "<option value=\"c\">'a|b'</option>\r\n"},
        {"eins\r\nzwei", "<option>eins</option>\r\n<option>zwei</option>\r\n"},
        {"##a##", "<option>a</option>\r\n"},
        {"", ""},
        {"#", ""},
    };
    // Each case builds a fresh generator, so nothing carries over between cases.
    for (const auto& c : cases) {
        mq::DropDownField f = Dropdown(c.options);
        mq::StandardDropdown gen(f, ctx);
        EXPECT_EQ(gen.GenCode(), DropdownRow(c.markup)) << c.options;
    }
}

// Only the names admin, admin1 and admin2, matched case-sensitively, get their values scrambled,
// and only while the document asks for it.
TEST_F(StandardChoiceGenerators, RecipientListValuesAreScrambledWhenAsked) {
    const struct {
        std::string name;
        bool scrambleAddresses;
        bool scrambled;
    } cases[] = {
        {"admin", true, true},   {"admin1", true, true},  {"admin2", true, true},
        {"admin", false, false}, {"admin1", false, false},
        {"Admin", true, false},  {"admin3", true, false}, {"Anrede", true, false},
    };
    for (const auto& c : cases) {
        doc.scrambleAddresses = c.scrambleAddresses;
        mq::DropDownField f = Dropdown("Vertrieb|vertrieb@example.com#Support");
        f.name = c.name;
        mq::StandardDropdown gen(f, ctx);
        const std::string code = gen.GenCode();
        const std::string head = "<select name=\"" + c.name + "\" size=\"1\"><option value=\"";
        // The first option's value runs from after 'option value="' to the next quote; Base64
        // output contains no quote, so this stops at the attribute's end.
        const size_t begin = code.find(head);
        ASSERT_NE(begin, std::string::npos) << c.name;
        const size_t valueStart = begin + head.size();
        const size_t valueEnd = code.find('"', valueStart);
        const std::string value = code.substr(valueStart, valueEnd - valueStart);
        // A scrambled value must differ from the address and still decode back to it.
        if (c.scrambled) {
            EXPECT_NE(value, "vertrieb@example.com") << c.name;
            EXPECT_EQ(Unscramble(value), "vertrieb@example.com") << c.name;
        } else {
            EXPECT_EQ(value, "vertrieb@example.com") << c.name << " " << c.scrambleAddresses;
        }
        // The shown text and an item without a value are never scrambled.
        EXPECT_NE(code.find("\">Vertrieb</option>\r\n<option>Support</option>\r\n</select> "), std::string::npos)
            << c.name;
    }
}

// A size of exactly "0" or "1" makes the check reject index 0 as well as nothing selected; any
// other size text, even "01", "1 " or empty, rejects only -1.
TEST_F(StandardChoiceGenerators, DropdownCheckByListSize) {
    const struct {
        std::string size;
        const char* firstAllowed;
    } cases[] = {
        {"0", "1"}, {"1", "1"}, {"5", "0"}, {"", "0"}, {"01", "0"}, {"1 ", "0"}, {"2", "0"},
    };
    for (const auto& c : cases) {
        mq::DropDownField f = Dropdown("a#b");
        f.size = c.size;
        f.label = "Ihre Anrede";
        mq::StandardDropdown gen(f, ctx);
        // Without its own message, the alert names the field by its label.
        EXPECT_EQ(gen.GenScript(), std::string("if (document.QVFORM.Anrede.selectedIndex < ") + c.firstAllowed +
                                       ")\r\n{\r\nalert(\"Bitte w\xC3\xA4hlen Sie etwas im Feld Ihre Anrede aus!\");"
                                       "\r\ndocument.QVFORM.Anrede.focus();\r\nreturn (false);\r\n}\r\n")
            << "'" << c.size << "'";
    }
}

TEST_F(StandardChoiceGenerators, DropdownMessageAndItsGermanDefault) {
    // A field's own message replaces the default text as it is written.
    mq::DropDownField f = Dropdown("a#b");
    f.errorMessage = "Anrede w\xC3\xA4hlen!";
    mq::StandardDropdown gen(f, ctx);
    EXPECT_EQ(gen.GenScript(), "if (document.QVFORM.Anrede.selectedIndex < 1)\r\n{\r\nalert(\"Anrede w\xC3\xA4hlen!\");"
                               "\r\ndocument.QVFORM.Anrede.focus();\r\nreturn (false);\r\n}\r\n");
    // The default text is German in every interface language.
    mq::ExportContext english(doc, platform, mq::LanguageTable::LoadFile(MQ_FIXTURE_DIR "/export/lang.ini"),
                              "English", kKey, reporter);
    // With the message cleared and the context set to English, the default alert is still the
    // German text, with the field's label filled in.
    f.errorMessage.clear();
    mq::StandardDropdown englishGen(f, english);
    EXPECT_NE(englishGen.GenScript().find("alert(\"Bitte w\xC3\xA4hlen Sie etwas im Feld Anrede aus!\");\r\n"),
              std::string::npos);
}

// The cookie stores the selected index, not the text, and restoring sets selectedIndex from
// GetCookie.
TEST_F(StandardChoiceGenerators, DropdownCookiesStoreTheSelectedIndex) {
    mq::DropDownField f = Dropdown("a#b");
    mq::StandardDropdown gen(f, ctx);
    EXPECT_EQ(gen.GenSetCookie(), "   cookie_Anrede = 'Anrede=' + document.QVFORM.Anrede.selectedIndex;\r\n"
                                  "   document.cookie = cookie_Anrede;\r\n\r\n");
    EXPECT_EQ(gen.GenSetCookieValues(), "   document.QVFORM.Anrede.selectedIndex = GetCookie(\"Anrede\");\r\n\r\n");
}

// ---------------------------------------------------------------- checkbox

namespace {

// The check expected for AgbBox: the default alert with the label, then focus, then return false,
// spaced as the generator writes it.
const std::string kAgbCheck =
    "if(document.QVFORM.AGB.checked  == false)\r\n"
    "    {\r\n"
    "alert(\"Bitte kreuzen Sie das Feld Die AGB an!\");\r\n"
    "     document.QVFORM.AGB.focus();\r\n"
    "     return false;\r\n"
    "    }\r\n";

mq::CheckBoxField AgbBox() {
    mq::CheckBoxField f;
    f.name = "AGB";
    f.label = "Die AGB";
    f.labelAfter = "gelesen";
    f.defaultValue = "ja";
    return f;
}

}  // namespace

TEST_F(StandardChoiceGenerators, CheckboxMarkup) {
    mq::CheckBoxField f = AgbBox();
    mq::StandardCheckbox gen(f, ctx);
    // The box's value attribute comes from defaultValue.
    EXPECT_EQ(gen.GenCode(), Row("Die AGB", "<input type=\"Checkbox\" name=\"AGB\" value=\"ja\"> gelesen"));
    gen.UseFieldClass = true;
    EXPECT_EQ(gen.GenCode(),
              Row("Die AGB", "<input type=\"Checkbox\" name=\"AGB\" value=\"ja\" class=\"field\"> gelesen"));
}

TEST_F(StandardChoiceGenerators, CheckboxCheckAndCookies) {
    mq::CheckBoxField f = AgbBox();
    mq::StandardCheckbox gen(f, ctx);
    EXPECT_EQ(gen.GenScript(), kAgbCheck);
    // The generator reads the field when asked, so a message set after construction shows in the
    // next GenScript, inserted exactly as written.
    f.errorMessage = "Bitte \"AGB\" akzeptieren";
    EXPECT_EQ(gen.GenScript(), "if(document.QVFORM.AGB.checked  == false)\r\n    {\r\n"
                               "alert(\"Bitte \"AGB\" akzeptieren\");\r\n"
                               "     document.QVFORM.AGB.focus();\r\n     return false;\r\n    }\r\n");
    // The cookie stores true or false; restoring only ever ticks the box, never unticks it.
    EXPECT_EQ(gen.GenSetCookie(), "   if (document.QVFORM.AGB.checked) cookie_AGB = 'AGB=true';\r\n"
                                  "   else cookie_AGB = 'AGB=false';\r\n"
                                  "   document.cookie = cookie_AGB;\r\n\r\n");
    EXPECT_EQ(gen.GenSetCookieValues(),
              "   if (GetCookie(\"AGB\") == 'true') document.QVFORM.AGB.checked  = true;\r\n\r\n");
}

// ---------------------------------------------------------------- checkbox list

namespace {

// The label is the name followed by " gern", so the expected alerts quote, for example, "Musik
// gern".
std::unique_ptr<mq::CheckBoxListItem> Box(const std::string& name, const std::string& value, bool required,
                                          bool cookie, const std::string& errorMessage = "") {
    auto box = std::make_unique<mq::CheckBoxListItem>();
    box->name = name;
    box->label = name + " gern";
    box->defaultValue = value;
    box->required = required;
    box->cookie = cookie;
    box->errorMessage = errorMessage;
    return box;
}

// Sport: optional, remembered. Musik: must be ticked. Kunst: must be ticked, own message, remembered.
mq::CheckBoxListField Interests(bool required, const std::string& errorMessage = "") {
    mq::CheckBoxListField list;
    list.name = "Interessen";
    list.label = "Interessen";
    // labelAfter is set so that the list's markup can show it is left out.
    list.labelAfter = "nie gezeigt";
    list.required = required;
    list.errorMessage = errorMessage;
    list.ItemList.push_back(Box("Sport", "x", false, true));
    list.ItemList.push_back(Box("Musik", "ja", true, false));
    list.ItemList.push_back(Box("Kunst", "1", true, true, "Kunst fehlt"));
    return list;
}

// The same shape as the single checkbox check, built for any box name and alert line.
std::string MemberCheck(const std::string& name, const std::string& alert) {
    return "if(document.QVFORM." + name + ".checked  == false)\r\n    {\r\n" + alert + "     document.QVFORM." + name +
           ".focus();\r\n     return false;\r\n    }\r\n";
}

// Checks for the two required boxes: Musik with the default text and Kunst with its own message;
// Sport is not required and gets none.
const std::string kMemberChecks =
    MemberCheck("Musik", "alert(\"Bitte kreuzen Sie das Feld Musik gern an!\");\r\n") +
    MemberCheck("Kunst", "alert(\"Kunst fehlt\");\r\n");

// Sets $check when any of the three boxes of Interests is ticked and alerts otherwise, without
// setting focus.
std::string GroupCheck(const std::string& alert) {
    return "{\r\n"
           "\t  $check = false;\r\n"
           "\tif (document.QVFORM.Sport.checked) $check = true;\r\n"
           "\tif (document.QVFORM.Musik.checked) $check = true;\r\n"
           "\tif (document.QVFORM.Kunst.checked) $check = true;\r\n"
           "\tif ($check==false)\r\n"
           "\t{\r\n"
           "\t\t" + alert + "\r\n"
           "\t\treturn false;\r\n"
           "\t}\r\n"
           "}\r\n\r\n";
}

}  // namespace

// A box of a list is written bare, as input, label, <br> and CRLF, with no table row around it.
TEST_F(StandardChoiceGenerators, BoxOfAListHasNoRowOfItsOwn) {
    auto box = Box("News", "x", false, false);
    mq::StandardSimpleCheckbox gen(*box, ctx);
    EXPECT_EQ(gen.GenCode(), "<input type=\"Checkbox\" name=\"News\" value=\"x\"> News gern<br>\r\n");
    gen.UseFieldClass = true;
    EXPECT_EQ(gen.GenCode(), "<input type=\"Checkbox\" name=\"News\" value=\"x\" class=\"field\"> News gern<br>\r\n");
    // Its check is the checkbox check, whatever its own flag says.
    EXPECT_EQ(gen.GenScript(), MemberCheck("News", "alert(\"Bitte kreuzen Sie das Feld News gern an!\");\r\n"));
}

// UseFieldClass set on the list reaches every box, and the list's own labelAfter is never written.
TEST_F(StandardChoiceGenerators, CheckboxListMarkupPassesTheClassOn) {
    mq::CheckBoxListField list = Interests(false);
    for (const bool useFieldClass : {false, true}) {
        const std::string cls = useFieldClass ? " class=\"field\"" : "";
        mq::StandardCheckboxList gen(list, ctx);
        gen.UseFieldClass = useFieldClass;
        EXPECT_EQ(gen.GenCode(), Row("Interessen", "<input type=\"Checkbox\" name=\"Sport\" value=\"x\"" + cls +
                                                       "> Sport gern<br>\r\n"
                                                       "<input type=\"Checkbox\" name=\"Musik\" value=\"ja\"" + cls +
                                                       "> Musik gern<br>\r\n"
                                                       "<input type=\"Checkbox\" name=\"Kunst\" value=\"1\"" + cls +
                                                       "> Kunst gern<br>\r\n"));
    }
    // Even an empty list writes its row, with an empty field cell.
    mq::CheckBoxListField empty;
    empty.label = "Leer";
    mq::StandardCheckboxList gen(empty, ctx);
    EXPECT_EQ(gen.GenCode(), Row("Leer", ""));
}

// A required list puts the group check first and the member checks after it; the list's message
// replaces only the group's alert, while the boxes keep their own texts.
TEST_F(StandardChoiceGenerators, CheckboxListChecks) {
    const struct {
        const char* what;
        bool required;
        std::string errorMessage;
        std::string expected;
    } cases[] = {
        {"group check with the language texts around the quoted label", true, "",
         GroupCheck("alert(\"Bitte w\xC3\xA4hlen Sie in der Liste \\\"Interessen\\\" mindestens einen Eintrag "
                    "aus!\");") +
             kMemberChecks},
        {"group check with the list's message", true, "Mindestens eins!",
         GroupCheck("alert(\"Mindestens eins!\");") + kMemberChecks},
        {"list not required: only the required boxes", false, "Mindestens eins!", kMemberChecks},
    };
    for (const auto& c : cases) {
        mq::CheckBoxListField list = Interests(c.required, c.errorMessage);
        mq::StandardCheckboxList gen(list, ctx);
        EXPECT_EQ(gen.GenScript(), c.expected) << c.what;
    }

    // The required flags are read at each GenScript call, so dropping Kunst and then Musik shrinks
    // the script to one check and then to nothing.
    mq::CheckBoxListField onlySecond = Interests(false);
    onlySecond.ItemList[2]->required = false;
    mq::StandardCheckboxList gen(onlySecond, ctx);
    EXPECT_EQ(gen.GenScript(), MemberCheck("Musik", "alert(\"Bitte kreuzen Sie das Feld Musik gern an!\");\r\n"));
    onlySecond.ItemList[1]->required = false;
    EXPECT_EQ(gen.GenScript(), "");
}

// Cookies follow each box's own flag; the list's flag is ignored both when it is false and when it
// is true.
TEST_F(StandardChoiceGenerators, CheckboxListCookiesComeFromTheRememberedBoxes) {
    mq::CheckBoxListField list = Interests(false);
    list.cookie = false;  // the list decides per box, not by its own flag
    mq::StandardCheckboxList gen(list, ctx);
    EXPECT_EQ(gen.GenSetCookie(), "   if (document.QVFORM.Sport.checked) cookie_Sport = 'Sport=true';\r\n"
                                  "   else cookie_Sport = 'Sport=false';\r\n"
                                  "   document.cookie = cookie_Sport;\r\n\r\n"
                                  "   if (document.QVFORM.Kunst.checked) cookie_Kunst = 'Kunst=true';\r\n"
                                  "   else cookie_Kunst = 'Kunst=false';\r\n"
                                  "   document.cookie = cookie_Kunst;\r\n\r\n");
    EXPECT_EQ(gen.GenSetCookieValues(),
              "   if (GetCookie(\"Sport\") == 'true') document.QVFORM.Sport.checked  = true;\r\n\r\n"
              "   if (GetCookie(\"Kunst\") == 'true') document.QVFORM.Kunst.checked  = true;\r\n\r\n");

    list.cookie = true;
    for (auto& box : list.ItemList) box->cookie = false;
    EXPECT_EQ(gen.GenSetCookie(), "");
    EXPECT_EQ(gen.GenSetCookieValues(), "");
}

// ---------------------------------------------------------------- radio buttons

namespace {

mq::RadioField Colours(const std::string& options) {
    mq::RadioField f;
    f.name = "Farbe";
    f.label = "Lieblingsfarbe";
    f.labelAfter = "(eine)";
    f.options = options;
    return f;
}

}  // namespace

// Each button uses its item text as both value and label; singleline drops the <br>, quotes keep
// "#" inside one item, and labelAfter follows the last button directly.
TEST_F(StandardChoiceGenerators, RadioMarkup) {
    const struct {
        const char* what;
        std::string options;
        bool singleline;
        bool useFieldClass;
        std::string buttons;
    } cases[] = {
        {"one per line", "rot#gr\xC3\xBCn# blau", false, false,
         "<input type=\"radio\" name=\"Farbe\" value=\"rot\">rot<br>\r\n"
         "<input type=\"radio\" name=\"Farbe\" value=\"gr\xC3\xBCn\">gr\xC3\xBCn<br>\r\n"
         "<input type=\"radio\" name=\"Farbe\" value=\"blau\">blau<br>\r\n"},
        {"single line, class", "rot#blau", true, true,
         "<input type=\"radio\" name=\"Farbe\" value=\"rot\" class=\"field\">rot\r\n"
         "<input type=\"radio\" name=\"Farbe\" value=\"blau\" class=\"field\">blau\r\n"},
        {"quoted separator", "\"rot#blau\"#gelb", false, false,
         "<input type=\"radio\" name=\"Farbe\" value=\"\"rot#blau\"\">\"rot#blau\"<br>\r\n"
         "<input type=\"radio\" name=\"Farbe\" value=\"gelb\">gelb<br>\r\n"},
        {"no items", "", false, false, ""},
    };
    for (const auto& c : cases) {
        mq::RadioField f = Colours(c.options);
        f.singleline = c.singleline;
        mq::StandardRadio gen(f, ctx);
        gen.UseFieldClass = c.useFieldClass;
        EXPECT_EQ(gen.GenCode(), Row("Lieblingsfarbe", c.buttons + "(eine)")) << c.what;
    }
}

// The check loops over the group and alerts when no button is checked; unlike the other checks it
// sets no focus, and the default text ends in a space after the label.
TEST_F(StandardChoiceGenerators, RadioCheckSetsNoFocus) {
    const std::string head =
        "var Option = false;\r\n"
        "for (i = 0;  i < document.QVFORM.Farbe.length;  i++)\r\n"
        "  {\r\n"
        "    if (document.QVFORM.Farbe[ i ].checked)\r\n"
        "        Option = true;\r\n"
        "  }\r\n"
        "  if (!Option)\r\n"
        "  {\r\n";
    const std::string tail =
        "    return (false);\r\n"
        "  }\r\n";
    mq::RadioField f = Colours("rot#blau");
    mq::StandardRadio gen(f, ctx);
    EXPECT_EQ(gen.GenScript(),
              head + "alert(\"Bitte w\xC3\xA4hlen Sie eine Option im Feld Lieblingsfarbe \");\r\n" + tail);
    f.errorMessage = "Farbe?";
    EXPECT_EQ(gen.GenScript(), head + "alert(\"Farbe?\");\r\n" + tail);
}

// The cookie stores the index of the checked button; restoring checks the button at that index
// when the cookie is not empty.
TEST_F(StandardChoiceGenerators, RadioCookiesStoreTheCheckedIndex) {
    mq::RadioField f = Colours("rot#blau");
    mq::StandardRadio gen(f, ctx);
    EXPECT_EQ(gen.GenSetCookie(), "    for (i = 0;  i < document.QVFORM.Farbe.length;  i++)\r\n"
                                  "\t\t{\r\n"
                                  "\t\t  if (document.QVFORM.Farbe[i].checked)\r\n"
                                  "\t\t  {\r\n"
                                  "\t\t      cookie_Farbe = 'Farbe=' + i;\r\n"
                                  "\t\t      document.cookie = cookie_Farbe;\r\n"
                                  "\t\t  }\r\n"
                                  "\t\t}\r\n\r\n");
    EXPECT_EQ(gen.GenSetCookieValues(), "    iFarbe = GetCookie(\"Farbe\");\r\n"
                                        "if (iFarbe != \"\")   document.QVFORM.Farbe[iFarbe].checked  = true;\r\n\r\n");
}

// ---------------------------------------------------------------- hand-over from the field

class FieldExportChoices : public StandardChoiceGenerators {};

// The free functions use the Standard generators when formType is 0, and the third GenCode
// argument switches the field class on; with formType 5 the same calls return empty strings.
TEST_F(FieldExportChoices, CheckboxListThroughTheFieldOperations) {
    doc.formType = 0;
    mq::CheckBoxListField list = Interests(true);
    EXPECT_NE(mq::GenCode(list, ctx, true).find("name=\"Kunst\" value=\"1\" class=\"field\"> Kunst gern<br>\r\n"),
              std::string::npos);
    EXPECT_EQ(mq::GenCode(list, ctx, false).find("class=\"field\""), std::string::npos);
    EXPECT_EQ(mq::GenScript(list, ctx),
              GroupCheck("alert(\"Bitte w\xC3\xA4hlen Sie in der Liste \\\"Interessen\\\" mindestens einen Eintrag "
                         "aus!\");") +
                  kMemberChecks);
    EXPECT_NE(mq::GenSetCookie(list, ctx).find("cookie_Kunst = 'Kunst=true';"), std::string::npos);

    doc.formType = 5;
    EXPECT_EQ(mq::GenCode(list, ctx, true), "");
    EXPECT_EQ(mq::GenScript(list, ctx), "");
    EXPECT_EQ(mq::GenSetCookie(list, ctx), "");
}

// Every choice kind also goes through the free functions; the admin dropdown's value must equal
// Base64 of the address XORed byte by byte with kKey.
TEST_F(FieldExportChoices, EveryChoiceKindHandsOverOnTheStandardDesign) {
    doc.formType = 0;
    doc.scrambleAddresses = true;
    mq::DropDownField admin = Dropdown("Chef|chef@example.com");
    admin.name = "admin";
    std::string xored = "chef@example.com";
    for (char& c : xored) c = static_cast<char>(static_cast<unsigned char>(c) ^ kKey);
    const std::string code = mq::GenCode(admin, ctx, false);
    EXPECT_NE(code.find("<option value=\"" + mq::Base64Encode(xored) + "\">Chef</option>\r\n"), std::string::npos)
        << code;
    mq::CheckBoxField box = AgbBox();
    EXPECT_EQ(mq::GenScript(box, ctx), kAgbCheck);
    mq::RadioField radio = Colours("rot");
    EXPECT_EQ(mq::GenSetCookieValues(radio, ctx),
              "    iFarbe = GetCookie(\"Farbe\");\r\n"
              "if (iFarbe != \"\")   document.QVFORM.Farbe[iFarbe].checked  = true;\r\n\r\n");
}

}  // namespace standard_choice_generators_test
