// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/field_generator_factory.h"

#include "export/bootstrap_generators.h"
#include "export/standard_generators.h"

namespace mq {

namespace {

// The generator of one kind in the chosen design.
template <class Standard, class Bootstrap>
std::unique_ptr<TFormFieldGenerator> Make(int formType, const TFormField& field, const ExportContext& context) {
    if (formType == 0) return std::make_unique<Standard>(field, context);
    if (formType == 1) return std::make_unique<Bootstrap>(field, context);
    return nullptr;
}

}  // namespace

std::unique_ptr<TFormFieldGenerator> TFormFieldGeneratorFactory::GetGenerator(int kind, int formType,
                                                                              const TFormField& field,
                                                                              const ExportContext& context) {
    // One line per kind: its generator in each design.
    switch (kind) {
        case fkEinzField: return Make<TStandardSingleLine, TBootstrapSingleLine>(formType, field, context);
        case fkPassField: return Make<TStandardPassword, TBootstrapPassword>(formType, field, context);
        case fkDropDownField: return Make<TStandardDropdown, TBootstrapDropdown>(formType, field, context);
        case fkCheckBoxField: return Make<TStandardCheckbox, TBootstrapCheckbox>(formType, field, context);
        case fkRadioField: return Make<TStandardRadio, TBootstrapRadio>(formType, field, context);
        case fkMehrzField: return Make<TStandardMultiLine, TBootstrapMultiLine>(formType, field, context);
        case fkZwField: return Make<TStandardTexts, TBootstrapText>(formType, field, context);
        case fkCalField: return Make<TStandardCalendar, TBootstrapCalendar>(formType, field, context);
        case fkFileField: return Make<TStandardFileUpload, TBootstrapFileUpload>(formType, field, context);
        case fkCheckBoxList: return Make<TStandardCheckboxList, TBootstrapCheckboxList>(formType, field, context);
        default: return nullptr;
    }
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
