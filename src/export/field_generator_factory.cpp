// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/field_generator_factory.h"

#include "export/bootstrap_generators.h"
#include "export/standard_generators.h"

namespace mq {

namespace {

using MakeGenerator = std::unique_ptr<TFormFieldGenerator> (*)(const TFormField&, const ExportContext&);

template <class Generator>
std::unique_ptr<TFormFieldGenerator> Make(const TFormField& field, const ExportContext& context) {
    return std::make_unique<Generator>(field, context);
}

// Each kind with its generator in each design (form type 0 Standard, 1 Bootstrap).
struct KindGenerators {
    TFieldKind kind;
    MakeGenerator design[2];
};

const KindGenerators kGenerators[] = {
    {fkEinzField, {Make<TStandardSingleLine>, Make<TBootstrapSingleLine>}},
    {fkPassField, {Make<TStandardPassword>, Make<TBootstrapPassword>}},
    {fkDropDownField, {Make<TStandardDropdown>, Make<TBootstrapDropdown>}},
    {fkCheckBoxField, {Make<TStandardCheckbox>, Make<TBootstrapCheckbox>}},
    {fkRadioField, {Make<TStandardRadio>, Make<TBootstrapRadio>}},
    {fkMehrzField, {Make<TStandardMultiLine>, Make<TBootstrapMultiLine>}},
    {fkZwField, {Make<TStandardTexts>, Make<TBootstrapText>}},
    {fkCalField, {Make<TStandardCalendar>, Make<TBootstrapCalendar>}},
    {fkFileField, {Make<TStandardFileUpload>, Make<TBootstrapFileUpload>}},
    {fkCheckBoxList, {Make<TStandardCheckboxList>, Make<TBootstrapCheckboxList>}},
};

}  // namespace

std::unique_ptr<TFormFieldGenerator> TFormFieldGeneratorFactory::GetGenerator(int kind, int formType,
                                                                              const TFormField& field,
                                                                              const ExportContext& context) {
    if (formType != 0 && formType != 1) return nullptr;
    for (const KindGenerators& row : kGenerators)
        if (row.kind == kind) return row.design[formType](field, context);
    return nullptr;
}

std::unique_ptr<TFormFieldGenerator> TFormFieldGeneratorFactory::GetStandardGenerator(int kind,
                                                                                      const TFormField& field,
                                                                                      const ExportContext& context) {
    return GetGenerator(kind, 0, field, context);
}

std::unique_ptr<TFormFieldGenerator> TFormFieldGeneratorFactory::GetBootstrapGenerator(int kind,
                                                                                       const TFormField& field,
                                                                                       const ExportContext& context) {
    return GetGenerator(kind, 1, field, context);
}

}  // namespace mq
