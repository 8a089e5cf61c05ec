// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The libraries of the Bootstrap page (Bootstrap's style sheet and fonts,
// jQuery, the jQuery UI date picker) either come from their CDN addresses, as
// the template names them, or lie in a folder beside the page,
// "<page name>_files/", so that the page asks no other host for anything. The
// build lays copies of Debian's packages, with their licences, into the
// application folder's "libraries/"; a page export copies from there what the
// page links.
#include <string>
#include <string_view>
#include <vector>

#include "export/page_design.h"
#include "model/document.h"
#include "settings/app_folders.h"

namespace mq {

struct LibraryChoice {
    // The document's own template: it keeps every library it loads, its author may use them.
    bool ownTemplate = false;
    // Only the date picker of a date field needs jQuery and jQuery UI (a page
    // for every visitor has a calendar of its own).
    bool datePicker = false;
    // The libraries folder's address relative to the page ("contact_files");
    // empty: the links stay on the CDN.
    std::string folder;
};

// The page with the template's CDN links chosen: Bootstrap's scripts, which
// no page uses, always dropped; jQuery and jQuery UI dropped from the
// program's own template when no date field needs them; the rest pointed at
// the libraries folder when the choice names one. A link the template does not
// hold exactly as the program's template writes it is left alone.
std::string ChooseLibraryLinks(const std::string& page, const LibraryChoice& choice);

// "contact_files" for the page file ".../contact.html": the file's name
// without its extension, followed by "_files".
std::string LibrariesFolderName(const std::string& pageFile);

// A folder name as it stands in a relative address: every byte outside
// letters, digits and "-._~" written as "%XX".
std::string FolderAddress(std::string_view folderName);

// Whether a page of this design keeps its libraries beside it: a design that
// loads libraries (Bootstrap), for a document that asks for it; the Standard design loads none.
bool KeepsLibrariesBeside(const Document& doc, const PageDesign& design);

// The address an export to `pageFile` links the libraries at: the folder
// beside the page when it keeps them there, empty (the CDN) otherwise.
std::string LibrariesAddressFor(const Document& doc, const PageDesign& design, const std::string& pageFile);

// The libraries ("bootstrap", "jquery", "jquery-ui") whose files `page` links
// inside the folder at `folderAddress`.
std::vector<std::string> LinkedLibraries(std::string_view page, std::string_view folderAddress);

// The files of one library, relative to its folder, licence included.
const std::vector<std::string>& LibraryFiles(const std::string& library);

// Copies every file of every library the page links into the libraries
// folder beside `pageFile`, from the application folder's "libraries/".
// Every source is read before anything is written, so a missing one (the
// build found no copy of the Debian package) raises FileAccessError naming it and
// writes nothing; so does a page folder that is not there (the page's own
// write then reports it). Returns the number of files written.
size_t WritePageLibraries(const AppFolders& platform, std::string_view page, const std::string& pageFile);

}  // namespace mq
