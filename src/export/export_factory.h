// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the export of a page in its design.
#include <string>

#include "export/page_design.h"

namespace mq {

class ExportContext;

class ExportFactory {
public:
    // The page in `design`: its template filled by its steps. The fields' generators
    // are those of the context's design (ExportContext::Design()).
    static std::string GenerateHTML(const PageDesign& design, const ExportContext& context);
};

}  // namespace mq
