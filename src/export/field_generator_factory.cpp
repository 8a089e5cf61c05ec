// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/field_generator_factory.h"

#include "export/bootstrap_generators.h"
#include "export/standard_generators.h"

namespace mq {

namespace {

using MakeGenerator = std::unique_ptr<FieldGenerator> (*)(const FormField&, const ExportContext&);

template <class Generator>
std::unique_ptr<FieldGenerator> Make(const FormField& field, const ExportContext& context) {
    return std::make_unique<Generator>(field, context);
}

// Each kind with its generator in each design (form type 0 Standard, 1 Bootstrap).
struct KindGenerators {
    FieldKind kind;
    MakeGenerator design[2];
};

const KindGenerators kGenerators[] = {
    {fkSingleLine, {Make<StandardSingleLine>, Make<BootstrapSingleLine>}},
    {fkPassword, {Make<StandardPassword>, Make<BootstrapPassword>}},
    {fkDropDown, {Make<StandardDropdown>, Make<BootstrapDropdown>}},
    {fkCheckBox, {Make<StandardCheckbox>, Make<BootstrapCheckbox>}},
    {fkRadio, {Make<StandardRadio>, Make<BootstrapRadio>}},
    {fkMultiLine, {Make<StandardMultiLine>, Make<BootstrapMultiLine>}},
    {fkTextBlock, {Make<StandardTexts>, Make<BootstrapText>}},
    {fkCalendar, {Make<StandardCalendar>, Make<BootstrapCalendar>}},
    {fkFileUpload, {Make<StandardFileUpload>, Make<BootstrapFileUpload>}},
    {fkCheckBoxList, {Make<StandardCheckboxList>, Make<BootstrapCheckboxList>}},
};

}  // namespace

std::unique_ptr<FieldGenerator> FieldGeneratorFactory::GetGenerator(int kind, int formType,
                                                                    const FormField& field,
                                                                    const ExportContext& context) {
    if (formType != 0 && formType != 1) return nullptr;
    for (const KindGenerators& row : kGenerators)
        if (row.kind == kind) return row.design[formType](field, context);
    return nullptr;
}

std::unique_ptr<FieldGenerator> FieldGeneratorFactory::GetStandardGenerator(int kind,
                                                                            const FormField& field,
                                                                            const ExportContext& context) {
    return GetGenerator(kind, 0, field, context);
}

std::unique_ptr<FieldGenerator> FieldGeneratorFactory::GetBootstrapGenerator(int kind,
                                                                             const FormField& field,
                                                                             const ExportContext& context) {
    return GetGenerator(kind, 1, field, context);
}

}  // namespace mq
