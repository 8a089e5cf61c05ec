// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/standard_export.h"

#include "export/accessible_page.h"
#include "export/field_export.h"
#include "export/field_generator_factory.h"
#include "export/field_generators.h"
#include "export/html_tools.h"
#include "export/text_replace.h"

namespace mq {

// Built on the first call and shared by every caller after that. It pairs the page "template.htm"
// with StandardExport as the exporter and with the Standard field generators.
const PageDesign& PageDesign::Standard() {
    static const PageDesign design(0, "Standard", "template.htm", &ExtraSettings::standardTemplate, false, "500px",
                                   Make<StandardExport>, FieldGeneratorFactory::GetStandardGenerator);
    return design;
}

// The marker steps are appended to CodeExport's steps. Buttons come first, then the fields and
// their checks, the captcha when asked for, and the form mailer last.
PageSteps StandardExport::Steps() {
    PageSteps steps = CodeExport::Steps();
    steps.push_back(SettingStep(SettingId::sendButtonText));
    if (Doc.resetButton) {
        // The reset button's markup carries the marker "<!-- CLASS -->", which the CLASS step
        // below fills in. The print button always gets class="button".
        steps.emplace_back("<!-- RESETBUTTON -->",
                           "<input type=\"reset\" name=\"next\" value=\"" + Doc.resetButtonText + "\" <!-- CLASS -->>" +
                               kCrLf);
    }
    if (Doc.printButton) {
        steps.emplace_back("<!-- PRINTBUTTON -->",
                           "<input type=\"button\" name=\"print\" value=\"" + Doc.printButtonText +
                               "\" onClick=\"javascript:window.print()\" class=\"button\">" +
                                                       kCrLf);
    }
    // With standard buttons the marker becomes empty. Otherwise it becomes class="button",
    // matching the input.button rule that GenerateStyleSheet writes only in that case.
    steps.emplace_back("<!-- CLASS -->", Doc.standardButtons ? "" : "class=\"button\"");

    // The field class is asked for only when the document does not use standard fields, the one
    // case in which GenerateStyleSheet writes the .field rule.
    FieldsAndChecks fields = BuildFieldsAndChecks(!Doc.standardFields);
    // The summary of a refused send stands above the fields.
    if (Context.Accessible()) fields.fieldBlock.insert(0, accessible::StandardErrorSummary(Context));
    // The field block and the check function are moved out of `fields`, which is not read again.
    steps.emplace_back("<!-- FIELDS -->", std::move(fields.fieldBlock));
    steps.emplace_back("<!-- JSCRIPT -->", std::move(fields.checkFunction));
    if (Doc.captcha) steps.emplace_back("<!-- CAPTCHA -->", GenerateCaptchaCode());
    steps.push_back(SettingStep(SettingId::formMailer));
    return steps;
}

// The rules are wrapped in an HTML comment inside the style element, and each line() ends with
// kCrLf. For example, backgroundColor "FFFFFF" with no picture gives "body {
// background-color:#FFFFFF;  }", with two spaces before the brace.
std::string StandardExport::GenerateStyleSheet() {
    std::string css;
    auto line = [&css](const std::string& text) {
        css += text;
        css += kCrLf;
    };
    // For every visitor each list of fonts ends in a generic family.
    const bool accessible = Context.Accessible();
    auto fonts = [accessible](const std::string& families) {
        return accessible ? accessible::WithGenericFamily(families) : families;
    };
    line("<style type=\"text/css\">");
    line("<!--");
    line("body { background-color:#" + Doc.backgroundColor + "; " +
         (Doc.backgroundPicture.empty() ? std::string(" }")
                                        : "background-image:url(" + Doc.backgroundPicture + "); }"));
    line("h1 { color:#" + Doc.headerColor + "; font-family:" + fonts(Doc.headerFont) + "; font-size:" +
         Doc.headerFontSize + "pt; }");
    line("p,li { color:#" + Doc.textColor + "; font-family:" + fonts(Doc.formFont) + "; font-size:" +
         Doc.formFontSize + "pt; }");
    line("TD   { color:#" + Doc.textColor + "; font-family:" + fonts(Doc.formFont) + "; font-size:" +
         Doc.formFontSize + "pt; }");
    line("td.my { background-color:#" + Doc.tableColor + "}");
    // The button look is written only when the document does not use standard buttons.
    if (!Doc.standardButtons) {
        line("input.button {background-color: #" + Doc.buttonBackground + ";" + "border-color: #" +
             Doc.buttonColor + ";");
        line("border-style:" + Doc.buttonBorderStyle + ";");
        line("border-width:" + Doc.buttonBorderWidth + Doc.buttonBorderUnit + ";");
        line("color: #" + Doc.buttonColor + ";}");
    }
    if (!Doc.standardFields) {
        line(".field {background-color: #" + Doc.fieldBackground + ";");
        line("border-color: #" + Doc.fieldBorderColor + ";");
        line("border-style:" + Doc.fieldBorderStyle + ";");
        line("border-width:" + Doc.fieldBorderWidth + Doc.fieldBorderUnit + ";");
        line("font-Family:" + fonts(Doc.fieldFont) + ";");
        line("font-Size:" + Doc.fieldFontSize + Doc.fieldFontUnit + ";");
        line("color: #" + Doc.fieldTextColor + ";");
        line("}");
    }
    // Calendar CSS is appended as it is, without an extra line end, and only when the form has a
    // calendar field.
    if (Doc.ContainsCalendarField()) css += GenerateCalendarCSS(Doc.extra.calendarStyle);
    if (accessible) css += accessible::StandardStyleRules(Doc) + AccessibleCalendarRules();
    if (accessible) css += accessible::RefusalStyleRules();
    line("-->");
    line("</style>");
    return css;
}

std::string StandardExport::GenerateCalendarCSS(const CalendarStyle& design) {
    return FillCalendarCSS("cal/cal.css", design);
}

// The captcha block is filled from a template resource. Its picture link and form-mailer path
// point where the captcha is served, and the input gets class="field" only without standard
// fields.
std::string StandardExport::GenerateCaptchaCode() {
    PageSteps steps = {{"{#CAPTCHA_TEXT#}", Doc.captchaLabel},
                       {"{#CAPTCHALINK#}", GetCaptchaPictureLink()},
                       {"{#FORMMAILERPATH}", GetFormMailerBaseURL(Doc.formMailer)},
                       {"{#CSS#}", Doc.standardFields ? "" : " class=\"field\""}};
    // The block for every visitor says what its picture is and names its reload button.
    const bool accessible = Context.Accessible();
    if (accessible) {
        for (PageStep& text : accessible::TextSteps(Context, accessible::kCaptchaKeys, std::size(accessible::kCaptchaKeys)))
            steps.push_back(std::move(text));
    }
    // A page for every visitor uses its own template, which also takes the text steps added above.
    return RunSteps(Context.ReadResource(accessible ? "captcha/captcha_html_accessible.html" : "captcha/captcha_html.html"),
                    steps, Context.maxPageBytes);
}

// The index picks the order and separator. For example, 2 gives month/day/year, and 0 or any
// unlisted index such as 7 gives day.month.year.
const char* StandardExport::DateFormatExpression(int index) {
    switch (index) {
        case 1: return "day + \"-\" + month + \"-\" + year";
        case 2: return "month + \"/\" + day + \"/\" + year";
        case 3: return "day + \"/\" + month + \"/\" + year";
        case 4: return "year + \"-\" + month + \"-\" + day";
        default: return "day + \".\" + month + \".\" + year";
    }
}

// The form mailer's base address serves as the folder of the calendar picture.
std::string StandardExport::CalendarScript() { return CalendarScriptFor(Context, GetFormMailerBaseURL(Doc.formMailer)); }

// cal/cal.js is filled with the calendar's interface texts, the picture folder and the document's
// date format. This runs through the same RunSteps as the page, with the same byte limit.
std::string StandardExport::CalendarScriptFor(const ExportContext& context, const std::string& pictureFolder) {
    PageSteps steps = CalendarKeySteps(context, kStandardCalendarTextCount);
    steps.emplace_back("{#FORMMAILURL#}", pictureFolder);
    steps.emplace_back("{#calDateFormat#}", DateFormatExpression(context.Doc().extra.calendarStyle.dateFormat));
    std::string script = RunSteps(context.ReadResource("cal/cal.js"), steps, context.maxPageBytes);
    // On a page for every visitor the calendar also works by keyboard and speaks.
    if (context.Accessible()) script += accessible::CalendarScript(context);
    return script;
}

}  // namespace mq
