// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The generators of each field kind in each design. Apart from the generator
// framework, so that the generators and their base never include each other;
// a design asks here for its own (PageDesign::MakeGenerator).
#include <memory>

#include "export/export_context.h"
#include "export/field_generators.h"
#include "model/form_fields.h"

namespace mq {

class FieldGeneratorFactory {
public:
    // A new generator for the kind in the Standard or the Bootstrap design, or
    // nullptr for a kind without generator (kind 10, the boxes of a checkbox
    // list, is written by the list's own generator).
    static std::unique_ptr<FieldGenerator> GetStandardGenerator(int kind, const FormField& field,
                                                                const ExportContext& context);
    static std::unique_ptr<FieldGenerator> GetBootstrapGenerator(int kind, const FormField& field,
                                                                 const ExportContext& context);
};

}  // namespace mq
