// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One open form: its fields and every form-wide setting. Each setting is
// named for what it holds; its element in the project file, its default and
// the placeholder it fills are in the table of settings (document_settings.h). Each
// starts with the value a fresh program shows before any document is loaded. Index settings are integers, checks are
// bools, everything else is the text it holds, so an empty number or colour
// stays empty.
#include <string>
#include <string_view>

#include "model/form_fields.h"
#include "model/publish_target.h"

namespace mq {

inline constexpr const char* kDefaultFontList = "Arial,Helvetica,Geneva";

struct ProjectProperties {
    std::string author;
    std::string comment;
    std::string title;
    std::string company;
    std::string url;
};

struct ErrorPageSettings {
    std::string ipErrorPage;
    std::string fileErrorPage;
    std::string captchaErrorPage;
};

struct ErrorMessageSettings {
    std::string captchaErrorMessage;
};

// Look of the calendar pop-up, shared by every calendar field of the form.
struct CalendarStyle {
    std::string font;
    std::string fontSize;
    std::string textColor;
    std::string dayBackground;
    std::string headerBackground;
    std::string headerTextColor;
    std::string background;
    std::string borderWidth;
    std::string borderStyle;
    std::string borderColor;
    int dateFormat = 0;  // 0 dd.mm.yyyy, 1 dd-mm-yyyy, 2 mm/dd/yyyy, 3 dd/mm/yyyy, 4 yyyy-mm-dd
};

// The settings that have no control on the main window.
struct ExtraSettings {
    bool copyFields = false;
    bool ipInformation = false;
    std::string exportFileName;
    bool hideEmptyFields = false;
    std::string tax;
    std::string encoding;
    ProjectProperties properties;
    ErrorPageSettings errorPages;
    ErrorMessageSettings errorMessages;
    CalendarStyle calendarStyle;
    std::string standardTemplate;   // the document's own Standard template; empty: "template.htm"
    std::string bootstrapTemplate;  // the document's own Bootstrap template; empty: "template_bootstrap.htm"
};

// The three mail formats, in the order of the fixed list.
inline constexpr const char* kMailFormats[] = {"html", "plain", "xml"};

class Document {
public:
    // Texts of the form
    std::string formTitle = "Kontaktformular";
    std::string introduction =
        "Mit diesem Formular k\xC3\xB6nnen Sie mit uns Kontakt \r\naufnehmen.\r\n\r\n\r\n\r\n\r\n";
    std::string closingText;
    std::string sendButtonText = "Absenden";
    bool resetButton = true;
    std::string resetButtonText = "Zur\xC3\xBC" "cksetzen";
    bool printButton = false;
    std::string printButtonText = "Drucken";

    // Mail
    std::string recipient = "info@example.com";
    std::string recipient1;
    std::string recipient2;
    std::string subject = "Kontaktformular";
    int mailFormat = 0;  // index into kMailFormats
    bool senderCopy = false;
    bool scrambleAddresses = false;
    std::string mailText;

    // HTML page
    std::string pageTitle = "Kontaktformular";
    std::string thanksPage = "https://www.example.com/danke.html";
    std::string tableWidth = "500px";
    int tableAlignment = 0;  // 0 centre, 1 right, 2 left
    std::string target = "_self";
    int formType = 0;  // 0 Standard, 1 Bootstrap

    // Form mailer and spam protection
    std::string formMailer = "https://www.example.com/cgi-bin/formmail.php";
    bool captcha = false;
    std::string captchaLabel = "Spam-Schutz";

    // Publishing the page. Both start off and a project file without them
    // reads them as off, so a stored project exports as it always did; only
    // the default projects turn them on.
    bool accessiblePage = false;  // markup every visitor can use, by keyboard and screen reader too
    bool localLibraries = false;  // the Bootstrap page's libraries in a folder beside it, not from a CDN

    // Standard design
    std::string headerFont = kDefaultFontList;
    std::string headerFontSize = "14";
    std::string formFont = kDefaultFontList;
    std::string formFontSize = "10";
    std::string backgroundPicture;
    std::string backgroundColor;
    std::string headerColor;
    std::string textColor;
    std::string tableColor;
    bool standardButtons = true;
    std::string buttonBackground;
    std::string buttonColor;
    std::string buttonBorderStyle = "solid";
    std::string buttonBorderWidth = "1";
    std::string buttonBorderUnit = "px";
    bool standardFields = true;
    std::string fieldBackground;
    std::string fieldBorderColor;
    std::string fieldBorderStyle = "solid";
    std::string fieldBorderWidth = "1";
    std::string fieldBorderUnit = "px";
    std::string fieldFont = kDefaultFontList;
    std::string fieldFontSize = "12";
    std::string fieldFontUnit = "px";
    std::string fieldTextColor;

    // Bootstrap design
    std::string bootstrapBackgroundColor;
    std::string bootstrapHeaderColor;
    std::string bootstrapTextColor;
    std::string bootstrapHeaderFont = kDefaultFontList;
    std::string bootstrapFormFont = kDefaultFontList;
    std::string bootstrapHeaderFontSize = "14";
    std::string bootstrapFormFontSize = "10";
    std::string bootstrapFieldBackground;
    std::string bootstrapLabelColumns = "2";  // label columns of the 12-column grid
    int bootstrapFieldSize = 0;               // 0 normal, 1 small, 2 large
    bool bootstrapSendButtonColors = false;
    std::string bootstrapSendButtonText;
    std::string bootstrapSendButtonBackground;
    std::string bootstrapSendButtonHoverText;
    std::string bootstrapSendButtonHoverBackground;
    bool bootstrapResetButtonColors = false;
    std::string bootstrapResetButtonText;
    std::string bootstrapResetButtonBackground;
    std::string bootstrapResetButtonHoverText;
    std::string bootstrapResetButtonHoverBackground;
    bool bootstrapPrintButtonColors = false;
    std::string bootstrapPrintButtonText;
    std::string bootstrapPrintButtonBackground;
    std::string bootstrapPrintButtonHoverText;
    std::string bootstrapPrintButtonHoverBackground;

    ExtraSettings extra;

    // Where "publish" puts the page and its form mailer; not set in a new document.
    PublishTarget publishTarget;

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
