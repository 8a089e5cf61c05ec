// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "model/errors.h"
#include "persistence/base64.h"
#include "persistence/file_io.h"
#include "persistence/project_file.h"
#include "test_paths.h"
#include "test_support.h"

namespace project_file_test {

using namespace mq;

namespace {

// A document that differs from the initial one in every setting and holds one
// field of every kind, with every property set.
Document MakeRichDocument() {
    Document d;
    // The ampersand and angle brackets make the writer escape them and the reader undo it.
    d.formTitle = "Anfrage & <Kontakt>";
    // CR LF here has to survive the round trip, which turns every line break into one LF and back.
    d.introduction = "Zeile 1\r\nZeile 2\r\n";
    d.closingText = "Ende";
    d.tableWidth = "75 %";
    d.tableAlignment = 2;
    d.printButton = true;
    d.resetButton = false;
    d.printButtonText = "Print";
    d.sendButtonText = "Send";
    d.resetButtonText = "Reset";
    d.formType = 1;
    d.headerFont = "Verdana,Arial,Geneva";
    d.headerFontSize = "20";
    d.backgroundColor = "A0B0C0";
    d.standardButtons = false;
    d.standardFields = false;
    d.fieldTextColor = "112233";
    d.bootstrapBackgroundColor = "F0F0F0";
    d.bootstrapLabelColumns = "4";
    d.bootstrapFieldSize = 2;
    d.bootstrapSendButtonColors = false;
    d.bootstrapResetButtonColors = true;
    // Settings with a default cannot be stored empty, so give each one a value of its own.
    for (std::string* colour : {&d.bootstrapHeaderColor, &d.bootstrapTextColor, &d.bootstrapFieldBackground,
                                &d.bootstrapSendButtonText, &d.bootstrapSendButtonBackground,
                                &d.bootstrapSendButtonHoverText, &d.bootstrapSendButtonHoverBackground,
                                &d.bootstrapResetButtonText, &d.bootstrapResetButtonBackground,
                                &d.bootstrapResetButtonHoverText, &d.bootstrapResetButtonHoverBackground,
                                &d.bootstrapPrintButtonText, &d.bootstrapPrintButtonBackground,
                                &d.bootstrapPrintButtonHoverText, &d.bootstrapPrintButtonHoverBackground})
        *colour = "123456";
    d.recipient = "a@example.com";
    d.recipient1 = "b@example.com";
    d.recipient2 = "c@example.com";
    d.scrambleAddresses = true;
    d.mailFormat = 2;
    d.subject = "Betreff";
    d.pageTitle = "Titel";
    d.thanksPage = "https://example.com/thanks";
    d.senderCopy = true;
    d.target = "_blank";
    d.captcha = true;
    d.captchaLabel = "Code";
    d.mailText = "Mail [name]\r\n";
    d.accessiblePage = true;
    d.localLibraries = true;
    d.formMailer = "https://example.com/formmail.php?x=1&y=2";
    // The aggregate fills the target field by field; the XML check later lists protocol, host,
    // port, user, login, both folders and the plain-FTP flag.
    d.publishTarget = {PublishProtocol::FtpsImplicit, "ftp.example.com", 2990, "webmaster", PublishLogin::KeyFile,
                       "/home/me/.ssh/id_ed25519", "/var/www/html/kontakt", "mailer & co", "https://example.com/k.html",
                       "https://example.com/m/formmail.php", true};
    auto& e = d.extra;
    e.copyFields = true;
    e.ipInformation = true;
    e.hideEmptyFields = true;
    e.exportFileName = "out.htm";
    e.tax = "netto";
    e.encoding = "utf-8";
    e.properties = {"Autor", "Kommentar\r\nzweite Zeile", "Titel", "Firma", "https://example.com"};
    e.errorPages = {"ip.htm", "file.htm", "captcha.htm"};
    e.errorMessages.captchaErrorMessage = "Falscher Code";
    e.calendarStyle = {"Verdana", "11", "111111", "222222", "333333", "444444", "555555", "2", "dashed", "666666", 4};
    // Stored as Base64 of the bytes, so the CR LF and the bytes beyond ASCII must come back
    // unchanged.
    e.standardTemplate = "<html>\r\n<!-- FORM -->\r\n<p>\xC3\xA4\xE2\x82\xAC</p>\r\n</html>\r\n";
    e.bootstrapTemplate = "<html>bootstrap</html>";

    auto einz = std::make_unique<SingleLineField>();
    einz->name = "email";
    einz->label = "E-Mail <b>*</b>";
    einz->labelAfter = "after";
    einz->required = true;
    einz->errorMessage = "Bitte \"E-Mail\" angeben";
    einz->cookie = true;
    einz->defaultValue = "you@example.com";
    einz->size = "30";
    einz->maxLength = "80";
    einz->clearDefault = true;
    einz->requiredType = 3;
    einz->minLength = 5;
    // A set purpose makes the writer emit the field's <zweck> element.
    einz->purpose = InputPurpose::Email;
    d.fields.Add(std::move(einz));

    auto cal = std::make_unique<CalendarField>();
    cal->name = "date";
    cal->defaultValue = "01.01.2027";
    // Both years are needed: a calendar without a start year fails to load.
    cal->StartYear = 2020;
    cal->EndYear = 2030;
    cal->requiredType = 1;
    d.fields.Add(std::move(cal));

    auto mehrz = std::make_unique<MultiLineField>();
    mehrz->name = "message";
    mehrz->defaultValue = "Line 1\r\nLine 2";
    mehrz->height = "5";
    mehrz->width = "40";
    mehrz->maxLength = "500";
    mehrz->clearDefault = true;
    mehrz->showCharCount = true;
    mehrz->charCountText = "Zeichen \xC3\xBC" "brig";
    d.fields.Add(std::move(mehrz));

    auto pass = std::make_unique<PasswordField>();
    pass->name = "pw";
    pass->defaultValue = "secret";
    pass->size = "10";
    pass->maxLength = "20";
    pass->clearDefault = true;
    d.fields.Add(std::move(pass));

    auto drop = std::make_unique<DropDownField>();
    drop->name = "admin";
    drop->defaultValue = "unused";
    drop->options = "Sales|sales@example.com#Support|support@example.com";
    drop->size = "1";
    d.fields.Add(std::move(drop));

    auto radio = std::make_unique<RadioField>();
    radio->name = "salutation";
    radio->defaultValue = "unused";
    radio->options = "Herr#Frau";
    radio->singleline = true;
    d.fields.Add(std::move(radio));

    auto check = std::make_unique<CheckBoxField>();
    check->name = "consent";
    check->defaultValue = "yes";
    check->required = true;
    d.fields.Add(std::move(check));

    auto list = std::make_unique<CheckBoxListField>();
    list->name = "topics";
    list->required = true;
    // Two boxes with cookies set; once reloaded each has the kind fkCheckBoxListItem.
    for (const char* n : {"news", "offers"}) {
        auto box = std::make_unique<CheckBoxListItem>();
        box->name = n;
        box->label = std::string("Label ") + n;
        box->defaultValue = n;
        box->cookie = true;
        list->ItemList.push_back(std::move(box));
    }
    d.fields.Add(std::move(list));

    auto file = std::make_unique<FileUploadField>();
    file->name = "upload";
    file->size = "25";
    d.fields.Add(std::move(file));

    auto zw = std::make_unique<TextBlockField>();
    zw->label = "<h3>Zwischentext</h3>\r\nmit Zeilen";
    d.fields.Add(std::move(zw));
    // Ten fields in all; the tests index the calendar at 1, the checkbox list at 7 and the text
    // block at 9.
    return d;
}

std::string Wrap(const std::string& content, const std::string& items = "") {
    // The smallest envelope the reader accepts: the Prog marker, then the given content, then an
    // ItemList that is always present, so loading it replaces the document's fields even when
    // items is empty.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><xml><FileInfo><Prog>Mailquill</Prog><Version>1</Version>"
           "</FileInfo><FileContent>" + content + "<ItemList>" + items + "</ItemList></FileContent></xml>";
}

// Two documents are equal when they save to the same bytes.
std::string Canonical(const Document& d) { return ProjectFile::WriteToString(d); }

}  // namespace

TEST(ProjectFile, SavingAndLoadingGivesTheSameDocumentBack) {
    const Document original = MakeRichDocument();
    // Equality is judged by the saved bytes, so loading and saving again must give them back
    // exactly.
    const std::string saved = Canonical(original);
    Document loaded;
    ProjectFile::ReadFromString(loaded, saved);
    EXPECT_EQ(Canonical(loaded), saved);

    ASSERT_EQ(loaded.fields.Count(), 10);
    // A reference dynamic_cast throws std::bad_cast when the field has another kind, so a wrong
    // kind fails the test.
    const auto& list = dynamic_cast<const CheckBoxListField&>(loaded.fields[7]);
    ASSERT_EQ(list.ItemList.size(), 2u);
    EXPECT_EQ(list.ItemList[1]->Kind(), fkCheckBoxListItem);
    EXPECT_EQ(list.ItemList[1]->defaultValue, "offers");
    EXPECT_EQ(dynamic_cast<const CalendarField&>(loaded.fields[1]).EndYear, 2030);
    EXPECT_EQ(loaded.extra.standardTemplate, original.extra.standardTemplate);
    EXPECT_EQ(loaded.fields[9].label, "<h3>Zwischentext</h3>\r\nmit Zeilen");
}

TEST(ProjectFile, AFreshDocumentIsWrittenInTheCanonicalForm) {
    // The golden file fixes the element order, the encodings and the layout.
    EXPECT_EQ(Canonical(Document{}), ReadWholeFile(MQ_FIXTURE_DIR "/project/initial_document.qvf"));
}

TEST(ProjectFile, ReadOrderAppliesEveryWrittenSettingOnce) {
    auto written = ProjectFile::SettingNamesInWriteOrder();
    auto read = ProjectFile::SettingNamesInReadOrder();
    // The 105 is the number of settings written; a setting added to the writer must show up here.
    EXPECT_EQ(written.size(), 105u);
    // No name appears twice in the read order.
    EXPECT_EQ(std::set<std::string>(read.begin(), read.end()).size(), read.size());
    std::sort(written.begin(), written.end());
    std::sort(read.begin(), read.end());
    // Sorted, both lists are equal, so every written setting is read and nothing else is.
    EXPECT_EQ(read, written);
}

TEST(ProjectFile, TextsAreEscapedAndLineBreaksBecomeOneLineFeed) {
    Document d;
    // The tab and the control byte come out as numeric character references; the literal is split
    // because "f" would continue the hex escape.
    d.formTitle = "a & b <c> d\te\x01" "f";
    d.closingText = "1\r\n2\r3\n4";
    // An empty value is written as a self-closing element.
    d.recipient1 = "";
    const std::string xml = Canonical(d);
    EXPECT_NE(xml.find("<edtFormTitel>a &amp; b &lt;c&gt; d&#x9;e&#x1;f</edtFormTitel>"), std::string::npos);
    // CR LF, a lone CR and a lone LF each become one LF: "1\r\n2\r3\n4" gives "1\n2\n3\n4".
    EXPECT_NE(xml.find("<memoTextEnde>1\n2\n3\n4</memoTextEnde>"), std::string::npos);
    EXPECT_NE(xml.find("<edtEMail1/>"), std::string::npos);

    Document back;
    ProjectFile::ReadFromString(back, xml);
    EXPECT_EQ(back.formTitle, d.formTitle);
    EXPECT_EQ(back.closingText, "1\r\n2\r\n3\r\n4");  // every line break comes back as CR LF
}

TEST(ProjectFile, TemplatesAreOneLineBase64OfTheUtf8Bytes) {
    Document d;
    // 202 bytes in all, which encode to 272 Base64 characters on one line, with no line breaks
    // inserted.
    d.extra.standardTemplate = std::string(200, 'x') + "\xC3\xA4";
    const std::string xml = Canonical(d);
    EXPECT_NE(xml.find("<HtmlTemplate>" + Base64Encode(d.extra.standardTemplate) + "</HtmlTemplate>"),
              std::string::npos);
    // An empty template is written as a self-closing element.
    EXPECT_NE(xml.find("<HtmlTemplateBootstrap/>"), std::string::npos);
}

TEST(ProjectFile, MissingElementsTakeTheirDefaults) {
    Document d = MakeRichDocument();
    LoadContext ctx;
    // These callbacks supply the defaults that depend on a language text and on the form-mailer
    // list; they are only asked when a value is missing.
    ctx.captchaErrorMessageDefault = [] { return std::string("Text 154"); };
    ctx.firstFormMailerLink = [] { return std::string("https://first.example.com/formmail.php"); };
    // Loaded over the rich document, so each reset value shows against a value that was set
    // before.
    ProjectFile::ReadFromString(d, Wrap(""), ctx);

    // Standard design: empty texts and unticked boxes, but the field text colour.
    EXPECT_EQ(d.headerFont, "");
    EXPECT_EQ(d.headerFontSize, "");
    EXPECT_FALSE(d.standardButtons);
    EXPECT_FALSE(d.standardFields);
    EXPECT_EQ(d.fieldTextColor, "000000");
    // Bootstrap design: white page, black text, standard buttons.
    EXPECT_EQ(d.bootstrapBackgroundColor, "FFFFFF");
    EXPECT_EQ(d.bootstrapTextColor, "000000");
    EXPECT_EQ(d.bootstrapHeaderFont, "Arial,Helvetica,Geneva");
    EXPECT_EQ(d.bootstrapHeaderFontSize, "18");
    EXPECT_EQ(d.bootstrapFormFontSize, "12");
    EXPECT_EQ(d.bootstrapLabelColumns, "2");
    EXPECT_EQ(d.bootstrapFieldSize, 0);
    EXPECT_TRUE(d.bootstrapSendButtonColors);
    EXPECT_TRUE(d.bootstrapResetButtonColors);
    EXPECT_TRUE(d.bootstrapPrintButtonColors);
    EXPECT_EQ(d.bootstrapSendButtonBackground, "016080");
    EXPECT_EQ(d.bootstrapResetButtonHoverBackground, "8A0606");
    // Mail and page.
    EXPECT_EQ(d.formTitle, "");
    EXPECT_EQ(d.recipient, "");
    EXPECT_FALSE(d.resetButton);
    EXPECT_EQ(d.tableAlignment, 0);
    EXPECT_EQ(d.target, "_self");
    EXPECT_EQ(d.formType, 0);
    // The rich document's 2 stays because the file holds no format.
    EXPECT_EQ(d.mailFormat, 2);  // an absent format leaves the selection as it was
    EXPECT_EQ(d.formMailer, "https://first.example.com/formmail.php");
    // Extended settings.
    const auto& e = d.extra;
    EXPECT_EQ(e.encoding, "windows-1252");
    EXPECT_EQ(e.tax, "brutto");
    EXPECT_EQ(e.properties.url, "http://");
    EXPECT_EQ(e.properties.author, "");
    EXPECT_EQ(e.errorMessages.captchaErrorMessage, "Text 154");
    EXPECT_EQ(e.calendarStyle.font, "Arial,Helvetica,Geneva");
    EXPECT_EQ(e.calendarStyle.dayBackground, "B6CDE9");
    EXPECT_EQ(e.calendarStyle.borderStyle, "solid");
    EXPECT_EQ(e.calendarStyle.dateFormat, 0);
    EXPECT_FALSE(e.copyFields);
    // Templates: an absent template keeps the one held before.
    EXPECT_EQ(e.standardTemplate, MakeRichDocument().extra.standardTemplate);
    EXPECT_EQ(e.bootstrapTemplate, "<html>bootstrap</html>");
    // An empty item list still replaces the old fields.
    EXPECT_TRUE(d.fields.Empty());
}

TEST(ProjectFile, EmptyValuesOfSettingsWithADefaultComeBackAsTheDefault) {
    Document d;
    d.extra.properties.url = "";
    d.bootstrapBackgroundColor = "";
    // With the default context, which supplies no list and no text, these two come back empty.
    d.formMailer = "";
    d.extra.errorMessages.captchaErrorMessage = "";
    Document back;
    ProjectFile::ReadFromString(back, Canonical(d));
    EXPECT_EQ(back.extra.properties.url, "http://");
    EXPECT_EQ(back.bootstrapBackgroundColor, "FFFFFF");
    // Without a stored form-mailer list or language text the values simply stay empty.
    EXPECT_EQ(back.formMailer, "");
    EXPECT_EQ(back.extra.errorMessages.captchaErrorMessage, "");
}

TEST(ProjectFile, WhitespaceOnlyTextsComeBackEmpty) {
    Document d;
    // A text made only of whitespace reads as empty, while a text with content keeps the spaces
    // around it.
    ProjectFile::ReadFromString(d, Wrap("<edtFormTitel>  \n \n</edtFormTitel><edtBetreff> x </edtBetreff>"));
    EXPECT_EQ(d.formTitle, "");
    EXPECT_EQ(d.subject, " x ");
}

TEST(ProjectFile, BooleansAcceptWordsInAnyCaseAndNumbers) {
    const struct { const char* text; bool expected; } cases[] = {
        {"-1", true}, {"1", true}, {"2", true}, {"True", true}, {"true", true}, {"TRUE", true},
        {"0", false}, {"False", false}, {"false", false}, {"", false},
    };
    for (const auto& c : cases) {
        Document d;
        // Starts from the opposite value, so every case shows that the read changed it.
        d.captcha = !c.expected;
        ProjectFile::ReadFromString(d, Wrap(std::string("<chkCaptcha>") + c.text + "</chkCaptcha>"));
        EXPECT_EQ(d.captcha, c.expected) << c.text;
    }
    Document d;
    // A word that is neither a number nor true or false throws instead of falling back.
    EXPECT_THROW(ProjectFile::ReadFromString(d, Wrap("<chkCaptcha>yes</chkCaptcha>")), ConversionError);
    // The Bootstrap boxes default to ticked but convert the same way.
    ProjectFile::ReadFromString(d, Wrap("<Bootstrap_CheckBoxSendButton>False</Bootstrap_CheckBoxSendButton>"));
    EXPECT_FALSE(d.bootstrapSendButtonColors);
}

// The two publishing settings came later: a file without them reads them as
// off, and a document with them off saves exactly as before they existed.
TEST(ProjectFile, PublishingSettingsAreStoredOnlyWhenOn) {
    for (const char* name : {"chkAccessiblePage", "chkLocalLibraries"}) {
        SCOPED_TRACE(name);
        // Returns a reference to whichever of the two members the name stands for, so each case
        // can set and read it.
        auto flag = [name](Document& d) -> bool& {
            return std::string(name) == "chkAccessiblePage" ? d.accessiblePage : d.localLibraries;
        };
        Document off;
        // Switched off, the element is not written at all.
        EXPECT_EQ(Canonical(off).find(name), std::string::npos);
        Document on;
        flag(on) = true;
        const std::string xml = Canonical(on);
        // Switched on, it is written as "-1".
        EXPECT_NE(xml.find(std::string("<") + name + ">-1</" + name + ">"), std::string::npos);
        // Written after every other setting, just before the fields.
        EXPECT_LT(xml.find("</cboFormMailer>"), xml.find(name));
        EXPECT_LT(xml.find(name), xml.find("<ItemList"));

        const struct { std::string content; bool expected; } cases[] = {
            {"", false},
            {std::string("<") + name + "/>", false},
            {std::string("<") + name + ">0</" + name + ">", false},
            {std::string("<") + name + ">-1</" + name + ">", true},
            {std::string("<") + name + ">True</" + name + ">", true},
        };
        for (const auto& c : cases) {
            Document d;
            flag(d) = !c.expected;
            // A missing or empty element, or 0, reads as off.
            ProjectFile::ReadFromString(d, Wrap(c.content));
            EXPECT_EQ(flag(d), c.expected) << c.content;
        }
        Document d;
        // A word that is not a boolean throws.
        EXPECT_THROW(ProjectFile::ReadFromString(d, Wrap(std::string("<") + name + ">ja</" + name + ">")),
                     ConversionError);
    }
}

TEST(ProjectFile, ThePublishTargetIsStoredOnlyWhenSetAndNeverWithASecret) {
    Document unset;
    // A user without a server does not make a target, so the save is the same as a fresh
    // document's.
    unset.publishTarget.user = "someone";  // no server: not a target
    EXPECT_EQ(Canonical(unset), Canonical(Document{}));

    const Document rich = MakeRichDocument();
    const std::string xml = Canonical(rich);
    const size_t at = xml.find("<PublishTarget>");
    ASSERT_NE(at, std::string::npos);
    // After every setting, just before the fields; every value an element of its own.
    EXPECT_LT(xml.find("<chkLocalLibraries>"), at);
    EXPECT_LT(at, xml.find("<ItemList"));
    for (const char* element :
         {"<Protocol>ftps-implicit</Protocol>", "<Host>ftp.example.com</Host>", "<Port>2990</Port>",
          "<User>webmaster</User>", "<Login>keyfile</Login>", "<PageFolder>/var/www/html/kontakt</PageFolder>",
          "<FormMailerFolder>mailer &amp; co</FormMailerFolder>", "<AllowPlainFtp>-1</AllowPlainFtp>"})
        EXPECT_NE(xml.find(element), std::string::npos) << element;
    // Neither spelling of a password element is written, whatever the target holds.
    EXPECT_EQ(xml.find("assword>"), std::string::npos);

    Document loaded;
    ProjectFile::ReadFromString(loaded, xml);
    EXPECT_EQ(loaded.publishTarget, rich.publishTarget);

    // A file without a target leaves none of the document's behind.
    ProjectFile::ReadFromString(loaded, Wrap(""));
    EXPECT_FALSE(loaded.publishTarget.IsSet());
    EXPECT_EQ(loaded.publishTarget, PublishTarget{});

    // Absent parts take the defaults: SFTP, the protocol's port, a password.
    ProjectFile::ReadFromString(loaded, Wrap("<PublishTarget><Host>h</Host></PublishTarget>"));
    EXPECT_EQ(loaded.publishTarget.protocol, PublishProtocol::Sftp);
    // An absent port is stored as 0, and EffectivePort turns it into the protocol's port, 22 for
    // SFTP.
    EXPECT_EQ(loaded.publishTarget.port, 0);
    EXPECT_EQ(EffectivePort(loaded.publishTarget), 22);
    EXPECT_EQ(loaded.publishTarget.login, PublishLogin::Password);

    // Unknown protocol or login tokens, a non-numeric port, ports outside 0 to 65535 and a
    // non-boolean flag each throw.
    for (const char* broken : {"<Protocol>gopher</Protocol>", "<Login>token</Login>", "<Port>x</Port>",
                               "<Port>-1</Port>", "<Port>65536</Port>", "<AllowPlainFtp>ja</AllowPlainFtp>"}) {
        Document d;
        EXPECT_THROW(
            ProjectFile::ReadFromString(d, Wrap(std::string("<PublishTarget><Host>h</Host>") + broken + "</PublishTarget>")),
            ConversionError)
            << broken;
    }
    Document edge;
    ProjectFile::ReadFromString(edge, Wrap("<PublishTarget><Host>h</Host><Port>65535</Port></PublishTarget>"));
    // 65535, the highest port, is accepted.
    EXPECT_EQ(edge.publishTarget.port, 65535);
}

TEST(ProjectFile, IndexesAndIntegers) {
    // An alignment that is not a number, or lies outside the list, falls back to 0 silently; the
    // column count "04" is read as 4 and stored as "4".
    const struct { const char* xml; int tab; int formType; std::string leftColumn; } cases[] = {
        {"<cboTabAusrichtung>1</cboTabAusrichtung>", 1, 0, "2"},
        {"<cboTabAusrichtung>x</cboTabAusrichtung>", 0, 0, "2"},   // not a number: centred
        {"<cboTabAusrichtung>7</cboTabAusrichtung>", 0, 0, "2"},   // outside the list: centred
        {"<ComboFormType>1</ComboFormType>", 0, 1, "2"},
        {"<Bootstrap_SpinBoxLeftColumn>04</Bootstrap_SpinBoxLeftColumn>", 0, 0, "4"},
    };
    for (const auto& c : cases) {
        Document d;
        // Starts at 2 so that the fallback to 0 is visible.
        d.tableAlignment = 2;
        ProjectFile::ReadFromString(d, Wrap(c.xml));
        EXPECT_EQ(d.tableAlignment, c.tab) << c.xml;
        EXPECT_EQ(d.formType, c.formType) << c.xml;
        EXPECT_EQ(d.bootstrapLabelColumns, c.leftColumn) << c.xml;
    }
    // Unlike the alignment, a bad form type, a decimal column count or a date format too large for
    // an int throws.
    for (const char* bad : {"<ComboFormType>x</ComboFormType>", "<Bootstrap_SpinBoxLeftColumn>2.5</Bootstrap_SpinBoxLeftColumn>",
                            "<CalendarDesign_cboDateFormat>99999999999</CalendarDesign_cboDateFormat>"}) {
        Document d;
        EXPECT_THROW(ProjectFile::ReadFromString(d, Wrap(bad)), ConversionError) << bad;
    }
}

TEST(ProjectFile, MailFormatOnlyChangesForTheThreeKnownTexts) {
    // Only the lower-case texts html, plain and xml set 0, 1 or 2; any other text, the upper case
    // included, leaves the format at its 1.
    const struct { const char* text; int expected; } cases[] = {
        {"html", 0}, {"plain", 1}, {"xml", 2}, {"HTML", 1}, {"text", 1}, {"", 1},
    };
    for (const auto& c : cases) {
        Document d;
        d.mailFormat = 1;
        ProjectFile::ReadFromString(d, Wrap(std::string("<cboMailFormat>") + c.text + "</cboMailFormat>"));
        EXPECT_EQ(d.mailFormat, c.expected) << c.text;
    }
}

TEST(ProjectFile, NotAProjectFileChangesNothing) {
    // The Prog marker must read exactly "Mailquill" and both FileInfo and FileContent must be
    // present; otherwise loading stops with an error.
    const struct { const char* what; std::string xml; } cases[] = {
        {"other marker", "<xml><FileInfo><Prog>Other</Prog></FileInfo><FileContent/></xml>"},
        {"empty marker", "<xml><FileInfo><Prog/></FileInfo><FileContent/></xml>"},
        {"no marker", "<xml><FileInfo><Version>1</Version></FileInfo><FileContent/></xml>"},
        {"no file info", "<xml><FileContent><edtFormTitel>x</edtFormTitel></FileContent></xml>"},
        {"no content", "<xml><FileInfo><Prog>Mailquill</Prog></FileInfo></xml>"},
        {"marker in lower case", "<xml><FileInfo><Prog>mailquill</Prog></FileInfo><FileContent/></xml>"},
    };
    for (const auto& c : cases) {
        Document d = MakeRichDocument();
        const std::string before = Canonical(d);
        try {
            ProjectFile::ReadFromString(d, c.xml);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "Wrong File") << c.what;
            // The error is the base Exception itself, not one of its subclasses, and the document
            // is unchanged.
            EXPECT_STREQ(e.ClassName(), "Exception") << c.what;
        }
        EXPECT_EQ(Canonical(d), before) << c.what;
    }
}

TEST(ProjectFile, BrokenFilesRaiseAClearErrorAndChangeNothing) {
    mqtest::TempDir tmp;
    const std::string valid = Canonical(MakeRichDocument());
    const struct { const char* what; std::string bytes; } cases[] = {
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"empty", ""},
        {"text", "just some text"},
    };
    for (const auto& c : cases) {
        const std::string path = tmp.Path("broken.qvf");
        WriteFileAtomically(path, c.bytes);
        Document d = MakeRichDocument();
        const std::string before = Canonical(d);
        // Bytes that are not well-formed XML throw XmlReadError and leave the document as it was.
        EXPECT_THROW(ProjectFile::Read(d, path), XmlReadError) << c.what;
        EXPECT_EQ(Canonical(d), before) << c.what;
    }
    Document d;
    EXPECT_THROW(ProjectFile::Read(d, tmp.Path("missing.qvf")), FileAccessError);
    // A missing file and a folder path both throw FileAccessError.
    EXPECT_THROW(ProjectFile::Read(d, tmp.Folder()), FileAccessError);
}

TEST(ProjectFile, DeeplyNestedAndLargeFilesLoadWithoutCrashing) {
    std::string nested;
    for (int i = 0; i < 200000; ++i) nested += "<a>";
    for (int i = 0; i < 200000; ++i) nested += "</a>";
    Document d;
    // 200000 levels of unknown elements after the title must not stop the title from being read.
    ProjectFile::ReadFromString(d, Wrap("<edtFormTitel>t</edtFormTitel>" + nested));
    EXPECT_EQ(d.formTitle, "t");

    // A nested element where a text belongs: only direct text counts.
    ProjectFile::ReadFromString(d, Wrap("<edtBetreff>" + nested + "</edtBetreff>"));
    // Only text directly inside the element counts, so a value made of nested elements reads as
    // empty.
    EXPECT_EQ(d.subject, "");

    const std::string big(5'000'000, 'x');
    // A value of five million characters is read whole.
    ProjectFile::ReadFromString(d, Wrap("<memoMailtext>" + big + "</memoMailtext>"));
    EXPECT_EQ(d.mailText.size(), big.size());
}

TEST(ProjectFile, AConversionErrorKeepsWhatWasAppliedBeforeIt) {
    Document d = MakeRichDocument();
    // formType is applied right after the three form texts.
    EXPECT_THROW(ProjectFile::ReadFromString(
                     d, Wrap("<edtFormTitel>neu</edtFormTitel><ComboFormType>x</ComboFormType><edtEMail>neu@x</edtEMail>")),
                 ConversionError);
    EXPECT_EQ(d.formTitle, "neu");
    EXPECT_EQ(d.closingText, "");           // applied (absent: empty)
    // The conversion error stops the load before the recipient is reached, so it keeps its old
    // value.
    EXPECT_EQ(d.recipient, "a@example.com");  // not reached
    // The fields are never reached either, so all ten old ones stay.
    EXPECT_EQ(d.fields.Count(), 10);         // the field list is replaced last

    // Among the fields: the ones read so far stay.
    Document f = MakeRichDocument();
    // The second field, a calendar, has no EndYear, so the load stops there and the third is never
    // read.
    const std::string items =
        "<forms><name>a</name><typ>TEinzField</typ></forms>"
        "<forms><name>b</name><typ>TCalField</typ><StartYear>2020</StartYear></forms>"
        "<forms><name>c</name><typ>TEinzField</typ></forms>";
    EXPECT_THROW(ProjectFile::ReadFromString(f, Wrap("", items)), ConversionError);
    // By then the old list has been cleared and the first field added, so one field remains.
    ASSERT_EQ(f.fields.Count(), 1);
    EXPECT_EQ(f.fields[0].name, "a");
}

TEST(ProjectFile, ElementOrderRootNameVersionAndUnknownElementsDoNotMatter) {
    // The root is named project, FileInfo comes after the content, the version is 7 and unknown
    // elements appear; none of this stops the load.
    const std::string xml =
        "<?xml version=\"1.0\"?><project><Unknown>1</Unknown>"
        "<FileContent><edtEMail1>first</edtEMail1><zzz/><edtEMail1>second</edtEMail1>"
        "<ItemList><forms><typ>TZwField</typ><beschriftung>t</beschriftung><beschriftung>u</beschriftung></forms></ItemList>"
        "<edtFormTitel>late</edtFormTitel></FileContent>"
        "<FileInfo><Version>7</Version><Prog>Mailquill</Prog></FileInfo></project>";
    Document d;
    ProjectFile::ReadFromString(d, xml);
    // When an element appears twice, the first occurrence is used, for settings and field
    // properties alike.
    EXPECT_EQ(d.recipient1, "first");  // the first occurrence wins
    // A setting placed after the item list is still read.
    EXPECT_EQ(d.formTitle, "late");
    ASSERT_EQ(d.fields.Count(), 1);
    EXPECT_EQ(d.fields[0].label, "t");
}

TEST(ProjectFile, FieldElements) {
    const std::string items =
        // a checkbox whose value is missing gets an empty value, not "x"
        "<forms><name>c</name><typ>TCheckBoxField</typ></forms>"
        // a checkbox list with an empty item list
        "<forms><name>l1</name><typ>TCheckBoxList</typ><ItemList/></forms>"
        // a checkbox list without any item list, and one with two boxes
        "<forms><name>l2</name><typ>TCheckBoxList</typ></forms>"
        "<forms><name>l3</name><typ>TCheckBoxList</typ><ItemList>"
        "<forms><name>b1</name><typ>TCheckBoxField</typ><vorgabewert>v</vorgabewert></forms>"
        "<item><name>b2</name><typ>TCheckBoxField</typ></item></ItemList></forms>"
        // a single-line field without check type and minimum length
        "<forms><name>e</name><typ>TEinzField</typ><pflicht>True</pflicht></forms>";
    Document d;
    ProjectFile::ReadFromString(d, Wrap("", items));
    ASSERT_EQ(d.fields.Count(), 5);
    // A checkbox without a value gets an empty one.
    EXPECT_EQ(dynamic_cast<const CheckBoxField&>(d.fields[0]).defaultValue, "");
    EXPECT_TRUE(dynamic_cast<const CheckBoxListField&>(d.fields[1]).ItemList.empty());
    EXPECT_TRUE(dynamic_cast<const CheckBoxListField&>(d.fields[2]).ItemList.empty());
    const auto& l3 = dynamic_cast<const CheckBoxListField&>(d.fields[3]);
    ASSERT_EQ(l3.ItemList.size(), 2u);
    // Boxes inside a list may be tagged forms or item; both become list items.
    EXPECT_EQ(l3.ItemList[0]->defaultValue, "v");
    EXPECT_EQ(l3.ItemList[1]->defaultValue, "");
    EXPECT_EQ(l3.ItemList[1]->Kind(), fkCheckBoxListItem);
    const auto& e = dynamic_cast<const SingleLineField&>(d.fields[4]);
    EXPECT_TRUE(e.required);
    EXPECT_EQ(e.requiredType, 0);
    EXPECT_EQ(e.minLength, 0);

    // The boxes are written as plain checkboxes inside the list's own item list.
    const std::string xml = Canonical(d);
    // On saving, each box is written as a plain checkbox element: its name, then its empty label,
    // at the indentation the writer uses for items inside a list.
    EXPECT_NE(xml.find("<name>b1</name>\n            <beschriftung/>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("TCheckBoxFieldSimple"), std::string::npos);
}

// A single-line field's purpose is its own element, written only when set,
// after the check and before anything a calendar adds; every purpose comes
// back as it went, and a token the program does not know stops the load.
TEST(ProjectFile, APurposeIsStoredByItsTokenOnlyWhenSet) {
    for (const InputPurposeInfo& info : InputPurposes()) {
        SCOPED_TRACE(info.token);
        Document d;
        // Add returns a reference to the field it took, so the field can be filled after the
        // pointer has moved into the list.
        auto& field = static_cast<SingleLineField&>(d.fields.Add(std::make_unique<SingleLineField>()));
        field.name = "f";
        field.purpose = info.purpose;
        const std::string xml = Canonical(d);
        const std::string element = std::string("<zweck>") + info.token + "</zweck>";
        // With no purpose, no zweck element appears at all; otherwise the first zweck found is the
        // whole element with the token.
        EXPECT_EQ(xml.find("<zweck"), info.purpose == InputPurpose::None ? std::string::npos : xml.find(element));
        // The purpose is written after the minimum length element.
        if (info.purpose != InputPurpose::None) EXPECT_LT(xml.find("</mindestLaenge>"), xml.find(element));
        Document loaded;
        ProjectFile::ReadFromString(loaded, xml);
        EXPECT_EQ(static_cast<const SingleLineField&>(loaded.fields[0]).purpose, info.purpose);
    }
    // Only a single-line field has one: a calendar field writes none and reads none.
    Document d;
    // The calendar's zweck is ignored, and the empty zweck of the single-line field reads as no
    // purpose.
    ProjectFile::ReadFromString(
        d, Wrap("", "<forms><name>d</name><typ>TCalField</typ><zweck>email</zweck><StartYear>1</StartYear>"
                    "<EndYear>2</EndYear></forms><forms><name>e</name><typ>TEinzField</typ><zweck/></forms>"));
    EXPECT_EQ(static_cast<const SingleLineField&>(d.fields[0]).purpose, InputPurpose::None);
    EXPECT_EQ(static_cast<const SingleLineField&>(d.fields[1]).purpose, InputPurpose::None);
    EXPECT_EQ(Canonical(d).find("zweck"), std::string::npos);

    // Tokens are matched exactly: an unknown word, other case or a trailing space each throw, and
    // the error carries the token as its value.
    for (const char* token : {"telephone", "EMAIL", "email "}) {
        Document refused;
        try {
            ProjectFile::ReadFromString(refused, Wrap("", std::string("<forms><name>e</name><typ>TEinzField</typ><zweck>") +
                                                           token + "</zweck></forms>"));
            ADD_FAILURE() << token;
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.Value(), token);
        }
    }
}

TEST(ProjectFile, UnknownFieldTypesAreRejectedWithTheirName) {
    // The error message names the unknown type in quotes, or the field by its name when typ is
    // missing; a list may hold only checkboxes.
    const struct { const char* what; std::string items; const char* expected; } cases[] = {
        {"unknown typ", "<forms><name>x</name><typ>TSlider</typ></forms>", "\"TSlider\""},
        {"missing typ", "<forms><name>x</name></forms>", "Field \"x\""},
        {"list with a foreign box", "<forms><name>l</name><typ>TCheckBoxList</typ><ItemList><forms><typ>TEinzField</typ></forms></ItemList></forms>", "\"TEinzField\""},
    };
    for (const auto& c : cases) {
        Document d;
        try {
            ProjectFile::ReadFromString(d, Wrap("", c.items));
            ADD_FAILURE() << c.what;
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(ProjectFile, TemplatesDecodeLenientlyAndOnlyANonEmptyOneReplaces) {
    const std::string text = "<html>\r\n\xC3\xA4</html>";
    std::string encoded = Base64Encode(text);
    // A line break and spaces are inserted into the Base64 text, and decoding must still give back
    // the original.
    encoded.insert(8, "\n  ");
    Document d;
    d.extra.bootstrapTemplate = "kept";
    ProjectFile::ReadFromString(
        d, Wrap("<HtmlTemplate>" + encoded + "</HtmlTemplate><HtmlTemplateBootstrap></HtmlTemplateBootstrap>"));
    EXPECT_EQ(d.extra.standardTemplate, text);
    // An empty template element leaves the template the document already held.
    EXPECT_EQ(d.extra.bootstrapTemplate, "kept");
}

TEST(ProjectFile, CalendarWithoutYearsFailsToLoad) {
    Document d;
    // A calendar with an end year but no start year stops the load.
    EXPECT_THROW(ProjectFile::ReadFromString(d, Wrap("", "<forms><typ>TCalField</typ><EndYear>1</EndYear></forms>")),
                 ConversionError);
}

TEST(ProjectFile, SaveReplacesTheFileAndAFailedSaveKeepsTheOldOne) {
    mqtest::TempDir tmp;
    const std::string path = tmp.Path("form.qvf");
    ProjectFile::Write(Document{}, path);
    const std::string first = ReadWholeFile(path);
    ProjectFile::Write(MakeRichDocument(), path);
    EXPECT_EQ(ReadWholeFile(path), Canonical(MakeRichDocument()));

    // Saved fresh again, so the file holds the bytes read into first.
    ProjectFile::Write(Document{}, path);
    {
        // The rich document is larger than the 512 bytes this guard allows, so its save fails.
        mqtest::FailingSave failing(path, 512);
        EXPECT_THROW(ProjectFile::Write(MakeRichDocument(), path), FileAccessError);
    }
    // The failed save leaves the previous file whole.
    EXPECT_EQ(ReadWholeFile(path), first);
    EXPECT_EQ(tmp.EntryCount(), 1u);  // no temporary file left behind

    // A save into a missing folder throws FileAccessError.
    EXPECT_THROW(ProjectFile::Write(Document{}, tmp.Path("missing/form.qvf")), FileAccessError);
}

// Found by fuzz_field_templates. A comment or a CDATA section inside a value
// splits its text in two, and only the part before the split is read: the
// rest is lost without a word, and the next save writes the cut value
// ("Anfrage " instead of "Anfrage über die Website"). XML says the value is
// the whole text. Disabled until the reader takes every part of the text.
TEST(ProjectFile, ACommentOrCdataInsideAValueLosesNothing) {
    Document d;
    ProjectFile::Read(d, MQ_FIXTURE_DIR "/project/split_texts.qvf");
    EXPECT_EQ(d.subject, "Anfrage \xC3\xBC" "ber die Website");
    ASSERT_EQ(d.fields.Count(), 1);
    EXPECT_EQ(d.fields[0].name, "telefon");
    EXPECT_EQ(d.fields[0].label, "Ihre Telefonnummer");
}

}  // namespace project_file_test
