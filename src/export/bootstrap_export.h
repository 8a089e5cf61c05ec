// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Bootstrap design: a responsive page on "template_bootstrap.htm" with a
// 12-column grid whose label width the user chooses.
#include "export/code_export.h"

namespace mq {

class BootstrapExport : public CodeExport {
public:
    explicit BootstrapExport(const ExportContext& context) : CodeExport(PageDesign::Bootstrap(), context) {}

    std::string GenCode() override;
    std::string GenerateCalendarCSS(const CalendarStyle& design) override;
    std::string GenerateStyleSheet() override;
    std::string GenerateCaptchaCode() override;
    PageSteps Steps() override;
    std::string CalendarScript() override;

    // Colour rules for every button that does not keep the standard look.
    std::string GenerateButtonCSS() const;
    // Fills the calendar texts of the current language and the date format into a script.
    static std::string InsertCalendarTexts(const std::string& script, const ExportContext& context);
    // The date picker's format for a date-format index; anything outside 0 to 4 formats like 0.
    static const char* DateFormat(int index);
    // Rewrites the grid classes for a label column of `leftColumns`, in one pass, so
    // that no class is rewritten twice.
    static std::string ApplyGridWidths(const std::string& page, int leftColumns);
    // The label column width of the grid, 1 to 11; raises ConversionError otherwise.
    int LeftColumnWidth() const;
};

}  // namespace mq
