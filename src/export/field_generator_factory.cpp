// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/field_generator_factory.h"

#include "export/bootstrap_generators.h"
#include "export/standard_generators.h"

namespace mq {

namespace {

using MakeGenerator = std::unique_ptr<FieldGenerator> (*)(const TFormField&, const ExportContext&);

template <class Generator>
std::unique_ptr<FieldGenerator> Make(const TFormField& field, const ExportContext& context) {
    return std::make_unique<Generator>(field, context);
}

// Each kind with its generator in each design (form type 0 Standard, 1 Bootstrap).
struct KindGenerators {
    TFieldKind kind;
    MakeGenerator design[2];
};

const KindGenerators kGenerators[] = {
    {fkEinzField, {Make<StandardSingleLine>, Make<BootstrapSingleLine>}},
    {fkPassField, {Make<StandardPassword>, Make<BootstrapPassword>}},
    {fkDropDownField, {Make<StandardDropdown>, Make<BootstrapDropdown>}},
    {fkCheckBoxField, {Make<StandardCheckbox>, Make<BootstrapCheckbox>}},
    {fkRadioField, {Make<StandardRadio>, Make<BootstrapRadio>}},
    {fkMehrzField, {Make<StandardMultiLine>, Make<BootstrapMultiLine>}},
    {fkZwField, {Make<StandardTexts>, Make<BootstrapText>}},
    {fkCalField, {Make<StandardCalendar>, Make<BootstrapCalendar>}},
    {fkFileField, {Make<StandardFileUpload>, Make<BootstrapFileUpload>}},
    {fkCheckBoxList, {Make<StandardCheckboxList>, Make<BootstrapCheckboxList>}},
};

}  // namespace

std::unique_ptr<FieldGenerator> FieldGeneratorFactory::GetGenerator(int kind, int formType,
                                                                    const TFormField& field,
                                                                    const ExportContext& context) {
    if (formType != 0 && formType != 1) return nullptr;
    for (const KindGenerators& row : kGenerators)
        if (row.kind == kind) return row.design[formType](field, context);
    return nullptr;
}

std::unique_ptr<FieldGenerator> FieldGeneratorFactory::GetStandardGenerator(int kind,
                                                                            const TFormField& field,
                                                                            const ExportContext& context) {
    return GetGenerator(kind, 0, field, context);
}

std::unique_ptr<FieldGenerator> FieldGeneratorFactory::GetBootstrapGenerator(int kind,
                                                                             const TFormField& field,
                                                                             const ExportContext& context) {
    return GetGenerator(kind, 1, field, context);
}

}  // namespace mq
