// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/standard_export.h"

#include "export/accessible_page.h"
#include "export/field_export.h"
#include "export/field_generators.h"
#include "export/html_tools.h"
#include "export/text_replace.h"

namespace mq {

std::string StandardExport::GenCode() { return GenCodeFromTemplate("template.htm"); }

std::string StandardExport::LoadTemplate(const std::string& templateFileName) {
    if (!Doc.ExtSettings.HtmlTemplate.empty()) return Doc.ExtSettings.HtmlTemplate;
    return Context.ReadResource(templateFileName);
}

PageSteps StandardExport::Steps() {
    PageSteps steps = CodeExport::Steps();
    steps.emplace_back("<!-- SENDBUTTON -->", Doc.edtSendenButton);
    if (Doc.chkResetButton) {
        steps.emplace_back("<!-- RESETBUTTON -->",
                           "<input type=\"reset\" name=\"next\" value=\"" + Doc.edtCancelButton + "\" <!-- CLASS -->>" +
                               kCrLf);
    }
    if (Doc.chkPrintButton) {
        steps.emplace_back("<!-- PRINTBUTTON -->", "<input type=\"button\" name=\"print\" value=\"" + Doc.edtPrint +
                                                       "\" onClick=\"javascript:window.print()\" class=\"button\">" +
                                                       kCrLf);
    }
    steps.emplace_back("<!-- CLASS -->", Doc.cboStandardButton ? "" : "class=\"button\"");

    FieldsAndChecks fields = BuildFieldsAndChecks(!Doc.cboStandardFeld);
    steps.emplace_back("<!-- FIELDS -->", std::move(fields.fieldBlock));
    steps.emplace_back("<!-- JSCRIPT -->", std::move(fields.checkFunction));
    if (Doc.chkCaptcha) steps.emplace_back("<!-- CAPTCHA -->", GenerateCaptchaCode());
    steps.emplace_back("<!-- FORMMAIL -->", Doc.cboFormMailer);
    return steps;
}

std::string StandardExport::GenerateStyleSheet() {
    std::string css;
    auto line = [&css](const std::string& text) {
        css += text;
        css += kCrLf;
    };
    line("<style type=\"text/css\">");
    line("<!--");
    line("body { background-color:#" + Doc.edtHGColor + "; " +
         (Doc.edtBGPicture.empty() ? std::string(" }") : "background-image:url(" + Doc.edtBGPicture + "); }"));
    line("h1 { color:#" + Doc.edtHeaderColor + "; font-family:" + Doc.cboFontHeader + "; font-size:" +
         Doc.edtSizeHeader + "pt; }");
    line("p,li { color:#" + Doc.edtTextColor + "; font-family:" + Doc.cboFontForm + "; font-size:" + Doc.edtSizeForm +
         "pt; }");
    line("TD   { color:#" + Doc.edtTextColor + "; font-family:" + Doc.cboFontForm + "; font-size:" + Doc.edtSizeForm +
         "pt; }");
    line("td.my { background-color:#" + Doc.edtTabColor + "}");
    if (!Doc.cboStandardButton) {
        line("input.button {background-color: #" + Doc.edtHintergrundButton + ";" + "border-color: #" +
             Doc.edtFarbeButton + ";");
        line("border-style:" + Doc.cboRahmenButton + ";");
        line("border-width:" + Doc.edtStaerkeButton + Doc.cboStaerkeRahmen + ";");
        line("color: #" + Doc.edtFarbeButton + ";}");
    }
    if (!Doc.cboStandardFeld) {
        line(".field {background-color: #" + Doc.edtHGFormField + ";");
        line("border-color: #" + Doc.edtColorFormField + ";");
        line("border-style:" + Doc.edtRahmenFormField + ";");
        line("border-width:" + Doc.edtStaerkeFormField + Doc.cboRahmenFormField + ";");
        line("font-Family:" + Doc.cboFontFormField + ";");
        line("font-Size:" + Doc.edtSizeFormField + Doc.cboSchriftFormEinheit + ";");
        line("color: #" + Doc.edtFontColorFormField + ";");
        line("}");
    }
    if (Doc.ContainsCalendarField()) css += GenerateCalendarCSS(Doc.ExtSettings.CalendarDesign);
    if (Context.Accessible()) css += accessible::StandardStyleRules(Doc.ContainsCalendarField());
    line("-->");
    line("</style>");
    return css;
}

std::string StandardExport::GenerateCalendarCSS(const CalendarStyle& design) {
    return FillCalendarCSS("cal/cal.css", design);
}

std::string StandardExport::GenerateCaptchaCode() {
    PageSteps steps = {{"{#CAPTCHA_TEXT#}", Doc.edtCaptchaText1},
                       {"{#CAPTCHALINK#}", GetCaptchaPictureLink()},
                       {"{#FORMMAILERPATH}", GetFormMailerBaseURL(Doc.cboFormMailer)},
                       {"{#CSS#}", Doc.cboStandardFeld ? "" : " class=\"field\""}};
    // The block for every visitor says what its picture is and names its reload button.
    const bool accessible = Context.Accessible();
    if (accessible) {
        for (PageStep& text : accessible::TextSteps(Context, accessible::kCaptchaKeys, std::size(accessible::kCaptchaKeys)))
            steps.push_back(std::move(text));
    }
    return RunSteps(Context.ReadResource(accessible ? "captcha/captcha_html_accessible.html" : "captcha/captcha_html.html"),
                    steps, Context.maxPageBytes);
}

const char* StandardExport::DateFormatExpression(int index) {
    switch (index) {
        case 1: return "day + \"-\" + month + \"-\" + year";
        case 2: return "month + \"/\" + day + \"/\" + year";
        case 3: return "day + \"/\" + month + \"/\" + year";
        case 4: return "year + \"-\" + month + \"-\" + day";
        default: return "day + \".\" + month + \".\" + year";
    }
}

std::string StandardExport::CalendarScript() {
    PageSteps steps = CalendarKeySteps(Context, kStandardCalendarTextCount);
    steps.emplace_back("{#FORMMAILURL#}", GetFormMailerBaseURL(Doc.cboFormMailer));
    steps.emplace_back("{#calDateFormat#}",
                       DateFormatExpression(Doc.ExtSettings.CalendarDesign.CalendarDesign_cboDateFormat));
    std::string script = RunSteps(Context.ReadResource("cal/cal.js"), steps, Context.maxPageBytes);
    // On a page for every visitor the calendar also works by keyboard and speaks.
    if (Context.Accessible()) script += accessible::StandardCalendarScript(Context);
    return script;
}

}  // namespace mq
