// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/field_generator_factory.h"

#include "export/bootstrap_generators.h"
#include "export/standard_generators.h"

namespace mq {

std::unique_ptr<TFormFieldGenerator> TFormFieldGeneratorFactory::GetGenerator(int kind, int formType,
                                                                              const TFormField& field,
                                                                              const ExportContext& context) {
    if (formType == 0) return GetStandardGenerator(kind, field, context);
    if (formType == 1) return GetBootstrapGenerator(kind, field, context);
    return nullptr;
}

std::unique_ptr<TFormFieldGenerator> TFormFieldGeneratorFactory::GetStandardGenerator(int kind,
                                                                                      const TFormField& field,
                                                                                      const ExportContext& context) {
    switch (kind) {
        case fkEinzField: return std::make_unique<TStandardSingleLine>(field, context);
        case fkPassField: return std::make_unique<TStandardPassword>(field, context);
        case fkDropDownField: return std::make_unique<TStandardDropdown>(field, context);
        case fkCheckBoxField: return std::make_unique<TStandardCheckbox>(field, context);
        case fkRadioField: return std::make_unique<TStandardRadio>(field, context);
        case fkMehrzField: return std::make_unique<TStandardMultiLine>(field, context);
        case fkZwField: return std::make_unique<TStandardTexts>(field, context);
        case fkCalField: return std::make_unique<TStandardCalendar>(field, context);
        case fkFileField: return std::make_unique<TStandardFileUpload>(field, context);
        case fkCheckBoxList: return std::make_unique<TStandardCheckboxList>(field, context);
        default: return nullptr;
    }
}

std::unique_ptr<TFormFieldGenerator> TFormFieldGeneratorFactory::GetBootstrapGenerator(int kind,
                                                                                       const TFormField& field,
                                                                                       const ExportContext& context) {
    switch (kind) {
        case fkEinzField: return std::make_unique<TBootstrapSingleLine>(field, context);
        case fkPassField: return std::make_unique<TBootstrapPassword>(field, context);
        case fkDropDownField: return std::make_unique<TBootstrapDropdown>(field, context);
        case fkCheckBoxField: return std::make_unique<TBootstrapCheckbox>(field, context);
        case fkRadioField: return std::make_unique<TBootstrapRadio>(field, context);
        case fkMehrzField: return std::make_unique<TBootstrapMultiLine>(field, context);
        case fkZwField: return std::make_unique<TBootstrapText>(field, context);
        case fkCalField: return std::make_unique<TBootstrapCalendar>(field, context);
        case fkFileField: return std::make_unique<TBootstrapFileUpload>(field, context);
        case fkCheckBoxList: return std::make_unique<TBootstrapCheckboxList>(field, context);
        default: return nullptr;
    }
}

}  // namespace mq
