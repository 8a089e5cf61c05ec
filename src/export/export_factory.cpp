// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_factory.h"

#include "export/bootstrap_export.h"
#include "export/standard_export.h"
#include "model/errors.h"

namespace mq {

std::string ExportFactory::GenerateHTML(int formType, const ExportContext& context) {
    if (formType == 0) return GenerateStandard(context);
    if (formType == 1) return GenerateBootstrap(context);
    // An empty page would look like a successful export; say what is wrong instead.
    throw ConversionError("The form type (ComboFormType) is " + std::to_string(formType) +
                          "; it must be 0 (Standard) or 1 (Bootstrap).");
}

std::string ExportFactory::GenerateStandard(const ExportContext& context) {
    StandardExport exporter(context);
    return exporter.GenCode();
}

std::string ExportFactory::GenerateBootstrap(const ExportContext& context) {
    BootstrapExport exporter(context);
    return exporter.GenCode();
}

}  // namespace mq
