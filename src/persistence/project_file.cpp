// SPDX-License-Identifier: GPL-3.0-or-later
#include "persistence/project_file.h"

#include <cstring>
#include <optional>
#include <string>
#include <variant>

#include "model/conversions.h"
#include "model/document_settings.h"
#include "model/errors.h"
#include "model/field_kinds.h"
#include "model/input_purpose.h"
#include "persistence/base64.h"
#include "persistence/file_io.h"
#include "persistence/xml_helper.h"

namespace mq {

namespace {

// Written as "Prog" and compared on every load. The version is written but ApplyDocument does not
// compare it.
constexpr const char* kProgramMarker = "Mailquill";
constexpr const char* kFileVersion = "1";
// The message carried by WrongFileError when FileInfo, FileContent or the marker is missing or
// differs.
constexpr const char* kWrongFile = "Wrong File";

// The order in which a load applies the settings. It matters only when a
// value fails to convert: everything before it has been applied, nothing after.
const SettingId kReadOrder[] = {
    SettingId::formTitle, SettingId::introduction, SettingId::closingText, SettingId::formType,
    SettingId::standardButtons, SettingId::standardFields,
    // the other Standard design settings, in write order
    SettingId::headerFont, SettingId::headerFontSize, SettingId::formFont, SettingId::formFontSize,
    SettingId::backgroundPicture, SettingId::backgroundColor, SettingId::headerColor, SettingId::textColor,
    SettingId::tableColor, SettingId::buttonBackground, SettingId::buttonColor, SettingId::buttonBorderStyle,
    SettingId::buttonBorderWidth, SettingId::buttonBorderUnit, SettingId::fieldBackground,
    SettingId::fieldBorderColor, SettingId::fieldBorderStyle, SettingId::fieldBorderWidth,
    SettingId::fieldBorderUnit, SettingId::fieldFont, SettingId::fieldFontSize, SettingId::fieldFontUnit,
    SettingId::fieldTextColor,
    // the Bootstrap design, in write order
    SettingId::bootstrapBackgroundColor, SettingId::bootstrapHeaderColor, SettingId::bootstrapTextColor,
    SettingId::bootstrapHeaderFont, SettingId::bootstrapFormFont, SettingId::bootstrapHeaderFontSize,
    SettingId::bootstrapFormFontSize, SettingId::bootstrapFieldBackground, SettingId::bootstrapLabelColumns,
    SettingId::bootstrapFieldSize, SettingId::bootstrapSendButtonColors, SettingId::bootstrapSendButtonText,
    SettingId::bootstrapSendButtonBackground, SettingId::bootstrapSendButtonHoverText,
    SettingId::bootstrapSendButtonHoverBackground, SettingId::bootstrapResetButtonColors,
    SettingId::bootstrapResetButtonText, SettingId::bootstrapResetButtonBackground,
    SettingId::bootstrapResetButtonHoverText, SettingId::bootstrapResetButtonHoverBackground,
    SettingId::bootstrapPrintButtonColors, SettingId::bootstrapPrintButtonText,
    SettingId::bootstrapPrintButtonBackground, SettingId::bootstrapPrintButtonHoverText,
    SettingId::bootstrapPrintButtonHoverBackground,
    // mail and page
    SettingId::recipient, SettingId::recipient1, SettingId::recipient2, SettingId::scrambleAddresses,
    SettingId::mailFormat, SettingId::subject, SettingId::pageTitle, SettingId::thanksPage, SettingId::tableWidth,
    SettingId::tableAlignment, SettingId::senderCopy, SettingId::target, SettingId::ipInformation,
    SettingId::exportFileName, SettingId::copyFields, SettingId::hideEmptyFields, SettingId::ipErrorPage,
    SettingId::fileErrorPage, SettingId::captchaErrorPage, SettingId::encoding, SettingId::tax,
    SettingId::captchaErrorMessage, SettingId::standardTemplate, SettingId::bootstrapTemplate,
    SettingId::projectAuthor, SettingId::projectComment, SettingId::projectTitle, SettingId::projectCompany,
    SettingId::projectUrl, SettingId::calendarFont, SettingId::calendarFontSize, SettingId::calendarTextColor,
    SettingId::calendarDayBackground, SettingId::calendarHeaderBackground, SettingId::calendarHeaderTextColor,
    SettingId::calendarBackground, SettingId::calendarBorderWidth, SettingId::calendarBorderStyle,
    SettingId::calendarBorderColor, SettingId::calendarDateFormat, SettingId::captcha, SettingId::captchaLabel,
    SettingId::mailText, SettingId::formMailer, SettingId::printButton, SettingId::resetButton,
    SettingId::printButtonText, SettingId::sendButtonText, SettingId::resetButtonText, SettingId::accessiblePage,
    SettingId::localLibraries,
};

// Template settings are stored Base64-encoded, so their text goes into the element as one line of
// alphabet characters. Every other kind is written as SettingText gives it.
std::string EncodeSetting(const DocumentSetting& s, const Document& doc) {
    if (s.storage == SettingStorage::Template) return Base64Encode(s.TextIn(doc));
    return SettingText(s, doc);
}

// Reads one setting's element from content and stores it through the reference s.In gives into
// doc. The storage kind picks both the variant alternative used and how an absent or empty element
// is treated.
void ApplySetting(const DocumentSetting& s, pugi::xml_node content, Document& doc, const LoadContext& ctx) {
    const SettingRef ref = s.In(doc);
    const char* name = s.element;
    const char* def = s.defaultText;
    switch (s.storage) {
        // With a defaultText, an absent or empty element gives that text; without one, it gives an
        // empty string. GetXML turns each LF into CRLF.
        case SettingStorage::Text:
            *std::get<std::string*>(ref) =
                def ? XmlHelper::GetXML(name, content, def) : XmlHelper::GetXML(name, content);
            break;
        case SettingStorage::Bool:
        // Both kinds read an absent or empty element as false. OptionalBool differs only when
        // saving, where a false value is left out (WriteDocument), so it reads back the same.
        case SettingStorage::OptionalBool:
            *std::get<bool*>(ref) = XmlHelper::GetXMLBool(name, content);
            break;
        // Unlike Bool, an absent or empty element is handed to StrToBool as the text "-1".
        case SettingStorage::BoolDefaultTrue:
            *std::get<bool*>(ref) = StrToBool(XmlHelper::GetXML(name, content, "-1"));
            break;
        // The setting's defaultText stands in for an absent or empty element before StrToInt
        // converts the text.
        case SettingStorage::Int:
            *std::get<int*>(ref) = StrToInt(XmlHelper::GetXML(name, content, def));
            break;
        // Kept as text, but passed through StrToInt and to_string. What is stored is therefore the
        // number's canonical decimal form, not the file's spelling.
        case SettingStorage::IntText:
            *std::get<std::string*>(ref) = std::to_string(StrToInt(XmlHelper::GetXML(name, content, def)));
            break;
        // Unlike Int, text that does not parse, or an index the setting rejects through InRange,
        // quietly becomes 0 rather than raising.
        case SettingStorage::Index: {
            int index = 0;
            if (!TryStrToInt(XmlHelper::GetXML(name, content), index) || !s.InRange(index)) index = 0;
            *std::get<int*>(ref) = index;
            break;
        }
        // The text is compared with the three kMailFormats names, and the matching position is
        // stored. Text that matches none leaves the value the document already held.
        case SettingStorage::MailFormat: {
            const std::string text = XmlHelper::GetXML(name, content);
            for (int i = 0; i < 3; ++i)
                if (text == kMailFormats[i]) *std::get<int*>(ref) = i;
            break;
        }
        // An empty address is filled from the context only when that callback is set. Otherwise it
        // stays empty.
        case SettingStorage::FormMailer: {
            std::string& address = *std::get<std::string*>(ref);
            address = XmlHelper::GetXML(name, content);
            if (address.empty() && ctx.firstFormMailerLink) address = ctx.firstFormMailerLink();
            break;
        }
        // An absent or empty element leaves the document's current template untouched. The CRLF
        // that GetXML may insert is harmless, because Base64Decode skips characters outside its
        // alphabet.
        case SettingStorage::Template: {
            const std::string encoded = XmlHelper::GetXML(name, content, "");
            if (!encoded.empty()) *std::get<std::string*>(ref) = Base64Decode(encoded);
            break;
        }
        // Same pattern as FormMailer: an empty message asks the context for its default text, if a
        // callback is given.
        case SettingStorage::CaptchaMessage: {
            std::string& message = *std::get<std::string*>(ref);
            message = XmlHelper::GetXML(name, content);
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

// Declared ahead because each Boxes method calls FieldProperties for every box, while
// FieldProperties calls io.Boxes.
template <class IO>
void FieldProperties(IO& io, FormField& field);

// The IO policy that fills each referenced member from the same-named child element of e_.
// Overload resolution on the member's type picks the conversion.
class FieldReader {
public:
    explicit FieldReader(pugi::xml_node element) : e_(element) {}
    // An absent element gives an empty string, not an error.
    void operator()(const char* name, std::string& value) { value = X::GetXML(name, e_); }
    void operator()(const char* name, bool& value) { value = X::GetXMLBool(name, e_); }
    // `def`: what an absent or empty element counts as; nullptr: it must hold a number.
    void operator()(const char* name, int& value, const char* def) {
        // With def null, an absent element reaches StrToInt as empty text; any failure there
        // propagates as the load's error.
        value = StrToInt(def ? X::GetXML(name, e_, def) : X::GetXML(name, e_));
    }
    // Absent or empty: no purpose. A token this program does not know is refused
    // rather than dropped, so that saving the project again cannot lose it.
    void operator()(const char* name, InputPurpose& value) {
        const std::string token = X::GetXML(name, e_);
        const std::optional<InputPurpose> purpose = PurposeForToken(token);
        if (!purpose) throw ConversionError("\"" + token + "\" is not a known purpose of an input", token);
        value = *purpose;
    }
    // The "typ" was read before the field was made: it chose the field's class.
    void Typ(const FormField&) {}
    void Boxes(CheckBoxListField& list);

private:
    pugi::xml_node e_;
};

// Mirrors FieldReader's interface but takes values by value or const reference. Walking
// FieldProperties with it only reads the field.
class FieldWriter {
public:
    explicit FieldWriter(XmlWriter& w) : w_(w) {}
    void operator()(const char* name, const std::string& value) { w_.Element(name, value); }
    void operator()(const char* name, bool value) { w_.Element(name, BoolToStr(value)); }
    // The default is a reading matter only; a number is always written.
    void operator()(const char* name, int value, const char*) { w_.Element(name, std::to_string(value)); }
    // Written only when set, so that a project without purposes saves as it always did.
    void operator()(const char* name, InputPurpose value) {
        if (value != InputPurpose::None) w_.Element(name, PurposeInfo(value).token);
    }
    // Because Typ is called at a fixed point in FieldProperties, "typ" always sits after the six
    // base properties and before the kind's own.
    void Typ(const FormField& field) { w_.Element("typ", FieldKindOf(field.Kind()).typ); }
    void Boxes(const CheckBoxListField& list);

private:
    XmlWriter& w_;
};

// What the three text kinds share; a multi-line field has no width in characters.
template <class IO, class TextField>
void TextProperties(IO& io, TextField& f, std::string* size) {
    io("vorgabewert", f.defaultValue);
    // A null size skips "groesse", which is how the multi-line kind omits it.
    if (size) io("groesse", *size);
    io("maxLaenge", f.maxLength);
    io("vorgabeloeschen", f.clearDefault);
}

// One list serves both directions, so element names and order match between load and save. A
// property added here is read and written alike.
template <class IO>
void FieldProperties(IO& io, FormField& field) {
    io("name", field.name);
    io("beschriftung", field.label);
    io("beschriftungnach", field.labelAfter);
    io("pflicht", field.required);
    io("meldung", field.errorMessage);
    io("Cookie", field.cookie);
    io.Typ(field);

    // The static_casts rely on Kind() naming the field's actual class. A loaded field has it
    // because CreateFieldForTyp chose the class from the same "typ".
    switch (field.Kind()) {
        case fkSingleLine:
        case fkCalendar: {
            auto& f = static_cast<SingleLineField&>(field);
            TextProperties(io, f, &f.size);
            io("pflichttyp", f.requiredType, "0");
            io("mindestLaenge", f.minLength, "0");
            // A calendar shares the single-line properties but never stores "zweck".
            if (field.Kind() == fkSingleLine) io("zweck", f.purpose);
            if (field.Kind() == fkCalendar) {
                // No default: a calendar without its years does not load.
                auto& cal = static_cast<CalendarField&>(field);
                // nullptr means no default: an absent or empty element goes to StrToInt as empty
                // text.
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
            // A box inside a checkbox list stores the same single property as a lone checkbox.
            io("vorgabewert", static_cast<CheckBoxField&>(field).defaultValue);
            break;
        case fkCheckBoxList:
            io.Boxes(static_cast<CheckBoxListField&>(field));
            break;
        case fkFileUpload:
            io("groesse", static_cast<FileUploadField&>(field).size);
            break;
        case fkTextBlock:
            // A text block has only the base properties.
            break;
    }
}

// The list is cleared first, so a field read into keeps only the file's boxes. position counts
// element children from 1, so a stray typ in the third box reports "box 3". ChildElement gives a
// null node when "ItemList" is missing, whose first_child is null, so no boxes result.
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
        // Each box is read by its own FieldReader on its own element, through the same
        // FieldProperties walk as a top-level field.
        auto box = std::make_unique<CheckBoxListItem>();
        FieldReader reader(item);
        FieldProperties(reader, *box);
        list.ItemList.push_back(std::move(box));
    }
}

void FieldWriter::Boxes(const CheckBoxListField& list) {
    // "ItemList" is written even when the list is empty, and each box becomes a "forms" element.
    w_.Open("ItemList");
    for (const auto& box : list.ItemList) {
        w_.Open("forms");
        FieldProperties(*this, *box);
        w_.Close();
    }
    w_.Close();
}

// ---------------------------------------------------------------- the publish target
// Stored only when set, as one element of its own: a file from before publishing,
// or of a project never published, stays byte for byte what it was. No secret is
// ever part of it; the password lives in the desktop's keyring.

constexpr const char* kPublishTargetElement = "PublishTarget";

template <class IO, class Target>
void TargetProperties(IO& io, Target& t) {
    // Typed members go through named methods, and plain strings through operator().
    io.Protocol("Protocol", t.protocol);
    io("Host", t.host);
    io.Port("Port", t.port);
    io("User", t.user);
    io.Login("Login", t.login);
    io("KeyFile", t.keyFile);
    io("PageFolder", t.pageFolder);
    io("FormMailerFolder", t.formMailerFolder);
    io("PageUrl", t.pageUrl);
    io("FormMailerUrl", t.formMailerUrl);
    io.Flag("AllowPlainFtp", t.allowPlainFtp);
}

class TargetWriter {
public:
    explicit TargetWriter(XmlWriter& w) : w_(w) {}
    void operator()(const char* name, const std::string& value) { w_.Element(name, value); }
    void Protocol(const char* name, PublishProtocol value) { w_.Element(name, ProtocolName(value)); }
    void Login(const char* name, PublishLogin value) { w_.Element(name, LoginName(value)); }
    // A port of 0 or below is written as an empty element, which TargetReader reads back as 0.
    void Port(const char* name, int value) { w_.Element(name, value > 0 ? std::to_string(value) : std::string()); }
    void Flag(const char* name, bool value) { w_.Element(name, BoolToStr(value)); }

private:
    XmlWriter& w_;
};

class TargetReader {
public:
    explicit TargetReader(pugi::xml_node element) : e_(element) {}
    // A server name or folder never holds a line break; one would only come from a broken file.
    void operator()(const char* name, std::string& value) { value = X::GetXML(name, e_); }
    void Protocol(const char* name, PublishProtocol& value) {
        // An absent or empty element counts as the Sftp name. A name ProtocolFromName does not
        // accept raises ConversionError.
        const std::string text = X::GetXML(name, e_, ProtocolName(PublishProtocol::Sftp));
        if (!ProtocolFromName(text, value))
            throw ConversionError("The publish target names an unknown protocol \"" + text + "\"", text);
    }
    void Login(const char* name, PublishLogin& value) {
        // As with the protocol, absent or empty means the Password login.
        const std::string text = X::GetXML(name, e_, LoginName(PublishLogin::Password));
        if (!LoginFromName(text, value))
            throw ConversionError("The publish target names an unknown login \"" + text + "\"", text);
    }
    void Port(const char* name, int& value) {
        const std::string text = X::GetXML(name, e_);
        // Empty text gives 0. Values below 0 or above 65535 raise, and the text is kept in the
        // error.
        value = text.empty() ? 0 : StrToInt(text);
        if (value < 0 || value > 65535)
            throw ConversionError("The publish target's port " + text + " is not between 1 and 65535", text);
    }
    void Flag(const char* name, bool& value) { value = X::GetXMLBool(name, e_); }

private:
    pugi::xml_node e_;
};

void WriteField(const FormField& field, XmlWriter& w) {
    FieldWriter writer(w);
    // FieldProperties takes a non-const field because the reader fills it. FieldWriter's overloads
    // only take values or const references, so nothing is changed here.
    FieldProperties(writer, const_cast<FormField&>(field));
}

// The layout is xml/FileInfo (marker, version), then FileContent: the settings in DocumentSettings
// order, an optional PublishTarget and the ItemList of fields.
std::string WriteDocument(const Document& doc) {
    XmlWriter w;
    // A saved field takes some 400 to 800 bytes; reserving spares the copies of a growing text.
    w.Reserve(8192 + static_cast<size_t>(doc.fields.Count()) * 768);
    w.Open("xml");
    w.Open("FileInfo");
    w.Element("Prog", kProgramMarker);
    w.Element("Version", kFileVersion);
    w.Close();
    w.Open("FileContent");
    for (const DocumentSetting& s : DocumentSettings()) {
        // A false OptionalBool is left out. Reading treats an absent element as false, so the
        // value comes back unchanged.
        if (s.storage == SettingStorage::OptionalBool && !s.BoolIn(doc)) continue;
        w.Element(s.element, EncodeSetting(s, doc));
    }
    if (doc.publishTarget.IsSet()) {
        w.Open(kPublishTargetElement);
        TargetWriter writer(w);
        TargetProperties(writer, doc.publishTarget);
        w.Close();
    }
    w.Open("ItemList");
    for (const auto& field : doc.fields) {
        w.Open("forms");
        WriteField(*field, w);
        w.Close();
    }
    // Closes ItemList, FileContent and xml in turn; Close always ends the innermost open element.
    w.Close();
    w.Close();
    w.Close();
    return w.Take();
}

// The file's identity is checked before doc is touched. The root element's own name is not
// compared; only FileInfo/Prog is. After that, settings, target and fields are applied in that
// order, and each can raise partway.
void ApplyDocument(Document& doc, const pugi::xml_document& xml, const LoadContext& ctx) {
    const pugi::xml_node root = xml.document_element();
    const pugi::xml_node info = ChildElement(root, "FileInfo");
    const pugi::xml_node content = ChildElement(root, "FileContent");
    if (!info || !content || std::strcmp(ChildElement(info, "Prog").text().get(), kProgramMarker) != 0)
        throw WrongFileError(kWrongFile);

    // kReadOrder, not DocumentSettings, fixes which settings are already applied when one fails.
    for (const SettingId id : kReadOrder) ApplySetting(DocumentSetting::Of(id), content, doc, ctx);

    // A file without a target leaves none behind from the document it is read into.
    PublishTarget target;
    // A failing target raises before the assignment below. The document keeps its old target,
    // while the settings already applied keep their new values.
    if (const pugi::xml_node stored = ChildElement(content, kPublishTargetElement)) {
        TargetReader reader(stored);
        TargetProperties(reader, target);
    }
    doc.publishTarget = target;

    // Fields are cleared only once settings and target have succeeded. A field that fails leaves
    // those added before it in the list.
    doc.fields.Clear();
    const pugi::xml_node items = ChildElement(content, "ItemList");
    for (pugi::xml_node item = items.first_child(); item; item = item.next_sibling()) {
        if (item.type() != pugi::node_element) continue;
        doc.fields.Add(ProjectFile::FieldFromElement(item));
    }
}

}  // namespace

// An unknown or empty "typ" makes CreateFieldForTyp return null. The error then names the field's
// "name" element alongside the typ.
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
    // The field is first written as text, then parsed and appended as children of element. A parse
    // failure from append_buffer raises naming the field.
    XmlWriter w = XmlWriter::Fragment(0);
    WriteField(field, w);
    const std::string& text = w.Text();
    if (!element.append_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8))
        throw Exception("Cannot store the field \"" + field.name + "\"");
}

std::string ProjectFile::WriteToString(const Document& doc) { return WriteDocument(doc); }

void ProjectFile::Write(const Document& doc, const std::string& fileName) {
    // The whole text is built before the file is touched, so a failure while building leaves the
    // file as it was.
    WriteFileAtomically(fileName, WriteToString(doc));
}

void ProjectFile::ReadFromString(Document& doc, std::string_view text, const LoadContext& context,
                                 const std::string& sourceName) {
    pugi::xml_document xml;
    // LoadXmlText parses completely and raises before ApplyDocument runs, so malformed text leaves
    // doc unchanged.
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
    // DocumentSettings order is the order WriteDocument puts the elements out.
    for (const DocumentSetting& s : DocumentSettings()) names.emplace_back(s.element);
    return names;
}

std::vector<std::string> ProjectFile::SettingNamesInReadOrder() {
    std::vector<std::string> names;
    // kReadOrder holds the same settings arranged for loading, mapped here to their element names.
    for (const SettingId id : kReadOrder) names.emplace_back(DocumentSetting::Of(id).element);
    return names;
}

}  // namespace mq
