// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/accessible_page.h"

#include <iterator>

namespace mq::accessible {

std::string ControlId(const std::string& name) { return "mq-" + name; }

std::string LabelId(const std::string& name) { return "mq-" + name + "-label"; }

std::string AfterTextId(const std::string& name) { return "mq-" + name + "-after"; }

std::string OptionId(const std::string& name, size_t index) { return "mq-" + name + "-" + std::to_string(index); }

void AppendControlAttributes(std::string& out, const FormField& field, bool required) {
    out += " id=\"";
    out += ControlId(field.name);
    out += '"';
    AppendAriaAttributes(out, field, required);
}

void AppendAriaAttributes(std::string& out, const FormField& field, bool required) {
    // Not the native "required": that would stop the page's own check and its message.
    if (required) out += " aria-required=\"true\"";
    if (!field.labelAfter.empty()) {
        out += " aria-describedby=\"";
        out += AfterTextId(field.name);
        out += '"';
    }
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

std::string CheckHelpers() {
    return "// Marks a refused field, or every control of a refused group, as invalid and\r\n"
           "// moves the focus to it; the mark stays until the visitor changes the field.\r\n"
           "function mqMarkInvalid(field) {\r\n"
           "    if (!field) return;\r\n"
           "    var controls = (!field.tagName && field.length !== undefined) ? field : [field];\r\n"
           "    for (var i = 0; i < controls.length; i++) {\r\n"
           "        if (controls[i] && controls[i].setAttribute) controls[i].setAttribute(\"aria-invalid\", \"true\");\r\n"
           "    }\r\n"
           "    if (controls.length && controls[0] && controls[0].focus) controls[0].focus();\r\n"
           "}\r\n"
           "function mqClearInvalid(event) {\r\n"
           "    var field = event.target;\r\n"
           "    if (!field || !field.getAttribute || field.getAttribute(\"aria-invalid\") !== \"true\") return;\r\n"
           "    var group = field.closest ? field.closest(\"[role=group], [role=radiogroup]\") : null;\r\n"
           "    var controls = group ? group.querySelectorAll(\"[aria-invalid]\") : [field];\r\n"
           "    for (var i = 0; i < controls.length; i++) controls[i].removeAttribute(\"aria-invalid\");\r\n"
           "}\r\n"
           "if (!window.mqWatchesInvalid) {\r\n"
           "    window.mqWatchesInvalid = true;\r\n"
           "    document.addEventListener(\"input\", mqClearInvalid, true);\r\n"
           "    document.addEventListener(\"change\", mqClearInvalid, true);\r\n"
           "}\r\n";
}

std::string MarkInvalid(const std::string& expression) { return "mqMarkInvalid(" + expression + ");\r\n"; }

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

}  // namespace mq::accessible
