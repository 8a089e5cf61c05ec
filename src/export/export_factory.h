// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Chooses the page design of an export and runs it.
#include <string>

namespace mq {

class ExportContext;

class ExportFactory {
public:
    // The page for form type 0 (Standard) or 1 (Bootstrap); raises ConversionError for any other.
    static std::string GenerateHTML(int formType, const ExportContext& context);
    static std::string GenerateStandard(const ExportContext& context);
    static std::string GenerateBootstrap(const ExportContext& context);
};

}  // namespace mq
