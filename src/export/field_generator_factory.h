// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Picks the generator of a field, by its kind and the form type. Apart from the
// generator framework, so that the generators and their base never include each other.
#include <memory>

#include "export/export_context.h"
#include "export/field_generators.h"
#include "model/form_fields.h"

namespace mq {

class FieldGeneratorFactory {
public:
    // A new generator for the kind and form type (0 Standard, 1 Bootstrap), or
    // nullptr for another form type or a kind without generator (kind 10, the
    // boxes of a checkbox list, is written by the list's own generator).
    static std::unique_ptr<FieldGenerator> GetGenerator(int kind, int formType, const FormField& field,
                                                        const ExportContext& context);
    static std::unique_ptr<FieldGenerator> GetStandardGenerator(int kind, const FormField& field,
                                                                const ExportContext& context);
    static std::unique_ptr<FieldGenerator> GetBootstrapGenerator(int kind, const FormField& field,
                                                                 const ExportContext& context);
};

}  // namespace mq
