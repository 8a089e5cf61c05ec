// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three settings dialogs: the extended form settings (mail options, page
// encoding, error pages and the document's own page templates), the project
// properties and the program settings (interface language).
//
// Each dialog only shows values and hands them back; the command that opens
// it decides when the document or the program settings are written, so a
// Cancel never changes anything.
#include <QDialog>
#include <QString>

#include <utility>
#include <vector>

#include "model/document.h"
#include "model/text_keys.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;

namespace mq::ui {

class ExtendedSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExtendedSettingsDialog(QWidget* parent = nullptr);

    // Shows the document's values. The encoding list selects the item equal to
    // the document's encoding and otherwise keeps its selection (the first
    // item at the first use). An empty document template is shown as the
    // template file's text; a template file that cannot be read raises before
    // any control is changed.
    void LoadFromDocument(const mq::Document& document);
    // Copies every value into `settings` (OK): a copy of the document's, which a step then takes in.
    void SaveTo(mq::ExtraSettings& settings) const;

    // "Standard wiederherstellen": asks, then replaces that editor's text with
    // the template file. A file that cannot be read is reported and the editor
    // keeps its text. `bootstrap` picks the Bootstrap page.
    void RestoreTemplate(bool bootstrap);

    static constexpr const char* kStandardTemplateFile = "template.htm";
    static constexpr const char* kBootstrapTemplateFile = "template_bootstrap.htm";

private:
    QWidget* CreateSettingsPage();
    QWidget* CreateTemplatePage(const char* pageName, TextKey key, const char* editorName, const char* restoreName,
                                bool bootstrap);

    QTabWidget* pages_ = nullptr;
    QComboBox* encodingList_ = nullptr;
    QCheckBox* hideEmptyFieldsBox_ = nullptr;
    QCheckBox* ipInformationBox_ = nullptr;
    QCheckBox* copyFieldsBox_ = nullptr;
    QLineEdit* ipErrorPageEdit_ = nullptr;
    QLineEdit* fileErrorPageEdit_ = nullptr;
    QLineEdit* captchaErrorPageEdit_ = nullptr;
    QPlainTextEdit* standardTemplateEdit_ = nullptr;
    QPlainTextEdit* bootstrapTemplateEdit_ = nullptr;
};

// The five descriptive project properties; made for one use.
class ProjectSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // Translates its captions and shows the given properties.
    explicit ProjectSettingsDialog(const mq::ProjectProperties& settings, QWidget* parent = nullptr);
    // Writes the five edits back (OK).
    void SaveToObject(mq::ProjectProperties& settings) const;

private:
    QLineEdit* titleEdit_ = nullptr;
    QLineEdit* authorEdit_ = nullptr;
    QLineEdit* companyEdit_ = nullptr;
    QLineEdit* urlEdit_ = nullptr;
    QPlainTextEdit* commentEdit_ = nullptr;
};

// The interface language (and a hidden recently-used count that stays 5).
class ProgramSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProgramSettingsDialog(QWidget* parent = nullptr);

    // Before each showing: translates the dialog, offers the program's
    // languages and selects the current one, and shows the other settings as they are.
    void PrepareShow();
    // The selected language; empty when none is selected.
    QString SelectedLanguage() const;
    int NumLastUsed() const;
    // OK: stores the language (unless none is selected) and each setting the user
    // changed, then translates every open window and Qt's own texts again.
    void Apply();
    // OK is refused, with a message, while a number lies outside its range.
    void done(int result) override;

private:
    QComboBox* cmbLanguage_ = nullptr;
    QSpinBox* recentFilesEdit_ = nullptr;
    QSpinBox* keyEdit_ = nullptr;
    QSpinBox* maxPageMbEdit_ = nullptr;
    QLabel* keyWarning_ = nullptr;
    // The numbers with their captions, and the ranges shown beside them, in order.
    std::vector<std::pair<QSpinBox*, QLabel*>> numbers_;
    std::vector<QLabel*> ranges_;
    // The values shown, to store only what changed.
    int shownNumLastUsed_ = 0;
    int shownKey_ = 0;
    int shownMaxPageMB_ = 0;
};

}  // namespace mq::ui
