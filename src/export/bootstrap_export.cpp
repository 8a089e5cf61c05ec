// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/bootstrap_export.h"

#include <utility>

#include "export/accessible_page.h"
#include "export/field_export.h"
#include "export/page_libraries.h"
#include "export/field_generators.h"
#include "export/html_tools.h"
#include "export/text_replace.h"
#include "model/conversions.h"
#include "model/errors.h"

namespace mq {

std::string BootstrapExport::GenCode() { return GenCodeFromTemplate("template_bootstrap.htm"); }

std::string BootstrapExport::LoadTemplate(const std::string& templateFileName) {
    if (!Doc.ExtSettings.HtmlTemplateBootstrap.empty()) return Doc.ExtSettings.HtmlTemplateBootstrap;
    return Context.ReadResource(templateFileName);
}

std::string BootstrapExport::GenCodeFromTemplate(const std::string& templateFileName) {
    LeftColumnWidth();  // a width the grid cannot show stops the export before any work
    return CodeExport::GenCodeFromTemplate(templateFileName);
}

PageSteps BootstrapExport::Steps() {
    const int leftColumns = LeftColumnWidth();
    PageSteps steps = CodeExport::Steps();
    steps.emplace_back("<!-- WIDTH -->", Doc.edtTabWidth.empty() ? "" : " style=\"width:" + Doc.edtTabWidth + "\"");
    static const char* const kFieldSizes[] = {"", " form-group-sm", " form-group-lg"};
    if (Doc.Bootstrap_ComboFormFieldSize >= 0 && Doc.Bootstrap_ComboFormFieldSize <= 2)
        steps.emplace_back("<!-- FORMFIELDSIZE -->", kFieldSizes[Doc.Bootstrap_ComboFormFieldSize]);
    steps.emplace_back("<!-- SENDBUTTON -->", Doc.edtSendenButton);
    if (Doc.chkResetButton) {
        steps.emplace_back("<!-- RESETBUTTON -->", "<button type=\"reset\" class=\"btn btn-danger\">" +
                                                       Doc.edtCancelButton + "</button>" + kCrLf);
    }
    if (Doc.chkPrintButton) {
        steps.emplace_back("<!-- PRINTBUTTON -->",
                           "<button class=\"btn btn-print\" type=\"button\" onClick=\"javascript:window.print()\">" +
                               Doc.edtPrint + "</button>" + kCrLf);
    }
    steps.emplace_back("<!-- BUTTONSTYLESHEET -->", GenerateButtonCSS());

    FieldsAndChecks fields = BuildFieldsAndChecks(false);
    steps.emplace_back("<!-- FIELDS -->", std::move(fields.fieldBlock));
    steps.emplace_back("<!-- JSCRIPT -->", std::move(fields.checkFunction));
    if (Doc.chkCaptcha) steps.emplace_back("<!-- CAPTCHA -->", GenerateCaptchaCode());
    steps.emplace_back("<!-- FORMMAIL -->", Doc.cboFormMailer);
    steps.emplace_back("<!-- BootstrapFormFieldBackground -->", Doc.BootstrapFormFieldBackground);
    if (Doc.chkAccessiblePage || Doc.chkLocalLibraries) {
        // The template's CDN links, pruned to what the page uses and, with the
        // libraries beside the page, pointed at their copies there.
        const LibraryChoice choice{!Doc.ExtSettings.HtmlTemplateBootstrap.empty(), Doc.ContainsCalendarField(),
                                   Doc.chkLocalLibraries ? Context.librariesFolder : std::string()};
        steps.push_back(PageStep::Change("library links", [choice](const std::string& page) {
            return ChooseLibraryLinks(page, choice);
        }));
    }
    // The template's own widths need no step: every class would stay as it is.
    if (leftColumns != 2) {
        auto widths = [leftColumns](const std::string& page) { return ApplyGridWidths(page, leftColumns); };
        steps.push_back(PageStep::Change("grid widths " + std::to_string(leftColumns), widths));
    }
    return steps;
}

int BootstrapExport::LeftColumnWidth() const {
    // Not a whole number: the conversion error of StrToInt.
    const int width = StrToInt(Doc.Bootstrap_SpinBoxLeftColumn);
    // A 12-column grid shows a label column of 1 to 11 beside the field column.
    if (width < 1 || width > 11) {
        throw ConversionError("The left column width (Bootstrap_SpinBoxLeftColumn) is " +
                              Doc.Bootstrap_SpinBoxLeftColumn + "; it must be a whole number from 1 to 11.");
    }
    return width;
}

std::string BootstrapExport::ApplyGridWidths(const std::string& page, int leftColumns) {
    const std::string left = "col-md-" + std::to_string(leftColumns);
    const std::string right = "col-md-" + std::to_string(12 - leftColumns);
    const std::string offset = "col-md-offset-" + std::to_string(leftColumns);
    std::string out;
    if (!ReplaceInto(out, page, {{"col-md-offset-2", offset}, {"col-md-10", right}, {"col-md-2", left}})) return page;
    return out;
}

std::string BootstrapExport::GenerateStyleSheet() {
    const std::string& text = Doc.Bootstrap_edtTextColor;
    const std::string& font = Doc.Bootstrap_cboFontForm;
    const std::string& size = Doc.Bootstrap_edtSizeForm;
    std::string css = "body { background-color:#" + Doc.Bootstrap_edtHGColor + "; color:#" + text +
                      "; font-family: " + font + "; font-size: " + size + "pt; }" + kCrLf;
    css += "h1 { color:#" + Doc.Bootstrap_edtHeaderColor + "; font-family:" + Doc.Bootstrap_cboFontHeader +
           "; font-size:" + Doc.Bootstrap_edtSizeHeader + "pt; }" + kCrLf;
    css += "p,li { color:#" + text + "; font-family:" + font + "; font-size:" + size + "pt; }" + kCrLf;
    css += ".control-label { color:#" + text + "; font-family:" + font + "; font-size:" + size + "pt; }" + kCrLf;
    if (Doc.ContainsCalendarField()) css += GenerateCalendarCSS(Doc.ExtSettings.CalendarDesign);
    if (Context.Accessible()) css += accessible::BootstrapStyleRules(Doc.ContainsCalendarField());
    return css;
}

std::string BootstrapExport::GenerateButtonCSS() const {
    struct Button {
        bool standardLook;
        const char* hoverSelector;
        const char* classLine;
        const std::string& hoverBackground;
        const std::string& hoverFont;
        const std::string& background;
        const std::string& font;
    };
    const Button buttons[] = {
        {Doc.Bootstrap_CheckBoxPrintButton, ".btn-print:hover, .btn:focus, .btn:active, .btn.active {", ".btn-print {",
         Doc.Bootstrap_PrintButtonBackgroundMouseOver, Doc.Bootstrap_PrintButtonFontMouseOver,
         Doc.Bootstrap_PrintButtonBackgroundStandard, Doc.Bootstrap_PrintButtonFontColorStandard},
        {Doc.Bootstrap_CheckBoxSendButton,
         ".btn-success:hover, .btn-success:focus, .btn-success:active, .btn-success.active {", ".btn-success {",
         Doc.Bootstrap_SendButtonBackgroundMouseOver, Doc.Bootstrap_SendButtonFontMouseOver,
         Doc.Bootstrap_SendButtonBackgroundStandard, Doc.Bootstrap_SendButtonFontColorStandard},
        {Doc.Bootstrap_CheckBoxResetButton,
         ".btn-danger:hover, .btn-danger:focus, .btn-danger:active, .btn-danger.active {", ".btn-danger {",
         Doc.Bootstrap_ResetButtonBackgroundMouseOver, Doc.Bootstrap_ResetButtonFontMouseOver,
         Doc.Bootstrap_ResetButtonBackgroundStandard, Doc.Bootstrap_ResetButtonFontColorStandard},
    };
    std::string css;
    for (const Button& b : buttons) {
        if (b.standardLook) continue;
        css += std::string(b.hoverSelector) + kCrLf;
        css += "   background: #" + b.hoverBackground + ";" + kCrLf;
        css += "\tcolor: #" + b.hoverFont + ";" + kCrLf;
        css += std::string("\tborder-color: transparent;") + kCrLf;
        css += std::string("}") + kCrLf;
        css += std::string(b.classLine) + kCrLf;
        css += "\tbackground: #" + b.background + ";" + kCrLf;
        css += "\tcolor: #" + b.font + ";" + kCrLf;
        css += std::string("\tborder-color: transparent;") + kCrLf;
        css += std::string("}") + kCrLf;
    }
    return css;
}

std::string BootstrapExport::GenerateCalendarCSS(const CalendarStyle& design) {
    return FillCalendarCSS("cal/cal_bootstrap.css", design);
}

std::string BootstrapExport::GenerateCaptchaCode() {
    PageSteps steps = {{"{#CAPTCHA_TEXT#}", Doc.edtCaptchaText1},
                       {"{#CAPTCHALINK#}", GetCaptchaPictureLink()},
                       {"{#FORMMAILERPATH}", GetFormMailerBaseURL(Doc.cboFormMailer)}};
    const bool accessible = Context.Accessible();
    if (accessible) {
        for (PageStep& text : accessible::TextSteps(Context, accessible::kCaptchaKeys, std::size(accessible::kCaptchaKeys)))
            steps.push_back(std::move(text));
    }
    return RunSteps(Context.ReadResource(accessible ? "captcha/captcha_bootstrap_accessible.html"
                                                    : "captcha/captcha_bootstrap.html"),
                    steps, Context.maxPageBytes);
}

const char* BootstrapExport::DateFormat(int index) {
    switch (index) {
        case 1: return "dd-mm-yy";
        case 2: return "mm/dd/yy";
        case 3: return "dd/mm/yy";
        case 4: return "yy-mm-dd";
        default: return "dd.mm.yy";
    }
}

std::string BootstrapExport::InsertCalendarTexts(const std::string& script, const ExportContext& context) {
    PageSteps steps = CalendarKeySteps(context, std::size(kCalendarTextKeys));
    steps.emplace_back("{#calDateFormat#}",
                       DateFormat(context.Doc().ExtSettings.CalendarDesign.CalendarDesign_cboDateFormat));
    return RunSteps(script, steps, context.maxPageBytes);
}

std::string BootstrapExport::CalendarScript() {
    const std::string js = InsertCalendarTexts(Context.ReadResource("cal/cal_bootstrap.js"), Context) + kCrLf;
    // The same script for every calendar field, with its years and name.
    std::string scripts;
    for (const auto& field : Doc.fields) {
        if (field->Kind() != fkCalendar) continue;
        const auto& cal = static_cast<const CalendarField&>(*field);
        scripts += RunSteps(js,
                            {{"{#StartYear#}", std::to_string(cal.StartYear)},
                             {"{#EndYear#}", std::to_string(cal.EndYear)},
                             {"{#datepicker#}", cal.name}},
                            Context.maxPageBytes);
    }
    // Once for all date fields: names for the pickers' dialog, lists and buttons.
    if (Context.Accessible()) scripts += accessible::BootstrapCalendarScript(Context);
    return scripts;
}

}  // namespace mq
