// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Standard design: the form as a table on the page "template.htm".
#include "export/code_export.h"

namespace mq {

class StandardExport : public CodeExport {
public:
    explicit StandardExport(const ExportContext& context) : CodeExport(PageDesign::Standard(), context) {}

    std::string GenerateCalendarCSS(const CalendarStyle& design) override;
    std::string GenerateStyleSheet() override;
    std::string GenerateCaptchaCode() override;
    PageSteps Steps() override;
    std::string CalendarScript() override;

    // The calendar script (cal/cal.js) in the export's language and date
    // format, for every visitor with its keyboard and names. Its buttons show
    // "calendar.png" from `pictureFolder` when that is a web address and the
    // picture is there; an empty folder keeps the drawn icon.
    static std::string CalendarScriptFor(const ExportContext& context, const std::string& pictureFolder);

    // The expression that formats a picked date (variables day, month, year)
    // for a date-format index; anything outside 0 to 4 formats like 0.
    static const char* DateFormatExpression(int index);
};

}  // namespace mq
