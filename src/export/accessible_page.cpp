// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/accessible_page.h"

#include <iterator>

#include "export/html_tools.h"
#include "export/text_replace.h"

namespace mq::accessible {

std::string ControlId(const std::string& name) { return "mq-" + name; }

std::string LabelId(const std::string& name) { return "mq-" + name + "-label"; }

std::string AfterTextId(const std::string& name) { return "mq-" + name + "-after"; }

std::string OptionId(const std::string& name, size_t index) { return "mq-" + name + "-" + std::to_string(index); }

bool ShowsText(const std::string& html) {
    const std::string text = ReplaceAll(ReplaceAll(HtmlTools::StripHTML(html), "&nbsp;", ""), "&#160;", "");
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        // U+00A0, the no-break space, in UTF-8
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xA0) {
            ++i;
            continue;
        }
        return true;
    }
    return false;
}

void AppendControlAttributes(std::string& out, const FormField& field, bool required) {
    out += " id=\"";
    out += ControlId(field.name);
    out += '"';
    AppendAriaAttributes(out, field, required);
}

void AppendAriaAttributes(std::string& out, const FormField& field, bool required) {
    // Not the native "required": that would stop the page's own check and its message.
    if (required) out += " aria-required=\"true\"";
    if (!ShowsText(field.label)) {
        // No caption to name the control: the text after it does, else its name.
        if (ShowsText(field.labelAfter)) {
            out += " aria-labelledby=\"";
            out += AfterTextId(field.name);
            out += '"';
            return;
        }
        out += " aria-label=\"";
        out += field.name;
        out += '"';
    }
    if (!field.labelAfter.empty()) {
        out += " aria-describedby=\"";
        out += AfterTextId(field.name);
        out += '"';
    }
}

void AppendGroupName(std::string& out, const FormField& field, bool afterTextShown) {
    if (ShowsText(field.label)) {
        out += " aria-labelledby=\"" + LabelId(field.name) + '"';
    } else if (afterTextShown && ShowsText(field.labelAfter)) {
        out += " aria-labelledby=\"" + AfterTextId(field.name) + '"';
    } else {
        out += " aria-label=\"" + field.name + '"';
    }
}

void AppendRadioGroupAttributes(std::string& out, const FormField& field) {
    AppendGroupName(out, field, true);
    if (field.required) out += " aria-required=\"true\"";
    const bool namedByTextAfter = !ShowsText(field.label) && ShowsText(field.labelAfter);
    if (!field.labelAfter.empty() && !namedByTextAfter) out += " aria-describedby=\"" + AfterTextId(field.name) + '"';
}

namespace {

// An e-mail check without a purpose of its own asks for an e-mail address.
InputPurpose PurposeOf(const SingleLineField& field) {
    return field.purpose == InputPurpose::None && field.requiredType == 1 ? InputPurpose::Email : field.purpose;
}

}  // namespace

const char* InputType(const SingleLineField& field) { return PurposeInfo(PurposeOf(field)).inputType; }

std::string AutocompleteAttribute(const SingleLineField& field) {
    const InputPurpose purpose = PurposeOf(field);
    if (purpose == InputPurpose::None) return {};
    return std::string(" autocomplete=\"") + PurposeInfo(purpose).token + '"';
}

void AppendAfterText(std::string& out, const FormField& field) {
    if (field.labelAfter.empty()) return;
    out += "<span id=\"";
    out += AfterTextId(field.name);
    out += "\">";
    out += field.labelAfter;
    out += "</span>";
}

PageSteps FrameSteps(const ExportContext& context) {
    const bool on = context.Accessible();
    PageSteps steps;
    steps.emplace_back("<!-- HTMLLANG -->", on ? " lang=\"" + context.LanguageCode() + "\"" : std::string());
    steps.emplace_back("<!-- MAINSTART -->", on ? "\r\n<main>" : "");
    steps.emplace_back("<!-- MAINEND -->", on ? "\r\n</main>" : "");
    // The Standard page lays its form out in a table; read as a table it would be a grid of nonsense.
    steps.emplace_back("<!-- TABLEROLE -->", on ? " role=\"presentation\"" : "");
    return steps;
}

namespace {

// The texts the page's check and its captcha speak, read by name.
constexpr const char* kSummaryTitleKey = "txtPageErrorSummary";
constexpr const char* kCaptchaRequiredKey = "txtPageCaptchaRequired";
constexpr const char* kCaptchaWorkKeys[] = {"txtPageCaptchaWorking", "txtPageCaptchaDone", "txtPageCaptchaSending"};

}  // namespace

std::string ScriptString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            // "</script" or "<!--" inside a string would end or confuse the script element.
            case '<': out += "\\x3C"; break;
            default: out += c;
        }
    }
    out += '"';
    return out;
}

std::string RefusalLine(const std::string& name, const std::string& controls, const std::string& message) {
    return "mqRefuse(\"" + name + "\", " + controls + ", " + ScriptString(message) + ");\r\n";
}

std::string RefusalMessage(const FormField& field, const std::string& before, const std::string& after) {
    if (!field.errorMessage.empty()) return field.errorMessage;
    std::string message = before + " " + HtmlTools::StripHTML(field.label);
    if (!after.empty()) message += " " + after;
    return message;
}

std::string CheckFunction(const ExportContext& context, const std::string& checks) {
    std::string out = "<script type=\"text/javascript\">\r\n<!--\r\n";
    out += context.ReadResource("check/check_accessible.js");
    out += "function chkFormular()\r\n{\r\nmqCheckStart();\r\n";
    out += checks;
    if (context.Doc().captcha) out += "mqCheckCaptcha(" + ScriptString(context.Text(kCaptchaRequiredKey)) + ");\r\n";
    out += " return mqCheckEnd(); }\r\n//-->\r\n</script>\r\n";
    return out;
}

namespace {

// The summary itself, the same in both designs: named by its heading, and
// focusable by script only, so that it can take the focus when it shows.
std::string ErrorSummary(const ExportContext& context) {
    return "<div id=\"mq-errors\" class=\"mq-errors\" role=\"group\" aria-labelledby=\"mq-errors-title\" "
           "tabindex=\"-1\">\r\n<h2 id=\"mq-errors-title\">" +
           context.Text(kSummaryTitleKey) + "</h2>\r\n<ul></ul>\r\n</div>\r\n";
}

}  // namespace

std::string StandardErrorSummary(const ExportContext& context) {
    return "<tr id=\"mq-errors-row\" hidden><td colspan=\"2\" class=\"my\">\r\n" + ErrorSummary(context) +
           "</td></tr>\r\n";
}

std::string BootstrapErrorSummary(const ExportContext& context) {
    return "<div class=\"row\" id=\"mq-errors-row\" hidden>\r\n\t<div class=\"col-md-offset-2 col-md-10\">\r\n" +
           ErrorSummary(context) + "\t</div>\r\n</div>\r\n";
}

std::string CaptchaWorkScript(const ExportContext& context, const std::string& challengeLink) {
    // The address and the texts stand in the script's strings, so they go in as such (without their quotes).
    auto inString = [](const std::string& text) {
        const std::string literal = ScriptString(text);
        return literal.substr(1, literal.size() - 2);
    };
    PageSteps steps;
    steps.emplace_back("{#CHALLENGELINK#}", inString(challengeLink));
    for (const char* key : kCaptchaWorkKeys) steps.emplace_back(std::string("{#") + key + "#}", inString(context.Text(key)));
    return RunSteps(context.ReadResource("captcha/captcha_work.js"), steps, context.maxPageBytes);
}

std::string StandardStyleRules(bool hasCalendar) {
    std::string css =
        "/* for every visitor: check boxes and radio buttons big enough to hit, the captcha's reload button */\r\n"
        "table.mq-form input[type=\"Checkbox\"], table.mq-form input[type=\"radio\"] { width: 20px; height: 20px; "
        "margin: 4px 8px 4px 0; vertical-align: middle; }\r\n"
        "table.mq-form [role=\"radiogroup\"] label, table.mq-form [role=\"group\"] label { display: inline-block; "
        "padding: 2px 12px 2px 0; }\r\n"
        "button.mq-captcha-reload { padding: 0; border: 0; background: none; cursor: pointer; font: inherit; }\r\n";
    if (hasCalendar) {
        css += ".mqcal-popup .mqcal-day:focus-visible, .mqcal-popup .mqcal-nav:focus-visible { outline: 2px solid "
               "currentColor; outline-offset: 1px; }\r\n";
    }
    return css;
}

std::string BootstrapStyleRules(bool hasCalendar) {
    // Bootstrap's own green and red buttons carry white text at 2.5:1 and 4:1;
    // these shades keep their look at 4.5:1 and more. A document's own button
    // colours come later in the page and win.
    std::string css =
        "/* for every visitor: buttons that can be read, check boxes and radio buttons big enough to hit */\r\n"
        ".btn-success { color: #ffffff; background-color: #2b7a2b; border-color: #236323; }\r\n"
        ".btn-success:hover, .btn-success:focus, .btn-success:active, .btn-success.active { color: #ffffff; "
        "background-color: #1f5c1f; border-color: #174417; }\r\n"
        ".btn-danger { color: #ffffff; background-color: #c12e2a; border-color: #a52824; }\r\n"
        ".btn-danger:hover, .btn-danger:focus, .btn-danger:active, .btn-danger.active { color: #ffffff; "
        "background-color: #962420; border-color: #7d1e1b; }\r\n"
        ".mq-form .checkbox label { padding-left: 30px; line-height: 28px; }\r\n"
        ".mq-form .checkbox input[type=\"checkbox\"] { width: 20px; height: 20px; top: 4px; }\r\n"
        ".mq-form [role=\"radiogroup\"] { padding-top: 4px; }\r\n"
        ".mq-form [role=\"radiogroup\"] label { display: inline-block; margin: 0; padding: 2px 14px 2px 0; "
        "font-weight: normal; line-height: 24px; }\r\n"
        ".mq-form [role=\"radiogroup\"] input[type=\"radio\"] { width: 20px; height: 20px; margin: 0 4px 0 0; "
        "vertical-align: -5px; }\r\n"
        ".mq-form span.control-label { display: block; }\r\n";
    if (hasCalendar) {
        // The library greys out the days of the neighbouring months and the day names below what can be read.
        css += ".ui-datepicker th, .ui-datepicker td.ui-datepicker-other-month .ui-state-default { opacity: 1; }\r\n";
    }
    return css;
}

std::string RefusalStyleRules() {
    // A refused field is told by its message (with a sign before it, and in
    // bold), not by colour alone; the red reads at 4.5:1 and more on white and
    // on the default designs' backgrounds.
    return "/* for every visitor: the summary of a refused send and the message beside each refused field */\r\n"
           "form[name=\"QVFORM\"] [hidden] { display: none !important; }\r\n"
           ".mq-errors { margin: 4px 0 12px; padding: 12px 16px; border: 3px solid #b3261e; background-color: "
           "#ffffff; color: #1f2933; }\r\n"
           ".mq-errors h2 { margin: 0 0 8px; font-size: 1.2em; color: #b3261e; }\r\n"
           ".mq-errors ul { margin: 0; padding-left: 20px; }\r\n"
           // Each link a target of 24 pixels at least, also on a phone.
           ".mq-errors a { display: inline-block; vertical-align: top; min-height: 24px; padding: 2px 0; line-height: 24px; "
           "color: #b3261e; "
           "font-weight: bold; text-decoration: underline; }\r\n"
           "p.mq-error { margin: 0 0 6px; color: #b3261e; font-weight: bold; }\r\n"
           // A border twice as strong, drawn inside, so that nothing moves.
           "input[aria-invalid=\"true\"], select[aria-invalid=\"true\"], textarea[aria-invalid=\"true\"] { "
           "border-color: #b3261e !important; box-shadow: inset 0 0 0 1px #b3261e; }\r\n"
           ".mq-captcha-status:empty { display: none; }\r\n"
           // While the browser solves the captcha, nobody needs its picture.
           ".mq-work #mq_captcha_picture, .mq-work #captcha_code { display: none; }\r\n";
}

PageSteps TextSteps(const ExportContext& context, const char* const* keys, size_t count) {
    PageSteps steps;
    for (size_t i = 0; i < count; ++i) steps.emplace_back(std::string("{#") + keys[i] + "#}", context.Text(keys[i]));
    return steps;
}

namespace {

std::string CalendarScript(const ExportContext& context, const char* fileName) {
    return RunSteps(context.ReadResource(fileName), TextSteps(context, kCalendarKeys, std::size(kCalendarKeys)),
                    context.maxPageBytes);
}

}  // namespace

std::string StandardCalendarScript(const ExportContext& context) {
    return CalendarScript(context, "cal/cal_accessible.js");
}

std::string BootstrapCalendarScript(const ExportContext& context) {
    return CalendarScript(context, "cal/cal_bootstrap_accessible.js");
}

std::vector<ReceiverNote> CaptionWarnings(const Document& doc) {
    if (!doc.accessiblePage) return {};
    std::string names;
    auto add = [&names](const FormField& field) {
        if (!ShowsText(field.label)) names += (names.empty() ? "" : ", ") + field.name;
    };
    for (const auto& field : doc.fields) {
        // Text between fields has no control to name; a checkbox's text after it
        // stands beside the box in both designs, where it is the caption a visitor sees.
        if (field->Kind() == fkTextBlock) continue;
        if (field->Kind() == fkCheckBox && ShowsText(field->labelAfter)) continue;
        add(*field);
        if (field->Kind() == fkCheckBoxList)
            for (const auto& box : static_cast<const CheckBoxListField&>(*field).ItemList) add(*box);
    }
    if (names.empty()) return {};
    return {{"txtFieldNoCaption", names,
             "These fields show no caption: " + names +
                 ". A screen reader names each by its text after it or by its name; give each a caption, so that "
                 "every visitor sees what it asks for."}};
}

}  // namespace mq::accessible
