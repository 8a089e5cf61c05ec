// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The template engine both page designs share: it fills the placeholders every
// design has in common, scrambles what travels to the form mailer, draws the
// form id, collects the cookie and text-field scripts, removes the optional
// template parts and writes the error-page inputs. Each design fills its own
// placeholders afterwards, so field markup never passes through these steps.
#include <string>

#include "export/export_context.h"
#include "export/page_design.h"
#include "export/text_replace.h"
#include "model/document_settings.h"

namespace mq {

class CodeExport {
public:
    CodeExport(const PageDesign& design, const ExportContext& context)
        : Design(design), Context(context), Doc(context.Doc()) {}
    virtual ~CodeExport() = default;
    CodeExport(const CodeExport&) = delete;
    CodeExport& operator=(const CodeExport&) = delete;

    // The page: the template with every step of Steps() run on it in order.
    virtual std::string GenCode();
    virtual std::string GenerateCalendarCSS(const CalendarStyle& design) = 0;
    virtual std::string GenerateStyleSheet() = 0;
    virtual std::string GenerateCaptchaCode() = 0;
    // The document's own template for the design, or else the design's template file.
    std::string LoadTemplate() const;
    // The page's steps in the order they run: the shared ones; each design's
    // override adds its own after them. Building them draws the form id.
    virtual PageSteps Steps();
    // What stands in place of "<!-- JSCAL -->" when the form has a calendar field.
    virtual std::string CalendarScript() = 0;

    // Deletes the first "<!-- NAME_BEGIN -->" … "<!-- NAME_END -->" stretch,
    // markers included; unchanged when either marker is missing or the end
    // marker comes first.
    static std::string RemovePart(const std::string& partName, const std::string& page);
    std::string CryptXOR(std::string_view text) const;
    // CryptXOR, then Base64: how values travel to the form mailer.
    std::string Scramble(std::string_view text) const;
    std::string GenerateFormID() const;
    // Removes the template's hidden recipient input for each of "admin",
    // "admin1", "admin2" that a field of the form supplies itself.
    std::string CheckForOtherAdminFields(const std::string& page) const;
    // Whether a field of the form is named "admin", "admin1" or "admin2".
    bool SuppliesRecipientField() const;
    std::string GenerateJavaScriptForTextFields() const;
    std::string GenerateSetCookieValues() const;
    std::string GenerateSetCookies() const;
    // What stands in place of "<!-- JSCAPTCHAREFRESH -->" when the form has a captcha.
    std::string CaptchaRefreshScript() const;
    std::string GenerateErrorPages() const;
    std::string GetCaptchaPictureLink() const;
    // The step that fills a setting's placeholder (the table of settings names it) with
    // its value as the project file stores it.
    PageStep SettingStep(SettingId id) const;

    std::string FormID;  // set by the shared steps

protected:
    // Both designs' field block and check function, built in one pass over the
    // fields: every field's markup, and the scripts of required fields and of
    // every checkbox list inside the page's "chkFormular".
    struct FieldsAndChecks {
        std::string fieldBlock;
        std::string checkFunction;
    };
    FieldsAndChecks BuildFieldsAndChecks(bool useFieldClass) const;
    // A calendar style sheet read from `fileName` with the design's ten values
    // filled in; for every visitor its list of fonts ends in a generic family.
    std::string FillCalendarCSS(const std::string& fileName, const CalendarStyle& design) const;
    // The focus rings of the calendar's pop-up on a page for every visitor
    // (cal/cal_accessible.css in the calendar design); empty without a date field.
    std::string AccessibleCalendarRules() const;

    const PageDesign& Design;
    const ExportContext& Context;
    const Document& Doc;
};

// The language keys of the calendar texts: months, short day names (Monday
// first), long day names, button texts and short months. The Standard
// calendar uses the first kStandardCalendarTextCount, the Bootstrap date picker all.
inline constexpr const char* kCalendarTextKeys[] = {
    "calJan",    "calFeb",      "calMar",      "calApr",         "calMay",       "calJun",       "calJul",
    "calAug",    "calSep",      "calOkt",      "calNov",         "calDez",       "calMo",        "calTu",
    "calWe",     "calTh",       "calFr",       "calSa",          "calSu",        "longCalMo",    "longCalTu",
    "longCalWe", "longCalTh",   "longCalFr",   "longCalSa",      "longCalSu",    "CalprevText",  "CalnextText",
    "CalcurrentText", "CaltodayText", "CalcloseText", "CalShortJan", "CalShortFeb", "CalShortMar", "CalShortApr",
    "CalShortMay", "CalShortJun", "CalShortJul", "CalShortAug", "CalShortSep",  "CalShortOkt",  "CalShortNov",
    "CalShortDez"};
inline constexpr size_t kStandardCalendarTextCount = 19;

// The steps that fill every "{#key#}" of the first `count` calendar keys with its text in the export's language.
PageSteps CalendarKeySteps(const ExportContext& context, size_t count);

}  // namespace mq
