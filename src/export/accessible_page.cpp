// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/accessible_page.h"

#include <cctype>
#include <initializer_list>
#include <iterator>
#include <string_view>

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
    if (on) steps.push_back(PageStep::Change("character encoding first", CharsetFirst));
    return steps;
}

std::string CharsetFirst(const std::string& page) {
    static constexpr std::string_view kDoctype = "<!DOCTYPE html>\r\n";
    static constexpr std::string_view kCommentEnd = "-->\r\n";
    static constexpr std::string_view kCharset = "<meta charset=";
    const std::string_view text(page);
    if (text.substr(0, kDoctype.size()) != kDoctype || text.substr(kDoctype.size(), 4) != "<!--") return page;
    const size_t commentEnd = text.find(kCommentEnd, kDoctype.size());
    if (commentEnd == std::string_view::npos) return page;
    const size_t html = commentEnd + kCommentEnd.size();
    // Only the comment stands between the two; anything else stays where its author put it.
    if (text.substr(html, 5) != "<html") return page;
    const size_t charset = text.find(kCharset, html);
    const size_t head = text.find("<head>", html);
    if (charset == std::string_view::npos || head == std::string_view::npos || head > charset) return page;
    const size_t lineEnd = text.find("\r\n", charset);
    if (lineEnd == std::string_view::npos) return page;
    // The head holds nothing but line breaks before the encoding.
    for (size_t at = head + 6; at < charset; ++at)
        if (text[at] != '\r' && text[at] != '\n') return page;
    const size_t behindCharset = lineEnd + 2;
    std::string out;
    out.reserve(page.size());
    out.append(text.substr(0, kDoctype.size()));
    out.append(text.substr(html, behindCharset - html));
    out.append(text.substr(kDoctype.size(), html - kDoctype.size()));
    out.append(text.substr(behindCharset));
    return out;
}

namespace {

std::string Lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// One family of a list, without the blanks around it, in small letters. Its
// quotes stay: a generic family in quotes is the name of a font.
std::string FamilyName(std::string_view family) {
    const size_t first = family.find_first_not_of(" \t");
    family = first == std::string_view::npos ? std::string_view() : family.substr(first);
    return Lowered(family.substr(0, family.find_last_not_of(" \t") + 1));
}

bool IsGenericFamily(const std::string& name) {
    static constexpr std::string_view kGeneric[] = {"serif",     "sans-serif",    "monospace", "cursive",
                                                    "fantasy",   "system-ui",     "ui-serif",  "ui-sans-serif",
                                                    "ui-monospace", "ui-rounded", "math",      "emoji",
                                                    "fangsong"};
    for (std::string_view generic : kGeneric)
        if (name == generic) return true;
    return false;
}

bool Mentions(const std::string& name, std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts)
        if (name.find(part) != std::string::npos) return true;
    return false;
}

// The generic family that fits the first family of the list whose kind is
// known ("Sans Serif" is a family's name, not the generic one); sans-serif
// when none is.
const char* FittingGenericFamily(std::string_view families) {
    size_t start = 0;
    while (start <= families.size()) {
        size_t end = families.find(',', start);
        if (end == std::string_view::npos) end = families.size();
        const std::string name = FamilyName(families.substr(start, end - start));
        if (Mentions(name, {"mono", "courier", "consolas", "menlo", "monaco", "console"})) return "monospace";
        if (Mentions(name, {"sans"})) return "sans-serif";
        if (Mentions(name, {"serif", "times", "georgia", "garamond", "palatino", "antiqua", "cambria", "baskerville",
                            "bodoni", "didot"}))
            return "serif";
        start = end + 1;
    }
    return "sans-serif";
}

}  // namespace

std::string WithGenericFamily(const std::string& families) {
    const size_t lastComma = families.rfind(',');
    const std::string last = FamilyName(lastComma == std::string::npos ? families : families.substr(lastComma + 1));
    if (families.find_first_not_of(" \t") == std::string::npos || IsGenericFamily(last)) return families;
    return families + "," + FittingGenericFamily(families);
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

namespace {

// Transitions and animations stop for a visitor who asked the system for less motion.
constexpr const char* kReducedMotion =
    "@media (prefers-reduced-motion: reduce) {\r\n"
    "  *, *::before, *::after { transition: none !important; animation: none !important; "
    "scroll-behavior: auto !important; }\r\n"
    "}\r\n";

// A ring of 2 pixels, 2 pixels off the control, in the page's text colour:
// it stands on the same background as the text and stands out as the text
// does. An empty colour setting leaves the ring in the control's own colour.
std::string FocusRing(const std::string& selectors, const std::string& textColor) {
    return selectors + " { outline: 2px solid currentColor; outline-color: #" + textColor +
           "; outline-offset: 2px; box-shadow: none; }\r\n";
}

}  // namespace

std::string StandardStyleRules(const Document& doc) {
    std::string css =
        "/* for every visitor: check boxes and radio buttons big enough to hit, the captcha's reload button */\r\n"
        "table.mq-form input[type=\"Checkbox\"], table.mq-form input[type=\"radio\"] { width: 20px; height: 20px; "
        "margin: 4px 8px 4px 0; vertical-align: middle; }\r\n"
        "table.mq-form [role=\"radiogroup\"] label, table.mq-form [role=\"group\"] label { display: inline-block; "
        "padding: 2px 12px 2px 0; }\r\n"
        "button.mq-captcha-reload { padding: 0; border: 0; background: none; cursor: pointer; font: inherit; }\r\n";
    css += "/* the focus: a ring beside every control of the form, the calendar's and the captcha's buttons included;\r\n"
           "   lifted above its neighbours, so that none (the counter below a text area) covers a part of it */\r\n";
    css += FocusRing("table.mq-form input:focus, table.mq-form select:focus, table.mq-form textarea:focus, "
                     "table.mq-form button:focus, table.mq-form .field:focus",
                     doc.textColor);
    css += "table.mq-form input:focus, table.mq-form select:focus, table.mq-form textarea:focus, "
           "table.mq-form button:focus { position: relative; z-index: 1; }\r\n";
    // A ring hugging a round button covers less than one around its box: a pixel more makes up for it.
    css += "table.mq-form button.mq-captcha-reload:focus { outline-width: 3px; }\r\n";
    css += kReducedMotion;
    css += "/* a text after a field stays in one piece: beside the field where it fits, below it where not;\r\n"
           "   beside a check box it wraps in a column of its own */\r\n"
           "table.mq-form span[id^=\"mq-\"][id$=\"-after\"] { display: inline-block; vertical-align: middle; }\r\n"
           "table.mq-form input[type=\"Checkbox\"] + span[id$=\"-after\"] { max-width: calc(100% - 40px); "
           "vertical-align: top; margin-top: 5px; }\r\n"
           "/* a long caption wraps inside a label column of at most 14em instead of widening the form past the "
           "page */\r\n"
           "table.mq-form td.my[nowrap] > label, table.mq-form td.my[nowrap] > span, table.mq-form td.mq-label > label "
           "{ display: inline-block; width: max-content; max-width: 14em; white-space: normal; }\r\n";
    if (doc.ContainsCalendarField())
        css += "/* the date field gives way to its calendar button on a narrow screen */\r\n"
               "table.mq-form .mqcal-wrap > input { min-width: 0; }\r\n";
    if (!doc.standardButtons)
        css += "/* the reset button second to the send button: the send button's colour as its frame, the text of\r\n"
               "   the table on the table (the frame drawn twice as thick, so both buttons keep one size) */\r\n"
               "table.mq-form .mq-buttons input[type=\"reset\"].button { background-color: transparent; color: inherit; "
               "border-color: #" + doc.buttonBackground + "; box-shadow: inset 0 0 0 1px #" + doc.buttonBackground +
               "; }\r\n";
    // 16 pixels and more on a phone: smaller text is hard to read there, and
    // a phone zooms into a field whose text is smaller when it takes the focus.
    const std::string fieldSize = doc.standardFields ? std::string() : doc.fieldFontSize + doc.fieldFontUnit;
    css += "@media (max-width: 600px) {\r\n"
           "  table.mq-form td, table.mq-form td.mq-closing { font-size: 16px; font-size: max(16px, " +
           doc.formFontSize + "pt); }\r\n"
           "  table.mq-form input, table.mq-form select, table.mq-form textarea { font-size: 16px; " +
           (fieldSize.empty() ? std::string() : "font-size: max(16px, " + fieldSize + "); ") + "}\r\n"
           "  table.mq-form td.my[nowrap] > label, table.mq-form td.my[nowrap] > span, table.mq-form td.mq-label > "
           "label { max-width: none; }\r\n"
           "}\r\n";
    return css;
}

std::string BootstrapStyleRules(const Document& doc) {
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
    css += std::string("/* fields whose edge stands out from a light page at 3:1 and more */\r\n"
                       ".mq-form .form-control, .mq-form .form-control:focus { border-color: #") +
           kBootstrapFieldBorder + "; }\r\n";
    css += "/* the focus: a ring beside every control of the form, the calendar's and the captcha's buttons included */\r\n";
    css += FocusRing(".mq-form input:focus, .mq-form select:focus, .mq-form textarea:focus, .mq-form button:focus, "
                     ".mq-form .form-control:focus, .mq-form .btn:focus, .mq-form .btn:active:focus",
                     doc.bootstrapTextColor);
    css += ".mq-form button.mq-captcha-reload:focus { outline-width: 3px; }\r\n";
    css += kReducedMotion;
    if (doc.ContainsCalendarField()) {
        // The calendar button beside a date field, of the field's height in each field size.
        css += ".mq-date .mqcal-trigger { display: inline-flex; align-items: center; justify-content: center; "
               "padding: 0 12px; height: 34px; }\r\n"
               ".form-group-sm .mq-date .mqcal-trigger { height: 30px; padding: 0 9px; }\r\n"
               ".form-group-lg .mq-date .mqcal-trigger { height: 46px; padding: 0 16px; }\r\n"
               ".mq-date .mqcal-trigger svg { display: block; }\r\n";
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

std::string CalendarScript(const ExportContext& context) {
    return RunSteps(context.ReadResource("cal/cal_accessible.js"),
                    TextSteps(context, kCalendarKeys, std::size(kCalendarKeys)), context.maxPageBytes);
}

std::string BootstrapCalendarScript(const ExportContext& context) {
    std::string script = context.ReadResource("cal/cal_bootstrap_accessible.js");
    script += "\r\n<script>\r\n";
    for (const auto& field : context.Doc().fields) {
        if (field->Kind() != fkCalendar) continue;
        const auto& date = static_cast<const CalendarField&>(*field);
        script += "mqCalendarInGroup(\"" + date.name + "\", " + std::to_string(date.StartYear) + ", " +
                  std::to_string(date.EndYear) + ");\r\n";
    }
    script += "</script>\r\n";
    return script;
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
