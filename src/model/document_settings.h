// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table of form-wide settings: for each setting of the Document its name in
// code, its element in the project file, how the file stores it, what an absent
// element gives, the range of a number and the page placeholder its value fills.
// The project file's reader and writer, the window's binder and the page export
// all read it, so a new setting is a member of Document, a row here, a control,
// and for a setting the page shows its placeholder in the templates and its step.
#include <cstddef>
#include <span>
#include <string>
#include <variant>

#include "model/document.h"

namespace mq {

// How the project file stores a setting and what the reader does when its element
// is absent or empty.
enum class SettingStorage {
    Text,             // as is; absent gives the default text (empty unless given)
    Bool,             // "-1"/"0"; absent gives false
    BoolDefaultTrue,  // as Bool, but absent gives true
    Int,              // decimal; absent gives the default
    IntText,          // a spin-box number: must convert like Int, held as its decimal text
    Index,            // decimal; anything that does not convert or lies outside the range gives 0
    MailFormat,       // "html"/"plain"/"xml"; any other text leaves the index as it was
    FormMailer,       // text; left empty, the first stored form-mailer address
    Template,         // Base64 of the UTF-8 text; only a non-empty value replaces the held one
    CaptchaMessage,   // text; absent gives the interface text of the captcha message
    OptionalBool,     // as Bool, but written only when on: files from before it existed stay as they were
};

// The rows: name in code, the Document member, the project file's element, the
// storage, the default text of an absent element (nullptr: none), the range of a
// number (0, 0: none), the placeholder the page export fills with the value as the
// file stores it (nullptr: none). The order is the order of the elements in a saved
// file. A placeholder is filled by its step (CodeExport::SettingStep), which the
// shared steps or a design's steps place where the page's order needs it.
// clang-format off
#define MQ_DOCUMENT_SETTINGS(X) \
    X(formTitle, formTitle, "edtFormTitel", Text, nullptr, 0, 0, "<!-- FORMTITLE -->") \
    X(introduction, introduction, "memoEinleitung", Text, nullptr, 0, 0, "<!-- EINLEITUNGTEXT -->") \
    X(closingText, closingText, "memoTextEnde", Text, nullptr, 0, 0, "<!-- TEXTENDE -->") \
    X(tableWidth, tableWidth, "edtTabWidth", Text, nullptr, 0, 0, "<!-- BEITE -->") \
    X(tableAlignment, tableAlignment, "cboTabAusrichtung", Index, nullptr, 0, 2, nullptr) \
    X(printButton, printButton, "chkPrintButton", Bool, nullptr, 0, 0, nullptr) \
    X(resetButton, resetButton, "chkResetButton", Bool, nullptr, 0, 0, nullptr) \
    X(printButtonText, printButtonText, "edtPrint", Text, nullptr, 0, 0, nullptr) \
    X(sendButtonText, sendButtonText, "edtSendenButton", Text, nullptr, 0, 0, "<!-- SENDBUTTON -->") \
    X(resetButtonText, resetButtonText, "edtCancelButton", Text, nullptr, 0, 0, nullptr) \
    X(formType, formType, "ComboFormType", Int, "0", 0, 1, nullptr) \
    X(headerFont, headerFont, "cboFontHeader", Text, nullptr, 0, 0, nullptr) \
    X(headerFontSize, headerFontSize, "edtSizeHeader", Text, nullptr, 0, 0, nullptr) \
    X(formFont, formFont, "cboFontForm", Text, nullptr, 0, 0, nullptr) \
    X(formFontSize, formFontSize, "edtSizeForm", Text, nullptr, 0, 0, nullptr) \
    X(backgroundPicture, backgroundPicture, "edtBGPicture", Text, nullptr, 0, 0, nullptr) \
    X(backgroundColor, backgroundColor, "edtHGColor", Text, nullptr, 0, 0, nullptr) \
    X(headerColor, headerColor, "edtHeaderColor", Text, nullptr, 0, 0, nullptr) \
    X(textColor, textColor, "edtTextColor", Text, nullptr, 0, 0, nullptr) \
    X(tableColor, tableColor, "edtTabColor", Text, nullptr, 0, 0, nullptr) \
    X(standardButtons, standardButtons, "cboStandardButton", Bool, nullptr, 0, 0, nullptr) \
    X(buttonBackground, buttonBackground, "edtHintergrundButton", Text, nullptr, 0, 0, nullptr) \
    X(buttonColor, buttonColor, "edtFarbeButton", Text, nullptr, 0, 0, nullptr) \
    X(buttonBorderStyle, buttonBorderStyle, "cboRahmenButton", Text, nullptr, 0, 0, nullptr) \
    X(buttonBorderWidth, buttonBorderWidth, "edtStaerkeButton", Text, nullptr, 0, 0, nullptr) \
    X(buttonBorderUnit, buttonBorderUnit, "cboStaerkeRahmen", Text, nullptr, 0, 0, nullptr) \
    X(standardFields, standardFields, "cboStandardFeld", Bool, nullptr, 0, 0, nullptr) \
    X(fieldBackground, fieldBackground, "edtHGFormField", Text, nullptr, 0, 0, nullptr) \
    X(fieldBorderColor, fieldBorderColor, "edtColorFormField", Text, nullptr, 0, 0, nullptr) \
    X(fieldBorderStyle, fieldBorderStyle, "edtRahmenFormField", Text, nullptr, 0, 0, nullptr) \
    X(fieldBorderWidth, fieldBorderWidth, "edtStaerkeFormField", Text, nullptr, 0, 0, nullptr) \
    X(fieldBorderUnit, fieldBorderUnit, "cboRahmenFormField", Text, nullptr, 0, 0, nullptr) \
    X(fieldFont, fieldFont, "cboFontFormField", Text, nullptr, 0, 0, nullptr) \
    X(fieldFontSize, fieldFontSize, "edtSizeFormField", Text, nullptr, 0, 0, nullptr) \
    X(fieldFontUnit, fieldFontUnit, "cboSchriftFormEinheit", Text, nullptr, 0, 0, nullptr) \
    X(fieldTextColor, fieldTextColor, "edtFontColorFormField", Text, "000000", 0, 0, nullptr) \
    X(bootstrapBackgroundColor, bootstrapBackgroundColor, "Bootstrap_edtHGColor", Text, "FFFFFF", 0, 0, nullptr) \
    X(bootstrapHeaderColor, bootstrapHeaderColor, "Bootstrap_edtHeaderColor", Text, "000000", 0, 0, nullptr) \
    X(bootstrapTextColor, bootstrapTextColor, "Bootstrap_edtTextColor", Text, "000000", 0, 0, nullptr) \
    X(bootstrapHeaderFont, bootstrapHeaderFont, "Bootstrap_cboFontHeader", Text, kDefaultFontList, 0, 0, nullptr) \
    X(bootstrapFormFont, bootstrapFormFont, "Bootstrap_cboFontForm", Text, kDefaultFontList, 0, 0, nullptr) \
    X(bootstrapHeaderFontSize, bootstrapHeaderFontSize, "Bootstrap_edtSizeHeader", Text, "18", 0, 0, nullptr) \
    X(bootstrapFormFontSize, bootstrapFormFontSize, "Bootstrap_edtSizeForm", Text, "12", 0, 0, nullptr) \
    X(bootstrapFieldBackground, bootstrapFieldBackground, "BootstrapFormFieldBackground", Text, "FFFFFF", 0, 0, "<!-- BootstrapFormFieldBackground -->") \
    X(bootstrapLabelColumns, bootstrapLabelColumns, "Bootstrap_SpinBoxLeftColumn", IntText, "2", 1, 11, nullptr) \
    X(bootstrapFieldSize, bootstrapFieldSize, "Bootstrap_ComboFormFieldSize", Int, "0", 0, 2, nullptr) \
    X(bootstrapSendButtonColors, bootstrapSendButtonColors, "Bootstrap_CheckBoxSendButton", BoolDefaultTrue, nullptr, 0, 0, nullptr) \
    X(bootstrapSendButtonText, bootstrapSendButtonText, "Bootstrap_SendButtonFontColorStandard", Text, "FFFFFF", 0, 0, nullptr) \
    X(bootstrapSendButtonBackground, bootstrapSendButtonBackground, "Bootstrap_SendButtonBackgroundStandard", Text, "016080", 0, 0, nullptr) \
    X(bootstrapSendButtonHoverText, bootstrapSendButtonHoverText, "Bootstrap_SendButtonFontMouseOver", Text, "FFFFFF", 0, 0, nullptr) \
    X(bootstrapSendButtonHoverBackground, bootstrapSendButtonHoverBackground, "Bootstrap_SendButtonBackgroundMouseOver", Text, "00526E", 0, 0, nullptr) \
    X(bootstrapResetButtonColors, bootstrapResetButtonColors, "Bootstrap_CheckBoxResetButton", BoolDefaultTrue, nullptr, 0, 0, nullptr) \
    X(bootstrapResetButtonText, bootstrapResetButtonText, "Bootstrap_ResetButtonFontColorStandard", Text, "FFFFFF", 0, 0, nullptr) \
    X(bootstrapResetButtonBackground, bootstrapResetButtonBackground, "Bootstrap_ResetButtonBackgroundStandard", Text, "AB1313", 0, 0, nullptr) \
    X(bootstrapResetButtonHoverText, bootstrapResetButtonHoverText, "Bootstrap_ResetButtonFontMouseOver", Text, "FFFFFF", 0, 0, nullptr) \
    X(bootstrapResetButtonHoverBackground, bootstrapResetButtonHoverBackground, "Bootstrap_ResetButtonBackgroundMouseOver", Text, "8A0606", 0, 0, nullptr) \
    X(bootstrapPrintButtonColors, bootstrapPrintButtonColors, "Bootstrap_CheckBoxPrintButton", BoolDefaultTrue, nullptr, 0, 0, nullptr) \
    X(bootstrapPrintButtonText, bootstrapPrintButtonText, "Bootstrap_PrintButtonFontColorStandard", Text, "FFFFFF", 0, 0, nullptr) \
    X(bootstrapPrintButtonBackground, bootstrapPrintButtonBackground, "Bootstrap_PrintButtonBackgroundStandard", Text, "707070", 0, 0, nullptr) \
    X(bootstrapPrintButtonHoverText, bootstrapPrintButtonHoverText, "Bootstrap_PrintButtonFontMouseOver", Text, "FFFFFF", 0, 0, nullptr) \
    X(bootstrapPrintButtonHoverBackground, bootstrapPrintButtonHoverBackground, "Bootstrap_PrintButtonBackgroundMouseOver", Text, "4A4A4A", 0, 0, nullptr) \
    X(recipient, recipient, "edtEMail", Text, nullptr, 0, 0, nullptr) \
    X(recipient1, recipient1, "edtEMail1", Text, nullptr, 0, 0, nullptr) \
    X(recipient2, recipient2, "edtEMail2", Text, nullptr, 0, 0, nullptr) \
    X(scrambleAddresses, scrambleAddresses, "cbCryptAddr", Bool, nullptr, 0, 0, nullptr) \
    X(mailFormat, mailFormat, "cboMailFormat", MailFormat, nullptr, 0, 2, "<!-- TYPEMAIL -->") \
    X(subject, subject, "edtBetreff", Text, nullptr, 0, 0, "<!-- SUBJECT -->") \
    X(pageTitle, pageTitle, "edtTitel", Text, nullptr, 0, 0, "<!-- TITLE -->") \
    X(thanksPage, thanksPage, "edtDanke", Text, nullptr, 0, 0, "<!-- DANKE -->") \
    X(senderCopy, senderCopy, "chkAbsender", Bool, nullptr, 0, 0, nullptr) \
    X(target, target, "cboTarget", Text, "_self", 0, 0, "<!--TARGET-->") \
    X(ipInformation, extra.ipInformation, "ip_informationen", Bool, nullptr, 0, 0, "<!-- IP -->") \
    X(exportFileName, extra.exportFileName, "HTMLExportFileName", Text, nullptr, 0, 0, nullptr) \
    X(ipErrorPage, extra.errorPages.ipErrorPage, "IPErrorPage", Text, nullptr, 0, 0, nullptr) \
    X(fileErrorPage, extra.errorPages.fileErrorPage, "FileErrorPage", Text, nullptr, 0, 0, nullptr) \
    X(captchaErrorPage, extra.errorPages.captchaErrorPage, "CaptchaErrorPage", Text, nullptr, 0, 0, nullptr) \
    X(captchaErrorMessage, extra.errorMessages.captchaErrorMessage, "CaptchaErrorMessage", CaptchaMessage, nullptr, 0, 0, nullptr) \
    X(encoding, extra.encoding, "encoding", Text, "windows-1252", 0, 0, "<!-- ENCODING -->") \
    X(tax, extra.tax, "tax", Text, "brutto", 0, 0, nullptr) \
    X(standardTemplate, extra.standardTemplate, "HtmlTemplate", Template, nullptr, 0, 0, nullptr) \
    X(hideEmptyFields, extra.hideEmptyFields, "hide_empty_fields", Bool, nullptr, 0, 0, "<!-- HIDEEMPTYFIELDS -->") \
    X(copyFields, extra.copyFields, "kopie_absender", Bool, nullptr, 0, 0, "<!-- COPYFIELDS -->") \
    X(bootstrapTemplate, extra.bootstrapTemplate, "HtmlTemplateBootstrap", Template, nullptr, 0, 0, nullptr) \
    X(projectAuthor, extra.properties.author, "ProjectSettings_author", Text, nullptr, 0, 0, nullptr) \
    X(projectComment, extra.properties.comment, "ProjectSettings_comment", Text, nullptr, 0, 0, nullptr) \
    X(projectTitle, extra.properties.title, "ProjectSettings_title", Text, nullptr, 0, 0, nullptr) \
    X(projectCompany, extra.properties.company, "ProjectSettings_company", Text, nullptr, 0, 0, nullptr) \
    X(projectUrl, extra.properties.url, "ProjectSettings_url", Text, "http://", 0, 0, nullptr) \
    X(calendarFont, extra.calendarStyle.font, "CalendarDesign_cboFont", Text, kDefaultFontList, 0, 0, nullptr) \
    X(calendarFontSize, extra.calendarStyle.fontSize, "CalendarDesign_edtFontSize", Text, "10", 0, 0, nullptr) \
    X(calendarTextColor, extra.calendarStyle.textColor, "CalendarDesign_edtTextColor", Text, "000000", 0, 0, nullptr) \
    X(calendarDayBackground, extra.calendarStyle.dayBackground, "CalendarDesign_edtBGColorDay", Text, "B6CDE9", 0, 0, nullptr) \
    X(calendarHeaderBackground, extra.calendarStyle.headerBackground, "CalendarDesign_edtBGColorHeader", Text, "CCCCCC", 0, 0, nullptr) \
    X(calendarHeaderTextColor, extra.calendarStyle.headerTextColor, "CalendarDesign_edtTextColorHeader", Text, "000000", 0, 0, nullptr) \
    X(calendarBackground, extra.calendarStyle.background, "CalendarDesign_edtBGColorCal", Text, "EEEEEE", 0, 0, nullptr) \
    X(calendarBorderWidth, extra.calendarStyle.borderWidth, "CalendarDesign_edtBorderSize", Text, "1", 0, 0, nullptr) \
    X(calendarBorderStyle, extra.calendarStyle.borderStyle, "CalendarDesign_edtBorderType", Text, "solid", 0, 0, nullptr) \
    X(calendarBorderColor, extra.calendarStyle.borderColor, "CalendarDesign_edtBorderColor", Text, "000000", 0, 0, nullptr) \
    X(calendarDateFormat, extra.calendarStyle.dateFormat, "CalendarDesign_cboDateFormat", Int, "0", 0, 4, nullptr) \
    X(captcha, captcha, "chkCaptcha", Bool, nullptr, 0, 0, nullptr) \
    X(captchaLabel, captchaLabel, "edtCaptchaText1", Text, nullptr, 0, 0, nullptr) \
    X(mailText, mailText, "memoMailtext", Text, nullptr, 0, 0, nullptr) \
    X(formMailer, formMailer, "cboFormMailer", FormMailer, nullptr, 0, 0, "<!-- FORMMAIL -->") \
    X(accessiblePage, accessiblePage, "chkAccessiblePage", OptionalBool, nullptr, 0, 0, nullptr) \
    X(localLibraries, localLibraries, "chkLocalLibraries", OptionalBool, nullptr, 0, 0, nullptr)
// clang-format on

// A setting by its name in code: `DocumentSetting::Of(SettingId::subject)`.
enum class SettingId {
#define MQ_SETTING_ID(id, member, element, storage, def, minimum, maximum, placeholder) id,
    MQ_DOCUMENT_SETTINGS(MQ_SETTING_ID)
#undef MQ_SETTING_ID
};

// Where a setting lives in a document.
using SettingRef = std::variant<std::string*, bool*, int*>;

struct DocumentSetting {
    SettingId id;
    const char* name;         // the name in code, for messages
    const char* element;      // the project file's element
    SettingStorage storage;
    const char* defaultText;  // what an absent or empty element gives; nullptr for none
    int minimum;              // the range of a number; both 0: none
    int maximum;
    const char* placeholder;  // the page placeholder it fills, or nullptr
    SettingRef (*ref)(Document&);

    static const DocumentSetting& Of(SettingId id);
    // The setting in `document`: write through it only where the document is yours.
    SettingRef In(Document& document) const { return ref(document); }
    const std::string& TextIn(const Document& document) const;
    bool BoolIn(const Document& document) const;
    int IntIn(const Document& document) const;
    bool HasRange() const { return minimum != 0 || maximum != 0; }
    bool InRange(int value) const { return !HasRange() || (value >= minimum && value <= maximum); }
};

// Every row, in the order of the elements in a saved file.
std::span<const DocumentSetting> DocumentSettings();

// The value as the project file stores it and a placeholder shows it: a text as it
// is, a check as "-1" or "0", a number in decimal, the mail format as its name. Not
// for the Base64-stored templates.
std::string SettingText(const DocumentSetting& setting, const Document& document);

}  // namespace mq
