// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/page_design.h"

#include "model/errors.h"

namespace mq {

const PageDesign* PageDesign::ForFormType(int formType) {
    // Tries Standard first, then Bootstrap; the first design whose FormType equals the number is
    // returned.
    for (const PageDesign* design : {&Standard(), &Bootstrap()})
        if (design->FormType() == formType) return design;
    return nullptr;
}

const PageDesign& PageDesign::ForExport(int formType) {
    if (const PageDesign* design = ForFormType(formType)) return *design;
    // The message gives the stored number and the two valid ones.
    throw ConversionError("The form type (ComboFormType) is " + std::to_string(formType) +
                          "; it must be 0 (Standard) or 1 (Bootstrap).");
}

}  // namespace mq
