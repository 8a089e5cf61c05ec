// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/gen_html.h"

#include "export/field_export.h"
#include "export/field_generators.h"
#include "export/html_tools.h"
#include "export/text_replace.h"

namespace mq {

std::string TGenHTML::GenCode() { return GenCodeFromTemplate("template.htm"); }

std::string TGenHTML::LoadTemplate(const std::string& templateFileName) {
    // A non-empty template stored in the document's settings wins, and templateFileName is then
    // ignored.
    if (!Doc.ExtSettings.HtmlTemplate.empty()) return Doc.ExtSettings.HtmlTemplate;
    return Context.ReadResource(templateFileName);
}

std::string TGenHTML::GenCodeFromTemplate(const std::string& templateFileName) {
    // The base export fills the template first; the button, field and script markers below are
    // then replaced in its result.
    std::string page = TCodeExport::GenCodeFromTemplate(templateFileName);

    ReplaceAllIn(page, "<!-- SENDBUTTON -->", Doc.edtSendenButton);
    // Without a reset or print button the marker stays in place, where, being an HTML comment, it
    // shows nothing.
    if (Doc.chkResetButton) {
        ReplaceAllIn(page, "<!-- RESETBUTTON -->",
                     "<input type=\"reset\" name=\"next\" value=\"" + Doc.edtCancelButton + "\" <!-- CLASS -->>" +
                         kCrLf);
    }
    if (Doc.chkPrintButton) {
        ReplaceAllIn(page, "<!-- PRINTBUTTON -->",
                     "<input type=\"button\" name=\"print\" value=\"" + Doc.edtPrint +
                         "\" onClick=\"javascript:window.print()\" class=\"button\">" + kCrLf);
    }
    // This must run after the reset button's insertion, whose tag carries its own <!-- CLASS -->
    // marker; done earlier, that tag would keep the raw marker among its attributes.
    ReplaceAllIn(page, "<!-- CLASS -->", Doc.cboStandardButton ? "" : "class=\"button\"");

    // The flag is true when the document does not use standard fields, the same condition under
    // which GenerateStyleSheet writes the .field rule.
    const FieldsAndChecks fields = BuildFieldsAndChecks(!Doc.cboStandardFeld);
    ReplaceAllIn(page, "<!-- FIELDS -->", fields.fieldBlock);
    ReplaceAllIn(page, "<!-- JSCRIPT -->", fields.checkFunction);

    if (Doc.chkCaptcha) ReplaceAllIn(page, "<!-- CAPTCHA -->", GenerateCaptchaCode());
    ReplaceAllIn(page, "<!-- FORMMAIL -->", Doc.cboFormMailer);
    return page;
}

// Builds the page's style block line by line, each line ending in CR LF.
std::string TGenHTML::GenerateStyleSheet() {
    std::string css;
    auto line = [&css](const std::string& text) {
        css += text;
        css += kCrLf;
    };
    line("<style type=\"text/css\">");
    line("<!--");
    // Colours are stored without "#"; with no background picture the rule closes right after the
    // colour.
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
        // Width and unit are separate settings joined without a space, so "2" and "px" give
        // "border-width:2px;".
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
    // The calendar rules go inside the same <!-- --> wrapper, before it closes.
    if (Doc.ContainsCalendarField()) css += GenerateCalendarCSS(Doc.ExtSettings.CalendarDesign);
    line("-->");
    line("</style>");
    return css;
}

std::string TGenHTML::GenerateCalendarCSS(const TCalendarDesign& design) {
    return FillCalendarCSS("cal/cal.css", design);
}

std::string TGenHTML::GenerateCaptchaCode() {
    // Same condition as the form's fields, so the captcha block's {#CSS#} placeholder gets the
    // field class only when the other fields get it.
    const std::string style = Doc.cboStandardFeld ? "" : " class=\"field\"";
    std::string block = Context.ReadResource("captcha/captcha_html.html");
    ReplaceAllIn(block, "{#CAPTCHA_TEXT#}", Doc.edtCaptchaText1);
    ReplaceAllIn(block, "{#CAPTCHALINK#}", GetCaptchaPictureLink());
    ReplaceAllIn(block, "{#FORMMAILERPATH}", GetFormMailerBaseURL(Doc.cboFormMailer));
    ReplaceAllIn(block, "{#CSS#}", style);
    return block;
}

const char* TGenHTML::DateFormatExpression(int index) {
    // Index 0 and any number outside 1..4 fall back to the dotted form; index 4 gives the
    // expression that joins year, month and day with "-".
    switch (index) {
        case 1: return "day + \"-\" + month + \"-\" + year";
        case 2: return "month + \"/\" + day + \"/\" + year";
        case 3: return "day + \"/\" + month + \"/\" + year";
        case 4: return "year + \"-\" + month + \"-\" + day";
        default: return "day + \".\" + month + \".\" + year";
    }
}

std::string TGenHTML::CalendarScript() {
    std::string script = Context.ReadResource("cal/cal.js");
    InsertCalendarKeys(script, Context, kStandardCalendarTextCount);
    ReplaceAllIn(script, "{#FORMMAILURL#}", GetFormMailerBaseURL(Doc.cboFormMailer));
    // The chosen expression is inserted as JavaScript source built from the names day, month and
    // year.
    ReplaceAllIn(script, "{#calDateFormat#}",
                 DateFormatExpression(Doc.ExtSettings.CalendarDesign.CalendarDesign_cboDateFormat));
    return script;
}

}  // namespace mq
