// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_factory.h"

#include "export/code_export.h"

namespace mq {

std::string ExportFactory::GenerateHTML(const PageDesign& design, const ExportContext& context) {
    // The design makes its export object for this context, whose GenCode builds the whole page.
    return design.MakeExport(context)->GenCode();
}

}  // namespace mq
