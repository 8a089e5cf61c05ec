// SPDX-License-Identifier: GPL-3.0-or-later
#include "persistence/project_file.h"

#include <cstring>
#include <string>
#include <variant>

#include "model/conversions.h"
#include "model/errors.h"
#include "model/field_kinds.h"
#include "persistence/base64.h"
#include "persistence/file_io.h"
#include "persistence/xml_helper.h"

namespace mq {

namespace {

constexpr const char* kProgramMarker = "Mailquill";
constexpr const char* kFileVersion = "1";
constexpr const char* kWrongFile = "Wrong File";

// How a setting is stored and what the reader does when it is absent or empty.
enum class Conv {
    Text,            // as is; absent gives the default text (empty unless given)
    Bool,            // "-1"/"0"; absent gives false
    BoolDefaultTrue, // as Bool, but absent gives true
    Int,             // decimal; absent gives the default
    IntText,         // a spin-box number: must convert like Int, held as its decimal text
    TabIndex,        // decimal; anything that does not convert gives 0
    MailFormat,      // "html"/"plain"/"xml"; any other text leaves the index as it was
    FormMailer,      // text; left empty, the first stored form-mailer address
    Template,        // Base64 of the UTF-8 text; only a non-empty value replaces the held one
    CaptchaMessage,  // text; absent gives the interface text of the captcha message
    OptionalBool,    // as Bool, but written only when on: files from before it existed stay as they were
};

using Ref = std::variant<std::string*, bool*, int*>;

struct Setting {
    const char* name;
    Conv conv;
    const char* def;  // default text for absent or empty elements, nullptr for none
    Ref (*ref)(Document&);
};

// Element name, the member it fills, how it is stored, its default.
#define MQ_SET(name, member, conv, def) {name, Conv::conv, def, [](Document& d) -> Ref { return &d.member; }}

// Write order: the order of the elements in a saved file.
const Setting kSettings[] = {
    MQ_SET("edtFormTitel", formTitle, Text, nullptr),
    MQ_SET("memoEinleitung", introduction, Text, nullptr),
    MQ_SET("memoTextEnde", closingText, Text, nullptr),
    MQ_SET("edtTabWidth", tableWidth, Text, nullptr),
    MQ_SET("cboTabAusrichtung", tableAlignment, TabIndex, nullptr),
    MQ_SET("chkPrintButton", printButton, Bool, nullptr),
    MQ_SET("chkResetButton", resetButton, Bool, nullptr),
    MQ_SET("edtPrint", printButtonText, Text, nullptr),
    MQ_SET("edtSendenButton", sendButtonText, Text, nullptr),
    MQ_SET("edtCancelButton", resetButtonText, Text, nullptr),
    MQ_SET("ComboFormType", formType, Int, "0"),
    MQ_SET("cboFontHeader", headerFont, Text, nullptr),
    MQ_SET("edtSizeHeader", headerFontSize, Text, nullptr),
    MQ_SET("cboFontForm", formFont, Text, nullptr),
    MQ_SET("edtSizeForm", formFontSize, Text, nullptr),
    MQ_SET("edtBGPicture", backgroundPicture, Text, nullptr),
    MQ_SET("edtHGColor", backgroundColor, Text, nullptr),
    MQ_SET("edtHeaderColor", headerColor, Text, nullptr),
    MQ_SET("edtTextColor", textColor, Text, nullptr),
    MQ_SET("edtTabColor", tableColor, Text, nullptr),
    MQ_SET("cboStandardButton", standardButtons, Bool, nullptr),
    MQ_SET("edtHintergrundButton", buttonBackground, Text, nullptr),
    MQ_SET("edtFarbeButton", buttonColor, Text, nullptr),
    MQ_SET("cboRahmenButton", buttonBorderStyle, Text, nullptr),
    MQ_SET("edtStaerkeButton", buttonBorderWidth, Text, nullptr),
    MQ_SET("cboStaerkeRahmen", buttonBorderUnit, Text, nullptr),
    MQ_SET("cboStandardFeld", standardFields, Bool, nullptr),
    MQ_SET("edtHGFormField", fieldBackground, Text, nullptr),
    MQ_SET("edtColorFormField", fieldBorderColor, Text, nullptr),
    MQ_SET("edtRahmenFormField", fieldBorderStyle, Text, nullptr),
    MQ_SET("edtStaerkeFormField", fieldBorderWidth, Text, nullptr),
    MQ_SET("cboRahmenFormField", fieldBorderUnit, Text, nullptr),
    MQ_SET("cboFontFormField", fieldFont, Text, nullptr),
    MQ_SET("edtSizeFormField", fieldFontSize, Text, nullptr),
    MQ_SET("cboSchriftFormEinheit", fieldFontUnit, Text, nullptr),
    MQ_SET("edtFontColorFormField", fieldTextColor, Text, "000000"),
    MQ_SET("Bootstrap_edtHGColor", bootstrapBackgroundColor, Text, "FFFFFF"),
    MQ_SET("Bootstrap_edtHeaderColor", bootstrapHeaderColor, Text, "000000"),
    MQ_SET("Bootstrap_edtTextColor", bootstrapTextColor, Text, "000000"),
    MQ_SET("Bootstrap_cboFontHeader", bootstrapHeaderFont, Text, kDefaultFontList),
    MQ_SET("Bootstrap_cboFontForm", bootstrapFormFont, Text, kDefaultFontList),
    MQ_SET("Bootstrap_edtSizeHeader", bootstrapHeaderFontSize, Text, "18"),
    MQ_SET("Bootstrap_edtSizeForm", bootstrapFormFontSize, Text, "12"),
    MQ_SET("BootstrapFormFieldBackground", bootstrapFieldBackground, Text, "FFFFFF"),
    MQ_SET("Bootstrap_SpinBoxLeftColumn", bootstrapLabelColumns, IntText, "2"),
    MQ_SET("Bootstrap_ComboFormFieldSize", bootstrapFieldSize, Int, "0"),
    MQ_SET("Bootstrap_CheckBoxSendButton", bootstrapSendButtonColors, BoolDefaultTrue, nullptr),
    MQ_SET("Bootstrap_SendButtonFontColorStandard", bootstrapSendButtonText, Text, "FFFFFF"),
    MQ_SET("Bootstrap_SendButtonBackgroundStandard", bootstrapSendButtonBackground, Text, "016080"),
    MQ_SET("Bootstrap_SendButtonFontMouseOver", bootstrapSendButtonHoverText, Text, "FFFFFF"),
    MQ_SET("Bootstrap_SendButtonBackgroundMouseOver", bootstrapSendButtonHoverBackground, Text, "00526E"),
    MQ_SET("Bootstrap_CheckBoxResetButton", bootstrapResetButtonColors, BoolDefaultTrue, nullptr),
    MQ_SET("Bootstrap_ResetButtonFontColorStandard", bootstrapResetButtonText, Text, "FFFFFF"),
    MQ_SET("Bootstrap_ResetButtonBackgroundStandard", bootstrapResetButtonBackground, Text, "AB1313"),
    MQ_SET("Bootstrap_ResetButtonFontMouseOver", bootstrapResetButtonHoverText, Text, "FFFFFF"),
    MQ_SET("Bootstrap_ResetButtonBackgroundMouseOver", bootstrapResetButtonHoverBackground, Text, "8A0606"),
    MQ_SET("Bootstrap_CheckBoxPrintButton", bootstrapPrintButtonColors, BoolDefaultTrue, nullptr),
    MQ_SET("Bootstrap_PrintButtonFontColorStandard", bootstrapPrintButtonText, Text, "FFFFFF"),
    MQ_SET("Bootstrap_PrintButtonBackgroundStandard", bootstrapPrintButtonBackground, Text, "707070"),
    MQ_SET("Bootstrap_PrintButtonFontMouseOver", bootstrapPrintButtonHoverText, Text, "FFFFFF"),
    MQ_SET("Bootstrap_PrintButtonBackgroundMouseOver", bootstrapPrintButtonHoverBackground, Text, "4A4A4A"),
    MQ_SET("edtEMail", recipient, Text, nullptr),
    MQ_SET("edtEMail1", recipient1, Text, nullptr),
    MQ_SET("edtEMail2", recipient2, Text, nullptr),
    MQ_SET("cbCryptAddr", scrambleAddresses, Bool, nullptr),
    MQ_SET("cboMailFormat", mailFormat, MailFormat, nullptr),
    MQ_SET("edtBetreff", subject, Text, nullptr),
    MQ_SET("edtTitel", pageTitle, Text, nullptr),
    MQ_SET("edtDanke", thanksPage, Text, nullptr),
    MQ_SET("chkAbsender", senderCopy, Bool, nullptr),
    MQ_SET("cboTarget", target, Text, "_self"),
    MQ_SET("ip_informationen", extra.ipInformation, Bool, nullptr),
    MQ_SET("HTMLExportFileName", extra.exportFileName, Text, nullptr),
    MQ_SET("IPErrorPage", extra.errorPages.ipErrorPage, Text, nullptr),
    MQ_SET("FileErrorPage", extra.errorPages.fileErrorPage, Text, nullptr),
    MQ_SET("CaptchaErrorPage", extra.errorPages.captchaErrorPage, Text, nullptr),
    MQ_SET("CaptchaErrorMessage", extra.errorMessages.captchaErrorMessage, CaptchaMessage, nullptr),
    MQ_SET("encoding", extra.encoding, Text, "windows-1252"),
    MQ_SET("tax", extra.tax, Text, "brutto"),
    MQ_SET("HtmlTemplate", extra.standardTemplate, Template, nullptr),
    MQ_SET("hide_empty_fields", extra.hideEmptyFields, Bool, nullptr),
    MQ_SET("kopie_absender", extra.copyFields, Bool, nullptr),
    MQ_SET("HtmlTemplateBootstrap", extra.bootstrapTemplate, Template, nullptr),
    MQ_SET("ProjectSettings_author", extra.properties.author, Text, nullptr),
    MQ_SET("ProjectSettings_comment", extra.properties.comment, Text, nullptr),
    MQ_SET("ProjectSettings_title", extra.properties.title, Text, nullptr),
    MQ_SET("ProjectSettings_company", extra.properties.company, Text, nullptr),
    MQ_SET("ProjectSettings_url", extra.properties.url, Text, "http://"),
    MQ_SET("CalendarDesign_cboFont", extra.calendarStyle.font, Text, kDefaultFontList),
    MQ_SET("CalendarDesign_edtFontSize", extra.calendarStyle.fontSize, Text, "10"),
    MQ_SET("CalendarDesign_edtTextColor", extra.calendarStyle.textColor, Text, "000000"),
    MQ_SET("CalendarDesign_edtBGColorDay", extra.calendarStyle.dayBackground, Text, "B6CDE9"),
    MQ_SET("CalendarDesign_edtBGColorHeader", extra.calendarStyle.headerBackground, Text, "CCCCCC"),
    MQ_SET("CalendarDesign_edtTextColorHeader", extra.calendarStyle.headerTextColor, Text, "000000"),
    MQ_SET("CalendarDesign_edtBGColorCal", extra.calendarStyle.background, Text, "EEEEEE"),
    MQ_SET("CalendarDesign_edtBorderSize", extra.calendarStyle.borderWidth, Text, "1"),
    MQ_SET("CalendarDesign_edtBorderType", extra.calendarStyle.borderStyle, Text, "solid"),
    MQ_SET("CalendarDesign_edtBorderColor", extra.calendarStyle.borderColor, Text, "000000"),
    MQ_SET("CalendarDesign_cboDateFormat", extra.calendarStyle.dateFormat, Int, "0"),
    MQ_SET("chkCaptcha", captcha, Bool, nullptr),
    MQ_SET("edtCaptchaText1", captchaLabel, Text, nullptr),
    MQ_SET("memoMailtext", mailText, Text, nullptr),
    MQ_SET("cboFormMailer", formMailer, FormMailer, nullptr),
    MQ_SET("chkAccessiblePage", accessiblePage, OptionalBool, nullptr),
    MQ_SET("chkLocalLibraries", localLibraries, OptionalBool, nullptr),
};

#undef MQ_SET

// The order in which a load applies the settings. It matters only when a
// value fails to convert: everything before it has been applied, nothing after.
const char* const kReadOrder[] = {
    "edtFormTitel", "memoEinleitung", "memoTextEnde", "ComboFormType", "cboStandardButton", "cboStandardFeld",
    // the other Standard design settings, in write order
    "cboFontHeader", "edtSizeHeader", "cboFontForm", "edtSizeForm", "edtBGPicture", "edtHGColor", "edtHeaderColor",
    "edtTextColor", "edtTabColor", "edtHintergrundButton", "edtFarbeButton", "cboRahmenButton", "edtStaerkeButton",
    "cboStaerkeRahmen", "edtHGFormField", "edtColorFormField", "edtRahmenFormField", "edtStaerkeFormField",
    "cboRahmenFormField", "cboFontFormField", "edtSizeFormField", "cboSchriftFormEinheit", "edtFontColorFormField",
    // the Bootstrap design, in write order
    "Bootstrap_edtHGColor", "Bootstrap_edtHeaderColor", "Bootstrap_edtTextColor", "Bootstrap_cboFontHeader",
    "Bootstrap_cboFontForm", "Bootstrap_edtSizeHeader", "Bootstrap_edtSizeForm", "BootstrapFormFieldBackground",
    "Bootstrap_SpinBoxLeftColumn", "Bootstrap_ComboFormFieldSize", "Bootstrap_CheckBoxSendButton",
    "Bootstrap_SendButtonFontColorStandard", "Bootstrap_SendButtonBackgroundStandard",
    "Bootstrap_SendButtonFontMouseOver", "Bootstrap_SendButtonBackgroundMouseOver", "Bootstrap_CheckBoxResetButton",
    "Bootstrap_ResetButtonFontColorStandard", "Bootstrap_ResetButtonBackgroundStandard",
    "Bootstrap_ResetButtonFontMouseOver", "Bootstrap_ResetButtonBackgroundMouseOver", "Bootstrap_CheckBoxPrintButton",
    "Bootstrap_PrintButtonFontColorStandard", "Bootstrap_PrintButtonBackgroundStandard",
    "Bootstrap_PrintButtonFontMouseOver", "Bootstrap_PrintButtonBackgroundMouseOver",
    // mail and page
    "edtEMail", "edtEMail1", "edtEMail2", "cbCryptAddr", "cboMailFormat", "edtBetreff", "edtTitel", "edtDanke",
    "edtTabWidth", "cboTabAusrichtung", "chkAbsender", "cboTarget", "ip_informationen", "HTMLExportFileName",
    "kopie_absender", "hide_empty_fields", "IPErrorPage", "FileErrorPage", "CaptchaErrorPage", "encoding", "tax",
    "CaptchaErrorMessage", "HtmlTemplate", "HtmlTemplateBootstrap",
    "ProjectSettings_author", "ProjectSettings_comment", "ProjectSettings_title", "ProjectSettings_company",
    "ProjectSettings_url",
    "CalendarDesign_cboFont", "CalendarDesign_edtFontSize", "CalendarDesign_edtTextColor",
    "CalendarDesign_edtBGColorDay", "CalendarDesign_edtBGColorHeader", "CalendarDesign_edtTextColorHeader",
    "CalendarDesign_edtBGColorCal", "CalendarDesign_edtBorderSize", "CalendarDesign_edtBorderType",
    "CalendarDesign_edtBorderColor", "CalendarDesign_cboDateFormat",
    "chkCaptcha", "edtCaptchaText1", "memoMailtext", "cboFormMailer",
    "chkPrintButton", "chkResetButton", "edtPrint", "edtSendenButton", "edtCancelButton",
    "chkAccessiblePage", "chkLocalLibraries",
};

const Setting& SettingByName(const char* name) {
    for (const Setting& s : kSettings)
        if (std::strcmp(s.name, name) == 0) return s;
    throw std::logic_error(std::string("unknown setting ") + name);
}

std::string EncodeSetting(const Setting& s, Document& doc) {
    const Ref ref = s.ref(doc);
    if (auto* b = std::get_if<bool*>(&ref)) return **b ? "-1" : "0";
    if (auto* i = std::get_if<int*>(&ref)) {
        if (s.conv == Conv::MailFormat) return doc.MailFormatText();
        return std::to_string(**i);
    }
    const std::string& text = *std::get<std::string*>(ref);
    if (s.conv == Conv::Template) return Base64Encode(text);
    return text;
}

void ApplySetting(const Setting& s, pugi::xml_node content, Document& doc, const LoadContext& ctx) {
    const Ref ref = s.ref(doc);
    switch (s.conv) {
        case Conv::Text:
            *std::get<std::string*>(ref) =
                s.def ? XmlHelper::GetXML(s.name, content, s.def) : XmlHelper::GetXML(s.name, content);
            break;
        case Conv::Bool:
        case Conv::OptionalBool:
            *std::get<bool*>(ref) = XmlHelper::GetXMLBool(s.name, content);
            break;
        case Conv::BoolDefaultTrue:
            *std::get<bool*>(ref) = StrToBool(XmlHelper::GetXML(s.name, content, "-1"));
            break;
        case Conv::Int:
            *std::get<int*>(ref) = StrToInt(XmlHelper::GetXML(s.name, content, s.def));
            break;
        case Conv::IntText:
            *std::get<std::string*>(ref) = std::to_string(StrToInt(XmlHelper::GetXML(s.name, content, s.def)));
            break;
        case Conv::TabIndex: {
            int index = 0;
            if (!TryStrToInt(XmlHelper::GetXML(s.name, content), index) || index < 0 || index > 2) index = 0;
            *std::get<int*>(ref) = index;
            break;
        }
        case Conv::MailFormat: {
            const std::string text = XmlHelper::GetXML(s.name, content);
            for (int i = 0; i < 3; ++i)
                if (text == kMailFormats[i]) *std::get<int*>(ref) = i;
            break;
        }
        case Conv::FormMailer: {
            std::string& address = *std::get<std::string*>(ref);
            address = XmlHelper::GetXML(s.name, content);
            if (address.empty() && ctx.firstFormMailerLink) address = ctx.firstFormMailerLink();
            break;
        }
        case Conv::Template: {
            const std::string encoded = XmlHelper::GetXML(s.name, content, "");
            if (!encoded.empty()) *std::get<std::string*>(ref) = Base64Decode(encoded);
            break;
        }
        case Conv::CaptchaMessage: {
            std::string& message = *std::get<std::string*>(ref);
            message = XmlHelper::GetXML(s.name, content);
            if (message.empty() && ctx.captchaErrorMessageDefault) message = ctx.captchaErrorMessageDefault();
            break;
        }
    }
}

// ---------------------------------------------------------------- fields
// Each kind's properties are listed once, in their stored order (FieldProperties),
// and walked by a reader that fills a field from its element or by a writer
// that puts them out. As with the settings, saving only reads through the
// references.

using X = XmlHelper;

template <class IO>
void FieldProperties(IO& io, FormField& field);

class FieldReader {
public:
    explicit FieldReader(pugi::xml_node element) : e_(element) {}
    void operator()(const char* name, std::string& value) { value = X::GetXML(name, e_); }
    void operator()(const char* name, bool& value) { value = X::GetXMLBool(name, e_); }
    // `def`: what an absent or empty element counts as; nullptr: it must hold a number.
    void operator()(const char* name, int& value, const char* def) {
        value = StrToInt(def ? X::GetXML(name, e_, def) : X::GetXML(name, e_));
    }
    // The "typ" was read before the field was made: it chose the field's class.
    void Typ(const FormField&) {}
    void Boxes(CheckBoxListField& list);

private:
    pugi::xml_node e_;
};

class FieldWriter {
public:
    explicit FieldWriter(XmlWriter& w) : w_(w) {}
    void operator()(const char* name, const std::string& value) { w_.Element(name, value); }
    void operator()(const char* name, bool value) { w_.Element(name, value ? "-1" : "0"); }
    void operator()(const char* name, int value, const char*) { w_.Element(name, std::to_string(value)); }
    void Typ(const FormField& field) { w_.Element("typ", FieldKindOf(field.Kind()).typ); }
    void Boxes(const CheckBoxListField& list);

private:
    XmlWriter& w_;
};

// What the three text kinds share; a multi-line field has no width in characters.
template <class IO, class TextField>
void TextProperties(IO& io, TextField& f, std::string* size) {
    io("vorgabewert", f.defaultValue);
    if (size) io("groesse", *size);
    io("maxLaenge", f.maxLength);
    io("vorgabeloeschen", f.clearDefault);
}

template <class IO>
void FieldProperties(IO& io, FormField& field) {
    io("name", field.name);
    io("beschriftung", field.label);
    io("beschriftungnach", field.labelAfter);
    io("pflicht", field.required);
    io("meldung", field.errorMessage);
    io("Cookie", field.cookie);
    io.Typ(field);

    switch (field.Kind()) {
        case fkSingleLine:
        case fkCalendar: {
            auto& f = static_cast<SingleLineField&>(field);
            TextProperties(io, f, &f.size);
            io("pflichttyp", f.requiredType, "0");
            io("mindestLaenge", f.minLength, "0");
            if (field.Kind() == fkCalendar) {
                // No default: a calendar without its years does not load.
                auto& cal = static_cast<CalendarField&>(field);
                io("StartYear", cal.StartYear, nullptr);
                io("EndYear", cal.EndYear, nullptr);
            }
            break;
        }
        case fkPassword: {
            auto& f = static_cast<PasswordField&>(field);
            TextProperties(io, f, &f.size);
            break;
        }
        case fkMultiLine: {
            auto& f = static_cast<MultiLineField&>(field);
            TextProperties(io, f, nullptr);
            io("hoehe", f.height);
            io("breite", f.width);
            io("zeichenAnzeige", f.showCharCount);
            io("zeichenAnzeigeText", f.charCountText);
            break;
        }
        case fkDropDown: {
            auto& f = static_cast<DropDownField&>(field);
            io("vorgabewert", f.defaultValue);
            io("groesse", f.size);
            io("felder", f.options);
            break;
        }
        case fkRadio: {
            auto& f = static_cast<RadioField&>(field);
            io("vorgabewert", f.defaultValue);
            io("felder", f.options);
            io("singleline", f.singleline);
            break;
        }
        case fkCheckBox:
        case fkCheckBoxListItem:
            io("vorgabewert", static_cast<CheckBoxField&>(field).defaultValue);
            break;
        case fkCheckBoxList:
            io.Boxes(static_cast<CheckBoxListField&>(field));
            break;
        case fkFileUpload:
            io("groesse", static_cast<FileUploadField&>(field).size);
            break;
        case fkTextBlock:
            break;
    }
}

void FieldReader::Boxes(CheckBoxListField& list) {
    list.ItemList.clear();
    int position = 0;
    for (pugi::xml_node item = ChildElement(e_, "ItemList").first_child(); item; item = item.next_sibling()) {
        if (item.type() != pugi::node_element) continue;
        ++position;
        const std::string typ = X::GetXML("typ", item);
        if (typ != FieldKindOf(fkCheckBoxListItem).typ) {
            throw Exception("Checkbox list \"" + list.name + "\": box " + std::to_string(position) +
                            " has the unknown field type \"" + typ + "\"");
        }
        auto box = std::make_unique<CheckBoxListItem>();
        FieldReader reader(item);
        FieldProperties(reader, *box);
        list.ItemList.push_back(std::move(box));
    }
}

void FieldWriter::Boxes(const CheckBoxListField& list) {
    w_.Open("ItemList");
    for (const auto& box : list.ItemList) {
        w_.Open("forms");
        FieldProperties(*this, *box);
        w_.Close();
    }
    w_.Close();
}

void WriteField(const FormField& field, XmlWriter& w) {
    FieldWriter writer(w);
    FieldProperties(writer, const_cast<FormField&>(field));
}

std::string WriteDocument(const Document& doc) {
    // The setting table hands out references for reading and writing alike;
    // saving only reads through them.
    Document& source = const_cast<Document&>(doc);
    XmlWriter w;
    // A saved field takes some 400 to 800 bytes; reserving spares the copies of a growing text.
    w.Reserve(8192 + static_cast<size_t>(doc.fields.Count()) * 768);
    w.Open("xml");
    w.Open("FileInfo");
    w.Element("Prog", kProgramMarker);
    w.Element("Version", kFileVersion);
    w.Close();
    w.Open("FileContent");
    for (const Setting& s : kSettings) {
        if (s.conv == Conv::OptionalBool && !*std::get<bool*>(s.ref(source))) continue;
        w.Element(s.name, EncodeSetting(s, source));
    }
    w.Open("ItemList");
    for (const auto& field : doc.fields) {
        w.Open("forms");
        WriteField(*field, w);
        w.Close();
    }
    w.Close();
    w.Close();
    w.Close();
    return w.Take();
}

void ApplyDocument(Document& doc, const pugi::xml_document& xml, const LoadContext& ctx) {
    const pugi::xml_node root = xml.document_element();
    const pugi::xml_node info = ChildElement(root, "FileInfo");
    const pugi::xml_node content = ChildElement(root, "FileContent");
    if (!info || !content || std::strcmp(ChildElement(info, "Prog").text().get(), kProgramMarker) != 0)
        throw WrongFileError(kWrongFile);

    for (const char* name : kReadOrder) ApplySetting(SettingByName(name), content, doc, ctx);

    doc.fields.Clear();
    const pugi::xml_node items = ChildElement(content, "ItemList");
    for (pugi::xml_node item = items.first_child(); item; item = item.next_sibling()) {
        if (item.type() != pugi::node_element) continue;
        doc.fields.Add(ProjectFile::FieldFromElement(item));
    }
}

}  // namespace

std::unique_ptr<FormField> ProjectFile::FieldFromElement(pugi::xml_node element) {
    const std::string typ = X::GetXML("typ", element);
    std::unique_ptr<FormField> field = CreateFieldForTyp(typ);
    if (!field) {
        const std::string name = X::GetXML("name", element);
        throw UnknownFieldTypeError("Field \"" + name + "\" has the unknown field type \"" + typ + "\"", typ);
    }
    FieldReader reader(element);
    FieldProperties(reader, *field);
    return field;
}

void ProjectFile::FieldToElement(const FormField& field, pugi::xml_node element) {
    XmlWriter w = XmlWriter::Fragment(0);
    WriteField(field, w);
    const std::string& text = w.Text();
    if (!element.append_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8))
        throw Exception("Cannot store the field \"" + field.name + "\"");
}

std::string ProjectFile::WriteToString(const Document& doc) { return WriteDocument(doc); }

void ProjectFile::Write(const Document& doc, const std::string& fileName) {
    WriteFileAtomically(fileName, WriteToString(doc));
}

void ProjectFile::ReadFromString(Document& doc, std::string_view text, const LoadContext& context,
                                 const std::string& sourceName) {
    pugi::xml_document xml;
    LoadXmlText(text, xml, sourceName);
    ApplyDocument(doc, xml, context);
}

void ProjectFile::Read(Document& doc, const std::string& fileName, const LoadContext& context) {
    pugi::xml_document xml;
    LoadXmlFile(fileName, xml);
    ApplyDocument(doc, xml, context);
}

std::vector<std::string> ProjectFile::SettingNamesInWriteOrder() {
    std::vector<std::string> names;
    for (const Setting& s : kSettings) names.emplace_back(s.name);
    return names;
}

std::vector<std::string> ProjectFile::SettingNamesInReadOrder() {
    return {std::begin(kReadOrder), std::end(kReadOrder)};
}

}  // namespace mq
