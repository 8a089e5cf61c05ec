// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/code_export.h"

#include <chrono>
#include <random>

#include "export/accessible_page.h"
#include "export/field_export.h"
#include "export/field_generators.h"
#include "export/html_tools.h"
#include "export/text_replace.h"
#include "model/conversions.h"
#include "model/document_settings.h"
#include "model/errors.h"
#include "persistence/base64.h"

namespace mq {

namespace {
constexpr const char* kVersion = "3.2.6";

// A text for a double-quoted attribute value.
std::string AttributeText(std::string_view text) {
    // Each character is copied or swapped for its entity one at a time, so an "&" already in the
    // text is escaped again: the file name Tom & "Jerry".qvf becomes Tom &amp;
    // &quot;Jerry&quot;.qvf.
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}
}  // namespace

std::string CodeExport::GenCode() {
    std::string page = LoadTemplate();
    // Steps() is virtual, so a design's own steps come after the shared ones, and all of them run
    // on the loaded template in order; Context.maxPageBytes caps what any step may make of the
    // page.
    return RunSteps(std::move(page), Steps(), Context.maxPageBytes);
}

std::string CodeExport::LoadTemplate() const {
    const std::string& own = Design.OwnTemplate(Doc);
    // An empty own template counts as none; reading the design's template file raises
    // FileAccessError when the file cannot be read.
    return own.empty() ? Context.ReadResource(Design.TemplateFile()) : own;
}

PageSteps CodeExport::Steps() {
    // A plain step pairs a placeholder with a value computed now, while the list is built; a
    // removePart step is a change that runs later, on the page as the earlier steps left it.
    PageSteps steps;
    auto step = [&steps](const char* placeholder, std::string value) {
        steps.emplace_back(placeholder, std::move(value));
    };
    auto removePart = [&steps](const char* part) {
        steps.push_back(PageStep::Change(std::string("remove ") + part,
                                         [part](const std::string& page) { return RemovePart(part, page); }));
    };

    // The order below is the order the steps run; a removal is pushed after the step that fills
    // its part, so it runs on the filled page.
    step("<!-- VERSION -->", kVersion);
    step("<!-- CSS -->", GenerateStyleSheet());
    step("<!-- JSCRIPT2 -->", GenerateJavaScriptForTextFields());
    step("<!-- SETCOOKIEVALUES -->", GenerateSetCookieValues());
    step("<!-- SETCOOKIES -->", GenerateSetCookies());
    // The form id is drawn before any step that needs it: the captcha refresh script near the end
    // of this list builds its links from FormID while the list is being built.
    FormID = GenerateFormID();
    step("<!-- FORMID -->", FormID);
    // The captcha flag travels scrambled, as "true" or "false" put through CryptXOR and Base64.
    step("<!-- SETTINGS -->", Scramble(Doc.captcha ? "true" : "false"));

    // SettingStep throws std::logic_error for a setting that has no placeholder, so each id listed
    // here needs one.
    auto setting = [this, &steps](SettingId id) { steps.push_back(SettingStep(id)); };

    setting(SettingId::pageTitle);
    if (Doc.pageTitle.empty()) removePart("FORMTITLE");
    setting(SettingId::target);
    setting(SettingId::thanksPage);
    setting(SettingId::subject);
    setting(SettingId::copyFields);
    setting(SettingId::ipInformation);
    setting(SettingId::hideEmptyFields);
    setting(SettingId::encoding);
    // A file name is the user's text: it may hold a quote.
    step("<!-- FORMNAME -->", AttributeText(Context.formName));

    // The "1" or "0" in CRYPTMAIL matches whether the three recipient addresses that follow are
    // scrambled or written as they are.
    if (Doc.scrambleAddresses) {
        step("<!-- CRYPTMAIL -->", "1");
        step("<!-- ADMIN -->", Scramble(Doc.recipient));
        step("<!-- ADMIN1 -->", Scramble(Doc.recipient1));
        step("<!-- ADMIN2 -->", Scramble(Doc.recipient2));
    } else {
        step("<!-- CRYPTMAIL -->", "0");
        step("<!-- ADMIN -->", Doc.recipient);
        step("<!-- ADMIN1 -->", Doc.recipient1);
        step("<!-- ADMIN2 -->", Doc.recipient2);
    }
    // Only a form with a field of such a name has a recipient input to drop.
    if (SuppliesRecipientField()) {
        // This runs as a change on the page, after the template's hidden recipient inputs have
        // been filled, and removes those inputs whose names a field of the form already uses.
        steps.push_back(PageStep::Change("remove the recipient inputs that fields supply",
                                         [this](const std::string& page) { return CheckForOtherAdminFields(page); }));
    }

    // The extra mail text travels on one line, its line breaks marked.
    step("<!-- EINLEITTEXT -->", Scramble(ReplaceAll(Doc.mailText, "\r\n", "#br#")));
    setting(SettingId::mailFormat);
    // The sender-copy flag becomes a hidden input ending in CR LF, its value given by
    // BoolToStr(Doc.senderCopy).
    step("<!-- RETURNTOSENDER -->", std::string("<input type=\"hidden\" name=\"ReturnToSender\" value=\"") +
                                        BoolToStr(Doc.senderCopy) + "\">" + kCrLf);
    setting(SettingId::tableWidth);
    static const char* const kAlignments[] = {"center", "right", "left"};
    // Alignment 0 gives "center", 1 "right" and 2 "left"; any other value adds no step, and the
    // placeholder stays in the page unfilled.
    if (Doc.tableAlignment >= 0 && Doc.tableAlignment <= 2)
        step("<!-- AUSRICHTUNG -->", kAlignments[Doc.tableAlignment]);
    setting(SettingId::formTitle);
    setting(SettingId::introduction);
    if (Doc.introduction.empty()) removePart("EINLEITUNGTEXT");
    setting(SettingId::closingText);

    // Without a calendar field there is no step for "<!-- JSCAL -->", and the design's
    // CalendarScript is never called.
    if (Doc.ContainsCalendarField()) step("<!-- JSCAL -->", CalendarScript());
    if (Doc.captcha) step("<!-- JSCAPTCHAREFRESH -->", CaptchaRefreshScript());
    // This step is always added; its value is empty when the document sets no error page.
    step("<!-- ERRORPAGES -->", GenerateErrorPages());
    // The steps from accessible::FrameSteps are the last of the shared ones, so a design's
    // override adds its steps after them.
    for (PageStep& frame : accessible::FrameSteps(Context)) steps.push_back(std::move(frame));
    return steps;
}

PageStep CodeExport::SettingStep(SettingId id) const {
    const DocumentSetting& setting = DocumentSetting::Of(id);
    // The exception names the setting, which makes a missing placeholder in the table of settings
    // easy to find.
    if (!setting.placeholder) throw std::logic_error(std::string("no placeholder for ") + setting.name);
    return PageStep(setting.placeholder, SettingText(setting, Doc));
}

std::string CodeExport::RemovePart(const std::string& partName, const std::string& page) {
    // For partName "FORMTITLE" the markers are "<!-- FORMTITLE_BEGIN -->" and "<!-- FORMTITLE_END
    // -->"; "a<!-- X_BEGIN -->b<!-- X_END -->c" with "X" gives "ac", and only the first pair is
    // removed.
    const std::string start = "<!-- " + partName + "_BEGIN -->";
    const std::string end = "<!-- " + partName + "_END -->";
    const size_t p = page.find(start);
    const size_t q = page.find(end);
    if (p == std::string::npos || q == std::string::npos || q < p) return page;
    return page.substr(0, p) + page.substr(q + end.size());
}

// The XOR uses the one-byte key from the export context, which FromProgramSettings reads from the
// form-mailer key setting.
std::string CodeExport::CryptXOR(std::string_view text) const { return mq::CryptXOR(text, Context.Key()); }

// Base64 puts the XOR result into plain characters that fit in page text.
std::string CodeExport::Scramble(std::string_view text) const { return Base64Encode(CryptXOR(text)); }

std::string CodeExport::GenerateFormID() const {
    // A fixed id is returned as given. Otherwise each call seeds a new generator from the clock
    // and draws from 0 to 9999999, written without leading zeros, so 42 gives "42".
    if (Context.fixedFormId) return *Context.fixedFormId;
    std::mt19937 random(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<int> draw(0, 9999999);
    return std::to_string(draw(random));
}

bool CodeExport::SuppliesRecipientField() const {
    // The search stops at the first of the three names that a field uses.
    for (const char* name : {"admin", "admin1", "admin2"})
        if (ModelHelper::HasFieldWithName(Doc.fields, name)) return true;
    return false;
}

std::string CodeExport::CheckForOtherAdminFields(const std::string& page) const {
    std::string result = page;
    // The start text ends with the closing quote of the name, so the pattern for "admin" does not
    // match the input named "admin1" or "admin2".
    for (const char* name : {"admin", "admin1", "admin2"}) {
        if (ModelHelper::HasFieldWithName(Doc.fields, name))
            result = HtmlTools::RemoveFromString(result, std::string("<input type=\"hidden\" name=\"") + name + "\"",
                                                 "\">");
    }
    return result;
}

std::string CodeExport::GenerateJavaScriptForTextFields() const {
    std::string scripts;
    // Only multi-line fields add a script; the Kind check is what lets the static_cast treat the
    // field as a MultiLineField.
    for (const auto& field : Doc.fields)
        if (field->Kind() == fkMultiLine)
            scripts += GenScriptLength(static_cast<const MultiLineField&>(*field), Context);
    return scripts;
}

namespace {
// A checkbox list takes part whatever its own flag: its boxes decide one by one.
bool TakesPartInCookies(const FormField& field) { return field.cookie || field.Kind() == fkCheckBoxList; }
}  // namespace

// Scripts are added in field order; GenSetCookieValues returns nothing for file uploads and text
// blocks.
std::string CodeExport::GenerateSetCookieValues() const {
    std::string scripts;
    for (const auto& field : Doc.fields)
        if (TakesPartInCookies(*field)) scripts += mq::GenSetCookieValues(*field, Context);
    return scripts;
}

std::string CodeExport::GenerateSetCookies() const {
    std::string scripts;
    for (const auto& field : Doc.fields)
        if (TakesPartInCookies(*field)) scripts += mq::GenSetCookie(*field, Context);
    return scripts;
}

std::string CodeExport::CaptchaRefreshScript() const {
    // The script wants the link with a plain "&", the page's attributes with "&amp;".
    const std::string link = ReplaceAll(GetCaptchaPictureLink(), "&amp;", "&");
    // The captcha link replaces "{#CAPTCHALINK#}" in the refresh script read from the resource
    // file.
    std::string script = ReplaceAll(Context.ReadResource("captcha/captcha_refresh.js"), "{#CAPTCHALINK#}", link);
    // On a page for every visitor the browser solves the captcha where it can, so that nobody has to see it.
    if (Context.Accessible())
        script += accessible::CaptchaWorkScript(Context, Doc.formMailer + "?action=challenge&id=" + FormID);
    return script;
}

std::string CodeExport::GenerateErrorPages() const {
    // The error-page addresses are only Base64-encoded, not XOR-ed like the values that go through
    // Scramble.
    const struct { const char* input; const std::string& url; } pages[] = {
        {"settings_error_iplock", Doc.extra.errorPages.ipErrorPage},
        {"settings_error_fileerror", Doc.extra.errorPages.fileErrorPage},
        {"settings_error_captcha", Doc.extra.errorPages.captchaErrorPage},
    };
    std::string inputs;
    for (const auto& p : pages) {
        // An error page left empty writes no input, so a document without error pages gives an
        // empty text.
        if (p.url.empty()) continue;
        inputs += std::string("  <input type=\"hidden\" name=\"") + p.input + "\" value=\"" + Base64Encode(p.url) +
                  "\">" + kCrLf;
    }
    return inputs;
}

std::string CodeExport::GetCaptchaPictureLink() const {
    // The link uses "&amp;" because it goes into the page's attributes; with formMailer "mail.php"
    // and FormID "42" it reads "mail.php?action=captcha&amp;id=42", so it holds the form id only
    // once Steps() has drawn it.
    return Doc.formMailer + "?action=captcha&amp;id=" + FormID;
}

CodeExport::FieldsAndChecks CodeExport::BuildFieldsAndChecks(bool useFieldClass) const {
    FieldsAndChecks result;
    std::string checks;
    // Each field's markup is followed by CR LF; only required fields and checkbox lists add a
    // check script.
    for (const auto& field : Doc.fields) {
        result.fieldBlock += mq::GenCode(*field, Context, useFieldClass);
        result.fieldBlock += kCrLf;
        if (field->required || field->Kind() == fkCheckBoxList) {
            checks += mq::GenScript(*field, Context);
            checks += kCrLf;
        }
    }
    if (Context.Accessible()) {
        // Every refusal at once, in the page's language, and no alert.
        result.checkFunction = accessible::CheckFunction(Context, checks);
        return result;
    }
    // The checks come before a final return(true), so chkFormular returns true unless one of them
    // leaves the function earlier.
    result.checkFunction = std::string("<script type=\"text/javascript\">") + kCrLf + "<!--" + kCrLf +
                           "function chkFormular()" + kCrLf + "{" + kCrLf + checks + " return(true); }" + kCrLf +
                           "//-->" + kCrLf + "</script>" + kCrLf;
    return result;
}

std::string CodeExport::FillCalendarCSS(const std::string& fileName, const CalendarStyle& design) const {
    // On a page for every visitor the font passes through accessible::WithGenericFamily, and each
    // fill is capped by Context.maxPageBytes like the page's own steps.
    return RunSteps(Context.ReadResource(fileName),
                    {{"{#cboFont#}", Context.Accessible() ? accessible::WithGenericFamily(design.font) : design.font},
                     {"{#edtFontSize#}", design.fontSize},
                     {"{#edtTextColorHeader#}", design.headerTextColor},
                     {"{#edtBGColorHeader#}", design.headerBackground},
                     {"{#edtTextColor#}", design.textColor},
                     {"{#edtBGColorDay#}", design.dayBackground},
                     {"{#edtBGColorCal#}", design.background},
                     {"{#edtBorderSize#}", design.borderWidth},
                     {"{#edtBorderType#}", design.borderStyle},
                     {"{#edtBorderColor#}", design.borderColor}},
                    Context.maxPageBytes);
}

std::string CodeExport::AccessibleCalendarRules() const {
    // No style sheet is read when there is no calendar field.
    if (!Doc.ContainsCalendarField()) return {};
    return FillCalendarCSS("cal/cal_accessible.css", Doc.extra.calendarStyle);
}

// The count is taken as a prefix of kCalendarTextKeys, which holds 43 keys, so it must be at most
// 43; a key missing from the language file gets Context.Text's answer for a missing key.
PageSteps CalendarKeySteps(const ExportContext& context, size_t count) {
    PageSteps steps;
    for (size_t i = 0; i < count; ++i) {
        const char* key = kCalendarTextKeys[i];
        // For "calJan" the step fills "{#calJan#}" with the text under calJan in the export's
        // language.
        steps.emplace_back(std::string("{#") + key + "#}", context.Text(key));
    }
    return steps;
}

}  // namespace mq
