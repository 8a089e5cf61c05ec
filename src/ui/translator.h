// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows are translated by their controls' language keys. A control's key
// (0: not translated) is the Qt property "tag"; the translator walks a window's
// children in creation order and replaces each tagged text with the text of
// its key in the current language.
#include <QList>
#include <QString>

#include <initializer_list>

#include <string>

#include "model/text_keys.h"
#include "settings/language.h"

class QApplication;
class QLocale;
class QLabel;
class QLineEdit;
class QObject;
class QTreeWidget;
class QWidget;

namespace mq::ui {

inline constexpr const char* kTagProperty = "tag";

void SetTag(QObject* object, TextKey key);
// The key's number, 0 for a control without one.
int Tag(const QObject* object);

// The per-column keys of a list view; its own tag must be non-zero for them to count.
void SetColumnTags(QTreeWidget* view, const QList<TextKey>& keys);

// A label that belongs to an edit: translating the edit sets the label's text
// from the label's key, whatever that key is (0 reads as key "0").
void AttachLabel(QLineEdit* edit, QLabel* label);

// The name a screen reader gives a control that no label names (a list filling its
// tab, an edit beside a check box): the texts of `keys`, each without its accelerator
// and closing colon, joined by a blank. The translator sets it in the current language;
// it also names the steps that change the control's setting.
void NameControl(QWidget* control, std::initializer_list<TextKey> keys);
// The keys of a control's name, empty for a control named by its label.
QList<int> NameKeys(const QWidget* control);
// A caption as a name: without accelerator marks, blanks around it and a closing colon.
QString CaptionAsName(const QString& caption);

// The language table read once, with the current language.
class Translator {
public:
    Translator(LanguageTable table, std::string language) : table_(std::move(table)), language_(std::move(language)) {}
    // The program's table and language, as set in the program settings.
    static Translator Current();

    QString Text(TextKey key, const std::string& missing = "error") const;
    // The text of a control's tag.
    QString Text(int tag, const std::string& missing = "error") const;
    QString Text(const std::string& key, const std::string& missing = "error") const;

    // Translates a window or frame and everything in it.
    void Translate(QWidget* window) const;

private:
    void TranslateObject(QObject* object) const;
    void TranslateChildren(QObject* parent) const;
    // Gives every input of the window the name a screen reader reads: its label's text,
    // or the texts of its name keys.
    void NameInputs(QWidget* window) const;

    LanguageTable table_;
    std::string language_;
};

// The text under a named key in the current language ("error" when missing);
// without a language table the user is told so and gets "".
QString LanguageText(const std::string& key);
QString LanguageText(TextKey key);

// Translates one window, or every top-level window of the program.
void SetLanguage(QWidget* window);
void SetLanguage();

// Qt's own texts (standard buttons, dialogs) in the current language.
void SetToolkitLanguage(QApplication& app);

// Dates and numbers as the interface language writes them (not as the system's locale).
QLocale InterfaceLocale();

// Removes accelerator marks ("&Datei" -> "Datei", "&&" -> "&") for places that show them literally.
QString StripAccelerators(const QString& text);

}  // namespace mq::ui
