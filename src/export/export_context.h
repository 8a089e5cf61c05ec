// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one export needs besides the document: where the resource files lie,
// the interface texts of the current language (read once per export), the
// scrambling key and where messages go. Generators read the document's design
// from here at the moment they are called.
#include <optional>
#include <string>

#include "export/page_design.h"
#include "model/document.h"
#include "model/reporter.h"
#include "settings/app_folders.h"
#include "settings/language.h"

namespace mq {

class ExportContext {
public:
    ExportContext(const Document& doc, const AppFolders& platform, LanguageTable texts, std::string language,
                  unsigned char key, Reporter& reporter)
        : doc_(doc), platform_(platform), texts_(std::move(texts)), language_(std::move(language)), key_(key),
          reporter_(reporter) {}

    // Everything from the program's current settings: language, texts, key;
    // `language` chooses another interface language for this export only.
    static ExportContext FromProgramSettings(const Document& doc, const std::optional<std::string>& language = {});

    const Document& Doc() const { return doc_; }
    const AppFolders& Platform() const { return platform_; }
    unsigned char Key() const { return key_; }
    Reporter& GetReporter() const { return reporter_; }
    const std::string& Language() const { return language_; }

    // The interface text under `key` in the current language; "error" for a
    // missing key. Without a language table every lookup says so and gives "".
    std::string Text(const std::string& key) const;

    // A resource file beside the program, with CR LF line ends; raises
    // FileAccessError naming the file when it cannot be read.
    std::string ReadResource(const std::string& name) const { return platform_.OpenTextFileFromAppPath(name); }

    // The design this export is for: the document's, unless the caller chose
    // one for this export only (the command line's --form-type); nullptr for a
    // form type no design has.
    const PageDesign* Design() const;
    const PageDesign* designOverride = nullptr;

    // A form id fixed from outside (the command line's --form-id), so two
    // exports can be compared; otherwise every export draws a new one.
    std::optional<std::string> fixedFormId;

    // The form's name, which the page hands the form mailer: the file name of its
    // project ("kontakt.qvf"), the label of its rule set in config.php. Empty for a
    // project not saved yet.
    std::string formName;

    // The page for every visitor: labelled controls, landmarks, a calendar
    // and captcha that work by keyboard (the document's setting).
    bool Accessible() const { return doc_.accessiblePage; }
    // The two-letter code of the language the page is exported in ("de").
    std::string LanguageCode() const;

    // Set when the page goes to a file with its libraries in a folder beside
    // it: that folder's address relative to the page ("contact_files"). Left
    // empty (clipboard, standard output, the code view), the page loads its
    // libraries from their CDN addresses.
    std::string librariesFolder;

    // No step of the export may make a text larger than this: placeholders
    // that a project repeats in its settings or template could otherwise
    // grow a page without bound.
    size_t maxPageBytes = size_t{64} << 20;

private:
    const Document& doc_;
    const AppFolders& platform_;
    LanguageTable texts_;
    std::string language_;
    unsigned char key_;
    Reporter& reporter_;
};

}  // namespace mq
