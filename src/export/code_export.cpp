#include "export/code_export.h"

#include <chrono>
#include <random>

#include "export/bootstrap_export.h"
#include "export/field_export.h"
#include "export/field_generators.h"
#include "export/gen_html.h"
#include "export/html_tools.h"
#include "export/text_replace.h"
#include "persistence/base64.h"

namespace mq {

namespace {
constexpr const char* kVersion = "3.2.6";
}

std::string TCodeExport::GenCodeFromTemplate(const std::string& templateFileName) {
    PageSteps pending;
    std::string page = RunSharedSteps(templateFileName, pending);
    ReplaceInOrder(page, pending);
    return page;
}

std::string TCodeExport::RunSharedSteps(const std::string& templateFileName, PageSteps& pending) {
    std::string page = LoadTemplate(templateFileName);
    ReplaceAllIn(page, "<!-- VERSION -->", kVersion);
    ReplaceAllIn(page, "<!-- CSS -->", GenerateStyleSheet());
    ReplaceAllIn(page, "<!-- JSCRIPT2 -->", GenerateJavaScriptForTextFields());
    ReplaceAllIn(page, "<!-- SETCOOKIEVALUES -->", GenerateSetCookieValues());
    ReplaceAllIn(page, "<!-- SETCOOKIES -->", GenerateSetCookies());
    FormID = GenerateFormID();
    ReplaceAllIn(page, "<!-- FORMID -->", FormID);
    ReplaceAllIn(page, "<!-- SETTINGS -->", Scramble(Doc.chkCaptcha ? "true" : "false"));

    ReplaceAllIn(page, "<!-- TITLE -->", Doc.edtTitel);
    if (Doc.edtTitel.empty()) page = RemovePart("FORMTITLE", page);
    ReplaceAllIn(page, "<!--TARGET-->", Doc.cboTarget);
    ReplaceAllIn(page, "<!-- DANKE -->", Doc.edtDanke);
    ReplaceAllIn(page, "<!-- SUBJECT -->", Doc.edtBetreff);
    ReplaceAllIn(page, "<!-- COPYFIELDS -->", BooleanText(Doc.ExtSettings.kopie_absender));
    ReplaceAllIn(page, "<!-- IP -->", BooleanText(Doc.ExtSettings.ip_informationen));
    ReplaceAllIn(page, "<!-- HIDEEMPTYFIELDS -->", BooleanText(Doc.ExtSettings.hide_empty_fields));
    ReplaceAllIn(page, "<!-- ENCODING -->", Doc.ExtSettings.encoding);

    if (Doc.cbCryptAddr) {
        ReplaceAllIn(page, "<!-- CRYPTMAIL -->", "1");
        ReplaceAllIn(page, "<!-- ADMIN -->", Scramble(Doc.edtEMail));
        ReplaceAllIn(page, "<!-- ADMIN1 -->", Scramble(Doc.edtEMail1));
        ReplaceAllIn(page, "<!-- ADMIN2 -->", Scramble(Doc.edtEMail2));
    } else {
        ReplaceAllIn(page, "<!-- CRYPTMAIL -->", "0");
        ReplaceAllIn(page, "<!-- ADMIN -->", Doc.edtEMail);
        ReplaceAllIn(page, "<!-- ADMIN1 -->", Doc.edtEMail1);
        ReplaceAllIn(page, "<!-- ADMIN2 -->", Doc.edtEMail2);
    }
    page = CheckForOtherAdminFields(page);

    // The extra mail text travels on one line, its line breaks marked.
    ReplaceAllIn(page, "<!-- EINLEITTEXT -->", Scramble(ReplaceAll(Doc.memoMailtext, "\r\n", "#br#")));
    ReplaceAllIn(page, "<!-- TYPEMAIL -->", Doc.MailFormatText());
    ReplaceAllIn(page, "<!-- RETURNTOSENDER -->",
                 std::string("<input type=\"hidden\" name=\"ReturnToSender\" value=\"") +
                     BooleanText(Doc.chkAbsender) + "\">" + kCrLf);
    ReplaceAllIn(page, "<!-- BEITE -->", Doc.edtTabWidth);
    static const char* const kAlignments[] = {"center", "right", "left"};
    if (Doc.cboTabAusrichtung >= 0 && Doc.cboTabAusrichtung <= 2)
        ReplaceAllIn(page, "<!-- AUSRICHTUNG -->", kAlignments[Doc.cboTabAusrichtung]);
    ReplaceAllIn(page, "<!-- FORMTITLE -->", Doc.edtFormTitel);
    ReplaceAllIn(page, "<!-- EINLEITUNGTEXT -->", Doc.memoEinleitung);
    if (Doc.memoEinleitung.empty()) page = RemovePart("EINLEITUNGTEXT", page);
    ReplaceAllIn(page, "<!-- TEXTENDE -->", Doc.memoTextEnde);

    // The rest are plain placeholders; they run with the design's own.
    if (Doc.ContainsCalendarField()) pending.emplace_back("<!-- JSCAL -->", CalendarScript());
    if (Doc.chkCaptcha) pending.emplace_back("<!-- JSCAPTCHAREFRESH -->", CaptchaRefreshScript());
    pending.emplace_back("<!-- ERRORPAGES -->", GenerateErrorPages());
    return page;
}

std::string TCodeExport::InsertJSCalendar(const std::string& page) {
    return ReplaceAll(page, "<!-- JSCAL -->", CalendarScript());
}

std::string TCodeExport::RemovePart(const std::string& partName, const std::string& page) {
    const std::string start = "<!-- " + partName + "_BEGIN -->";
    const std::string end = "<!-- " + partName + "_END -->";
    const size_t p = page.find(start);
    const size_t q = page.find(end);
    if (p == std::string::npos || q == std::string::npos || q < p) return page;
    return page.substr(0, p) + page.substr(q + end.size());
}

std::string TCodeExport::CryptXOR(std::string_view text) const { return mq::CryptXOR(text, Context.Key()); }

std::string TCodeExport::Scramble(std::string_view text) const { return Base64Encode(CryptXOR(text)); }

std::string TCodeExport::GenerateFormID() const {
    if (Context.fixedFormId) return *Context.fixedFormId;
    std::mt19937 random(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<int> draw(0, 9999999);
    return std::to_string(draw(random));
}

std::string TCodeExport::CheckForOtherAdminFields(const std::string& page) const {
    std::string result = page;
    for (const char* name : {"admin", "admin1", "admin2"}) {
        if (ModelHelper::HasFieldWithName(Doc.fields, name))
            result = HtmlTools::RemoveFromString(result, std::string("<input type=\"hidden\" name=\"") + name + "\"",
                                                 "\">");
    }
    return result;
}

std::string TCodeExport::GenerateJavaScriptForTextFields() const {
    std::string scripts;
    for (const auto& field : Doc.fields)
        if (field->Kind() == fkMehrzField) scripts += GenScriptLength(static_cast<const TMehrzField&>(*field), Context);
    return scripts;
}

namespace {
// A checkbox list takes part whatever its own flag: its boxes decide one by one.
bool TakesPartInCookies(const TFormField& field) { return field.Cookie || field.Kind() == fkCheckBoxList; }
}  // namespace

std::string TCodeExport::GenerateSetCookieValues() const {
    std::string scripts;
    for (const auto& field : Doc.fields)
        if (TakesPartInCookies(*field)) scripts += mq::GenSetCookieValues(*field, Context);
    return scripts;
}

std::string TCodeExport::GenerateSetCookies() const {
    std::string scripts;
    for (const auto& field : Doc.fields)
        if (TakesPartInCookies(*field)) scripts += mq::GenSetCookie(*field, Context);
    return scripts;
}

std::string TCodeExport::InsertJSCaptchaRefresh(const std::string& page) const {
    return ReplaceAll(page, "<!-- JSCAPTCHAREFRESH -->", CaptchaRefreshScript());
}

std::string TCodeExport::CaptchaRefreshScript() const {
    // The script wants the link with a plain "&", the page's attributes with "&amp;".
    const std::string link = ReplaceAll(GetCaptchaPictureLink(), "&amp;", "&");
    return ReplaceAll(Context.ReadResource("captcha/captcha_refresh.js"), "{#CAPTCHALINK#}", link);
}

std::string TCodeExport::GenerateErrorPages() const {
    const struct { const char* input; const std::string& url; } pages[] = {
        {"settings_error_iplock", Doc.ExtSettings.ErrorPages.IPErrorPage},
        {"settings_error_fileerror", Doc.ExtSettings.ErrorPages.FileErrorPage},
        {"settings_error_captcha", Doc.ExtSettings.ErrorPages.CaptchaErrorPage},
    };
    std::string inputs;
    for (const auto& p : pages) {
        if (p.url.empty()) continue;
        inputs += std::string("  <input type=\"hidden\" name=\"") + p.input + "\" value=\"" + Base64Encode(p.url) +
                  "\">" + kCrLf;
    }
    return inputs;
}

std::string TCodeExport::GetCaptchaPictureLink() const {
    return Doc.cboFormMailer + "?action=captcha&amp;id=" + FormID;
}

TCodeExport::FieldsAndChecks TCodeExport::BuildFieldsAndChecks(bool useFieldClass) const {
    FieldsAndChecks result;
    std::string checks;
    for (const auto& field : Doc.fields) {
        result.fieldBlock += mq::GenCode(*field, Context, useFieldClass);
        result.fieldBlock += kCrLf;
        if (field->pflicht || field->Kind() == fkCheckBoxList) {
            checks += mq::GenScript(*field, Context);
            checks += kCrLf;
        }
    }
    result.checkFunction = std::string("<script type=\"text/javascript\">") + kCrLf + "<!--" + kCrLf +
                           "function chkFormular()" + kCrLf + "{" + kCrLf + checks + " return(true); }" + kCrLf +
                           "//-->" + kCrLf + "</script>" + kCrLf;
    return result;
}

std::string TCodeExport::FillCalendarCSS(const std::string& fileName, const TCalendarDesign& design) const {
    std::string css = Context.ReadResource(fileName);
    ReplaceAllIn(css, "{#cboFont#}", design.CalendarDesign_cboFont);
    ReplaceAllIn(css, "{#edtFontSize#}", design.CalendarDesign_edtFontSize);
    ReplaceAllIn(css, "{#edtTextColorHeader#}", design.CalendarDesign_edtTextColorHeader);
    ReplaceAllIn(css, "{#edtBGColorHeader#}", design.CalendarDesign_edtBGColorHeader);
    ReplaceAllIn(css, "{#edtTextColor#}", design.CalendarDesign_edtTextColor);
    ReplaceAllIn(css, "{#edtBGColorDay#}", design.CalendarDesign_edtBGColorDay);
    ReplaceAllIn(css, "{#edtBGColorCal#}", design.CalendarDesign_edtBGColorCal);
    ReplaceAllIn(css, "{#edtBorderSize#}", design.CalendarDesign_edtBorderSize);
    ReplaceAllIn(css, "{#edtBorderType#}", design.CalendarDesign_edtBorderType);
    ReplaceAllIn(css, "{#edtBorderColor#}", design.CalendarDesign_edtBorderColor);
    return css;
}

void InsertCalendarKeys(std::string& script, const ExportContext& context, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const char* key = kCalendarTextKeys[i];
        ReplaceAllIn(script, std::string("{#") + key + "#}", context.Text(key));
    }
}

std::string TExportFactory::GenerateHTML(int formType, const ExportContext& context) {
    if (formType == 0) return GenerateStandard(context);
    if (formType == 1) return GenerateBootstrap(context);
    return {};
}

std::string TExportFactory::GenerateStandard(const ExportContext& context) {
    TGenHTML exporter(context);
    return exporter.GenCode();
}

std::string TExportFactory::GenerateBootstrap(const ExportContext& context) {
    TBootstrapExport exporter(context);
    return exporter.GenCode();
}

}  // namespace mq
