// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One open form: its fields and every form-wide setting. Each setting is
// named by its project-file element name (which is also the name of the
// control that edits it) and starts with the value a fresh program shows
// before any document is loaded. Index settings are integers, checks are
// bools, everything else is the text it holds, so an empty number or colour
// stays empty.
#include <string>
#include <string_view>

#include "model/form_fields.h"

namespace mq {

inline constexpr const char* kDefaultFontList = "Arial,Helvetica,Geneva";

struct ProjectProperties {
    std::string ProjectSettings_author;
    std::string ProjectSettings_comment;
    std::string ProjectSettings_title;
    std::string ProjectSettings_company;
    std::string ProjectSettings_url;
};

struct ErrorPageSettings {
    std::string IPErrorPage;
    std::string FileErrorPage;
    std::string CaptchaErrorPage;
};

struct ErrorMessageSettings {
    std::string CaptchaErrorMessage;
};

// Look of the calendar pop-up, shared by every calendar field of the form.
struct CalendarStyle {
    std::string CalendarDesign_cboFont;
    std::string CalendarDesign_edtFontSize;
    std::string CalendarDesign_edtTextColor;
    std::string CalendarDesign_edtBGColorDay;
    std::string CalendarDesign_edtBGColorHeader;
    std::string CalendarDesign_edtTextColorHeader;
    std::string CalendarDesign_edtBGColorCal;
    std::string CalendarDesign_edtBorderSize;
    std::string CalendarDesign_edtBorderType;
    std::string CalendarDesign_edtBorderColor;
    int CalendarDesign_cboDateFormat = 0;  // 0 dd.mm.yyyy, 1 dd-mm-yyyy, 2 mm/dd/yyyy, 3 dd/mm/yyyy, 4 yyyy-mm-dd
};

// The settings that have no control on the main window.
struct ExtraSettings {
    bool kopie_absender = false;
    bool ip_informationen = false;
    std::string HTMLExportFileName;
    bool hide_empty_fields = false;
    std::string tax;
    std::string encoding;
    ProjectProperties ProjectSettings;
    ErrorPageSettings ErrorPages;
    ErrorMessageSettings ErrorMessages;
    CalendarStyle CalendarDesign;
    std::string HtmlTemplate;           // the document's own Standard template; empty: "template.htm"
    std::string HtmlTemplateBootstrap;  // the document's own Bootstrap template; empty: "template_bootstrap.htm"
};

// The three mail formats, in the order of the fixed list.
inline constexpr const char* kMailFormats[] = {"html", "plain", "xml"};

class Document {
public:
    // Texts of the form
    std::string edtFormTitel = "Kontaktformular";
    std::string memoEinleitung =
        "Mit diesem Formular k\xC3\xB6nnen Sie mit uns Kontakt \r\naufnehmen.\r\n\r\n\r\n\r\n\r\n";
    std::string memoTextEnde;
    std::string edtSendenButton = "Absenden";
    bool chkResetButton = true;
    std::string edtCancelButton = "Zur\xC3\xBC" "cksetzen";
    bool chkPrintButton = false;
    std::string edtPrint = "Drucken";

    // Mail
    std::string edtEMail = "info@example.com";
    std::string edtEMail1;
    std::string edtEMail2;
    std::string edtBetreff = "Kontaktformular";
    int cboMailFormat = 0;  // index into kMailFormats
    bool chkAbsender = false;
    bool cbCryptAddr = false;
    std::string memoMailtext;

    // HTML page
    std::string edtTitel = "Kontaktformular";
    std::string edtDanke = "https://www.example.com/danke.html";
    std::string edtTabWidth = "500px";
    int cboTabAusrichtung = 0;  // 0 centre, 1 right, 2 left
    std::string cboTarget = "_self";
    int ComboFormType = 0;  // 0 Standard, 1 Bootstrap

    // Form mailer and spam protection
    std::string cboFormMailer = "https://www.example.com/cgi-bin/formmail.php";
    bool chkCaptcha = false;
    std::string edtCaptchaText1 = "Spam-Schutz";

    // Publishing the page. Both start off and a project file without them
    // reads them as off, so a stored project exports as it always did; only
    // the default projects turn them on.
    bool chkAccessiblePage = false;  // markup every visitor can use, by keyboard and screen reader too
    bool chkLocalLibraries = false;  // the Bootstrap page's libraries in a folder beside it, not from a CDN

    // Standard design
    std::string cboFontHeader = kDefaultFontList;
    std::string edtSizeHeader = "14";
    std::string cboFontForm = kDefaultFontList;
    std::string edtSizeForm = "10";
    std::string edtBGPicture;
    std::string edtHGColor;
    std::string edtHeaderColor;
    std::string edtTextColor;
    std::string edtTabColor;
    bool cboStandardButton = true;
    std::string edtHintergrundButton;
    std::string edtFarbeButton;
    std::string cboRahmenButton = "solid";
    std::string edtStaerkeButton = "1";
    std::string cboStaerkeRahmen = "px";
    bool cboStandardFeld = true;
    std::string edtHGFormField;
    std::string edtColorFormField;
    std::string edtRahmenFormField = "solid";
    std::string edtStaerkeFormField = "1";
    std::string cboRahmenFormField = "px";
    std::string cboFontFormField = kDefaultFontList;
    std::string edtSizeFormField = "12";
    std::string cboSchriftFormEinheit = "px";
    std::string edtFontColorFormField;

    // Bootstrap design
    std::string Bootstrap_edtHGColor;
    std::string Bootstrap_edtHeaderColor;
    std::string Bootstrap_edtTextColor;
    std::string Bootstrap_cboFontHeader = kDefaultFontList;
    std::string Bootstrap_cboFontForm = kDefaultFontList;
    std::string Bootstrap_edtSizeHeader = "14";
    std::string Bootstrap_edtSizeForm = "10";
    std::string BootstrapFormFieldBackground;
    std::string Bootstrap_SpinBoxLeftColumn = "2";  // label columns of the 12-column grid
    int Bootstrap_ComboFormFieldSize = 0;           // 0 normal, 1 small, 2 large
    bool Bootstrap_CheckBoxSendButton = false;
    std::string Bootstrap_SendButtonFontColorStandard;
    std::string Bootstrap_SendButtonBackgroundStandard;
    std::string Bootstrap_SendButtonFontMouseOver;
    std::string Bootstrap_SendButtonBackgroundMouseOver;
    bool Bootstrap_CheckBoxResetButton = false;
    std::string Bootstrap_ResetButtonFontColorStandard;
    std::string Bootstrap_ResetButtonBackgroundStandard;
    std::string Bootstrap_ResetButtonFontMouseOver;
    std::string Bootstrap_ResetButtonBackgroundMouseOver;
    bool Bootstrap_CheckBoxPrintButton = false;
    std::string Bootstrap_PrintButtonFontColorStandard;
    std::string Bootstrap_PrintButtonBackgroundStandard;
    std::string Bootstrap_PrintButtonFontMouseOver;
    std::string Bootstrap_PrintButtonBackgroundMouseOver;

    ExtraSettings ExtSettings;

    FieldList fields;

    // Position of the field called `name` (exact, case-sensitive), or -1. A
    // checkbox list also answers for the names of its boxes. Every match
    // overwrites the result, so with several matches the last one wins.
    int GetFieldNr(const std::string& name) const;
    // True when the form has at least one calendar field.
    bool ContainsCalendarField() const;
    // The mail format's text ("html", "plain", "xml"); "html" for an index outside the list.
    const char* MailFormatText() const;
};

class ModelHelper {
public:
    // True when a field of the list (not a box inside a checkbox list) has exactly this name.
    static bool HasFieldWithName(const FieldList& fields, const std::string& name);
};

// Gives a field that is about to join the document names no field of the
// document uses yet: a name in use gets the first free of name2, name3, ...;
// so do the boxes of a checkbox list. Free names stay as they are.
void GiveFreeNames(const Document& doc, FormField& field);

// A name the page's scripts can address as "document.QVFORM.name": an ASCII
// letter or "_", then letters, digits and "_" only.
bool IsValidFieldName(std::string_view name);

}  // namespace mq
