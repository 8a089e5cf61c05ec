// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/bootstrap_export.h"

#include <utility>

#include "export/accessible_page.h"
#include "export/field_export.h"
#include "export/field_generator_factory.h"
#include "export/page_libraries.h"
#include "export/standard_export.h"
#include "export/field_generators.h"
#include "export/html_tools.h"
#include "export/text_replace.h"
#include "model/conversions.h"
#include "model/document_settings.h"
#include "model/errors.h"

namespace mq {

// Built on the first call and returned to every later caller; it ties the design to its template
// file, to its own ExtraSettings template member, to the BootstrapExport factory and to the
// Bootstrap field generators.
const PageDesign& PageDesign::Bootstrap() {
    static const PageDesign design(1, "Bootstrap", "template_bootstrap.htm", &ExtraSettings::bootstrapTemplate, true,
                                   "80%", Make<BootstrapExport>, FieldGeneratorFactory::GetBootstrapGenerator);
    return design;
}

std::string BootstrapExport::GenCode() {
    LeftColumnWidth();  // a width the grid cannot show stops the export before any work
    return CodeExport::GenCode();
}

// Gathers the placeholder replacements for the Bootstrap template: the common steps first, then
// the design's own, then the whole-page changes for library links and grid widths, which work on
// the finished text.
PageSteps BootstrapExport::Steps() {
    // Read before any step is built, so a bad width throws here too and no partial list comes
    // back.
    const int leftColumns = LeftColumnWidth();
    PageSteps steps = CodeExport::Steps();
    // An empty width writes nothing in place of the placeholder; "600px", for example, writes `
    // style="width:600px"`.
    steps.emplace_back("<!-- WIDTH -->", Doc.tableWidth.empty() ? "" : " style=\"width:" + Doc.tableWidth + "\"");
    static const char* const kFieldSizes[] = {"", " form-group-sm", " form-group-lg"};
    // Only the sizes 0, 1 and 2 have a class (none, small, large); for any other value no step is
    // added for this placeholder.
    if (Doc.bootstrapFieldSize >= 0 && Doc.bootstrapFieldSize <= 2)
        steps.emplace_back("<!-- FORMFIELDSIZE -->", kFieldSizes[Doc.bootstrapFieldSize]);
    steps.push_back(SettingStep(SettingId::sendButtonText));
    if (Doc.resetButton) {
        steps.emplace_back("<!-- RESETBUTTON -->", "<button type=\"reset\" class=\"btn btn-danger\">" +
                                                       Doc.resetButtonText + "</button>" + kCrLf);
    }
    if (Doc.printButton) {
        steps.emplace_back("<!-- PRINTBUTTON -->",
                           "<button class=\"btn btn-print\" type=\"button\" onClick=\"javascript:window.print()\">" +
                               Doc.printButtonText + "</button>" + kCrLf);
    }
    steps.emplace_back("<!-- BUTTONSTYLESHEET -->", GenerateButtonCSS());

    FieldsAndChecks fields = BuildFieldsAndChecks(false);
    // The summary of a refused send stands above the fields.
    if (Context.Accessible()) fields.fieldBlock.insert(0, accessible::BootstrapErrorSummary(Context));
    steps.emplace_back("<!-- FIELDS -->", std::move(fields.fieldBlock));
    steps.emplace_back("<!-- JSCRIPT -->", std::move(fields.checkFunction));
    if (Doc.captcha) steps.emplace_back("<!-- CAPTCHA -->", GenerateCaptchaCode());
    steps.push_back(SettingStep(SettingId::formMailer));
    steps.push_back(SettingStep(SettingId::bootstrapFieldBackground));
    // Without either setting, no step touches the template's library links at all.
    if (Doc.accessiblePage || Doc.localLibraries) {
        // The template's CDN links, pruned to what the page uses and, with the
        // libraries beside the page, pointed at their copies there. A page for
        // every visitor has a calendar of its own instead of the date picker.
        const LibraryChoice choice{!Design.OwnTemplate(Doc).empty(),
                                   Doc.ContainsCalendarField() && !Context.Accessible(),
                                   Doc.localLibraries ? Context.librariesFolder : std::string()};
        // The choice is captured by value, so the step still holds it when it runs after Steps has
        // returned.
        steps.push_back(PageStep::Change("library links", [choice](const std::string& page) {
            return ChooseLibraryLinks(page, choice);
        }));
    }
    // The template's own widths need no step: every class would stay as it is.
    if (leftColumns != 2) {
        // With 4, for example, the classes become col-md-4, col-md-8 and col-md-offset-4; the two
        // widths always add up to 12.
        auto widths = [leftColumns](const std::string& page) { return ApplyGridWidths(page, leftColumns); };
        steps.push_back(PageStep::Change("grid widths " + std::to_string(leftColumns), widths));
    }
    return steps;
}

int BootstrapExport::LeftColumnWidth() const {
    // Not a whole number: the conversion error of StrToInt.
    const int width = StrToInt(Doc.bootstrapLabelColumns);
    // A 12-column grid shows a label column of 1 to 11 beside the field column: the row's range.
    const DocumentSetting& setting = DocumentSetting::Of(SettingId::bootstrapLabelColumns);
    // The bounds come from the setting's own definition, and the message quotes the text as the
    // user typed it, not the parsed number.
    if (!setting.InRange(width)) {
        throw ConversionError(std::string("The left column width (") + setting.element + ") is " +
                              Doc.bootstrapLabelColumns + "; it must be a whole number from " +
                              std::to_string(setting.minimum) + " to " + std::to_string(setting.maximum) + ".");
    }
    return width;
}

std::string BootstrapExport::ApplyGridWidths(const std::string& page, int leftColumns) {
    const std::string left = "col-md-" + std::to_string(leftColumns);
    const std::string right = "col-md-" + std::to_string(12 - leftColumns);
    const std::string offset = "col-md-offset-" + std::to_string(leftColumns);
    std::string out;
    // If ReplaceInto returns false, the page comes back as given rather than a partly built copy.
    if (!ReplaceInto(out, page, {{"col-md-offset-2", offset}, {"col-md-10", right}, {"col-md-2", left}})) return page;
    return out;
}

std::string BootstrapExport::GenerateStyleSheet() {
    // The colours are stored without "#", which each rule adds in front of them.
    const std::string& text = Doc.bootstrapTextColor;
    // For every visitor each list of fonts ends in a generic family.
    const bool accessible = Context.Accessible();
    // Only the page for every visitor gets the generic family; otherwise the font lists go into
    // the sheet exactly as entered.
    const std::string font = accessible ? accessible::WithGenericFamily(Doc.bootstrapFormFont) : Doc.bootstrapFormFont;
    const std::string headerFont =
        accessible ? accessible::WithGenericFamily(Doc.bootstrapHeaderFont) : Doc.bootstrapHeaderFont;
    const std::string& size = Doc.bootstrapFormFontSize;
    // The font size is a bare number, and "pt" is added in each rule.
    std::string css = "body { background-color:#" + Doc.bootstrapBackgroundColor + "; color:#" + text +
                      "; font-family: " + font + "; font-size: " + size + "pt; }" + kCrLf;
    css += "h1 { color:#" + Doc.bootstrapHeaderColor + "; font-family:" + headerFont +
           "; font-size:" + Doc.bootstrapHeaderFontSize + "pt; }" + kCrLf;
    css += "p,li { color:#" + text + "; font-family:" + font + "; font-size:" + size + "pt; }" + kCrLf;
    css += ".control-label { color:#" + text + "; font-family:" + font + "; font-size:" + size + "pt; }" + kCrLf;
    if (Doc.ContainsCalendarField()) css += GenerateCalendarCSS(Doc.extra.calendarStyle);
    // The accessible rules come after the design's base rules, so where both set the same property
    // the later rules apply.
    if (accessible) css += accessible::BootstrapStyleRules(Doc) + AccessibleCalendarRules();
    if (accessible) css += accessible::RefusalStyleRules();
    return css;
}

std::string BootstrapExport::GenerateButtonCSS() const {
    // Each entry holds references into Doc, so the table reads the document's current colours and
    // lives only for this call.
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
        {Doc.bootstrapPrintButtonColors, ".btn-print:hover, .btn:focus, .btn:active, .btn.active {", ".btn-print {",
         Doc.bootstrapPrintButtonHoverBackground, Doc.bootstrapPrintButtonHoverText,
         Doc.bootstrapPrintButtonBackground, Doc.bootstrapPrintButtonText},
        {Doc.bootstrapSendButtonColors,
         ".btn-success:hover, .btn-success:focus, .btn-success:active, .btn-success.active {", ".btn-success {",
         Doc.bootstrapSendButtonHoverBackground, Doc.bootstrapSendButtonHoverText,
         Doc.bootstrapSendButtonBackground, Doc.bootstrapSendButtonText},
        {Doc.bootstrapResetButtonColors,
         ".btn-danger:hover, .btn-danger:focus, .btn-danger:active, .btn-danger.active {", ".btn-danger {",
         Doc.bootstrapResetButtonHoverBackground, Doc.bootstrapResetButtonHoverText,
         Doc.bootstrapResetButtonBackground, Doc.bootstrapResetButtonText},
    };
    std::string css;
    for (const Button& b : buttons) {
        // A button left with its standard look gets no rules and keeps Bootstrap's colours.
        if (b.standardLook) continue;
        // Each button writes its hover, focus and active rule first and its plain rule second,
        // both with a transparent border.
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
    // A page for every visitor has the Standard design's calendar in place of the date picker.
    return FillCalendarCSS(Context.Accessible() ? "cal/cal.css" : "cal/cal_bootstrap.css", design);
}

std::string BootstrapExport::GenerateCaptchaCode() {
    PageSteps steps = {{"{#CAPTCHA_TEXT#}", Doc.captchaLabel},
                       {"{#CAPTCHALINK#}", GetCaptchaPictureLink()},
                       {"{#FORMMAILERPATH}", GetFormMailerBaseURL(Doc.formMailer)}};
    const bool accessible = Context.Accessible();
    // The captcha's spoken texts are added only for the accessible template, which is the one that
    // holds their "{#key#}" placeholders.
    if (accessible) {
        for (PageStep& text : accessible::TextSteps(Context, accessible::kCaptchaKeys, std::size(accessible::kCaptchaKeys)))
            steps.push_back(std::move(text));
    }
    return RunSteps(Context.ReadResource(accessible ? "captcha/captcha_bootstrap_accessible.html"
                                                    : "captcha/captcha_bootstrap.html"),
                    steps, Context.maxPageBytes);
}

// These are jQuery UI date picker patterns, where "yy" is a four-digit year; index 0 and any
// unknown index give "dd.mm.yy".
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
    // The date format step follows the language text steps, and is looked up from the style's
    // index through DateFormat.
    PageSteps steps = CalendarKeySteps(context, std::size(kCalendarTextKeys));
    steps.emplace_back("{#calDateFormat#}",
                       DateFormat(context.Doc().extra.calendarStyle.dateFormat));
    return RunSteps(script, steps, context.maxPageBytes);
}

// For every visitor, one script serves all date fields; otherwise the date picker script is copied
// once for each calendar field.
std::string BootstrapExport::CalendarScript() {
    // For every visitor: the Standard design's calendar, which works by keyboard
    // and speaks, where jQuery UI's date picker tells a screen reader nothing.
    // Its button keeps the icon drawn beside Bootstrap's fields.
    if (Context.Accessible())
        return StandardExport::CalendarScriptFor(Context, "") + accessible::BootstrapCalendarScript(Context);
    // The texts and the date format are filled in once, before the per-field copies are made, so
    // each copy only needs its own values.
    const std::string js = InsertCalendarTexts(Context.ReadResource("cal/cal_bootstrap.js"), Context) + kCrLf;
    // The same script for every calendar field, with its years and name.
    std::string scripts;
    for (const auto& field : Doc.fields) {
        if (field->Kind() != fkCalendar) continue;
        // The cast is backed by the kind check above, which skips every field that is not
        // fkCalendar.
        const auto& cal = static_cast<const CalendarField&>(*field);
        // A field "birth" with years 1900 and 2030, for example, gets its own copy with those
        // three placeholders filled in; the copies are joined in the document's field order.
        scripts += RunSteps(js,
                            {{"{#StartYear#}", std::to_string(cal.StartYear)},
                             {"{#EndYear#}", std::to_string(cal.EndYear)},
                             {"{#datepicker#}", cal.name}},
                            Context.maxPageBytes);
    }
    return scripts;
}

}  // namespace mq
