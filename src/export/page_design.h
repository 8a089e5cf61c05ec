// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A page design: the Standard form (a table, "template.htm") or the Bootstrap 3
// form ("template_bootstrap.htm"). A design knows its template, the steps that
// fill it (its CodeExport), the generators of its fields and what else depends
// on it; everything that differs between the designs asks it instead of the
// form type's number, which only the project file and the form-type lists speak.
//
// The two designs are defined beside their steps (standard_export.cpp,
// bootstrap_export.cpp), so the steps and generators can ask the design of an
// export without this file knowing any of them.
#include <memory>
#include <string>

#include "model/document.h"

namespace mq {

class CodeExport;
class ExportContext;
class FieldGenerator;

class PageDesign {
public:
    PageDesign(const PageDesign&) = delete;
    PageDesign& operator=(const PageDesign&) = delete;

    static const PageDesign& Standard();
    static const PageDesign& Bootstrap();
    // The design of a form type (the project file's ComboFormType): nullptr for a number no design has.
    static const PageDesign* ForFormType(int formType);
    // The design to export a page of `formType` in; raises ConversionError for a number no design has,
    // as an empty page would look like a successful export.
    static const PageDesign& ForExport(int formType);

    // The design's number in the project file and in the form-type lists.
    int FormType() const { return formType_; }
    // "Standard" or "Bootstrap".
    const char* Name() const { return name_; }
    // The program's template among the resources.
    const char* TemplateFile() const { return templateFile_; }
    // The document's own template for this design; empty: the page is made on TemplateFile().
    const std::string& OwnTemplate(const Document& doc) const { return doc.extra.*ownTemplate_; }
    // Whether the page loads libraries (Bootstrap's style sheet, jQuery) that may lie beside it.
    bool LoadsLibraries() const { return loadsLibraries_; }
    // The table width a form takes when the user chooses this design ("500px").
    const char* TableWidth() const { return tableWidth_; }

    using MakeExportFunction = std::unique_ptr<CodeExport> (*)(const ExportContext& context);
    using MakeGeneratorFunction = std::unique_ptr<FieldGenerator> (*)(int kind, const FormField& field,
                                                                      const ExportContext& context);
    // The steps of a page in this design, for one export: MakeExport(context).
    const MakeExportFunction MakeExport;
    // A new generator for a field of `kind` in this design, or nullptr for a kind without one
    // (kind 10, a box of a checkbox list, is written by its list's generator): MakeGenerator(kind, field, context).
    const MakeGeneratorFunction MakeGenerator;

private:
    PageDesign(int formType, const char* name, const char* templateFile, std::string ExtraSettings::*ownTemplate,
               bool loadsLibraries, const char* tableWidth, MakeExportFunction makeExport,
               MakeGeneratorFunction makeGenerator)
        : MakeExport(makeExport), MakeGenerator(makeGenerator), formType_(formType), name_(name),
          templateFile_(templateFile), ownTemplate_(ownTemplate), loadsLibraries_(loadsLibraries),
          tableWidth_(tableWidth) {}

    // The steps `Steps` (a CodeExport) for one export; used where `Steps` is complete.
    template <class Steps>
    static std::unique_ptr<CodeExport> Make(const ExportContext& context) {
        return std::make_unique<Steps>(context);
    }

    int formType_;
    const char* name_;
    const char* templateFile_;
    std::string ExtraSettings::*ownTemplate_;
    bool loadsLibraries_;
    const char* tableWidth_;
};

}  // namespace mq
