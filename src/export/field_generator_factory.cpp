// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/field_generator_factory.h"

#include "export/bootstrap_generators.h"
#include "export/standard_generators.h"

namespace mq {

namespace {

using MakeGenerator = std::unique_ptr<FieldGenerator> (*)(const FormField&, const ExportContext&);

// One instance of Make per generator type lets every table row hold a plain function pointer of
// one signature.
template <class Generator>
std::unique_ptr<FieldGenerator> Make(const FormField& field, const ExportContext& context) {
    return std::make_unique<Generator>(field, context);
}

// Each kind with its generator in each design.
struct KindGenerators {
    FieldKind kind;
    MakeGenerator standard;
    MakeGenerator bootstrap;
};

// There is one row per field kind, with the Standard maker first and the Bootstrap maker second; a
// kind with no row gets no generator.
const KindGenerators kGenerators[] = {
    {fkSingleLine, Make<StandardSingleLine>, Make<BootstrapSingleLine>},
    {fkPassword, Make<StandardPassword>, Make<BootstrapPassword>},
    {fkDropDown, Make<StandardDropdown>, Make<BootstrapDropdown>},
    {fkCheckBox, Make<StandardCheckbox>, Make<BootstrapCheckbox>},
    {fkRadio, Make<StandardRadio>, Make<BootstrapRadio>},
    {fkMultiLine, Make<StandardMultiLine>, Make<BootstrapMultiLine>},
    {fkTextBlock, Make<StandardTexts>, Make<BootstrapText>},
    {fkCalendar, Make<StandardCalendar>, Make<BootstrapCalendar>},
    {fkFileUpload, Make<StandardFileUpload>, Make<BootstrapFileUpload>},
    {fkCheckBoxList, Make<StandardCheckboxList>, Make<BootstrapCheckboxList>},
};

// `design` is a pointer to member that chooses the column, and the first row with a matching kind
// is used; fkRadio with &KindGenerators::bootstrap calls Make<BootstrapRadio>.
std::unique_ptr<FieldGenerator> GeneratorIn(MakeGenerator KindGenerators::*design, int kind, const FormField& field,
                                            const ExportContext& context) {
    for (const KindGenerators& row : kGenerators)
        if (row.kind == kind) return (row.*design)(field, context);
    return nullptr;
}

}  // namespace

std::unique_ptr<FieldGenerator> FieldGeneratorFactory::GetStandardGenerator(int kind,
                                                                            const FormField& field,
                                                                            const ExportContext& context) {
    // The Standard column of the table gives the generator, or nullptr for a kind with no row.
    return GeneratorIn(&KindGenerators::standard, kind, field, context);
}

std::unique_ptr<FieldGenerator> FieldGeneratorFactory::GetBootstrapGenerator(int kind,
                                                                             const FormField& field,
                                                                             const ExportContext& context) {
    // The Bootstrap column of the table gives the generator, or nullptr for a kind with no row.
    return GeneratorIn(&KindGenerators::bootstrap, kind, field, context);
}

}  // namespace mq
