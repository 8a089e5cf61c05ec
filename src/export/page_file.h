// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a generated page to a file in the document's encoding.
#include <string>
#include <string_view>

#include "model/document.h"
#include "model/reporter.h"

namespace mq {

// How a character that windows-1252 cannot hold is written.
enum class Unencodable {
    HtmlReference,     // "&#8594;", for page text
    JavaScriptEscape,  // "\u2192" (a surrogate pair above U+FFFF), for script text
};

// UTF-8 to windows-1252, the single-byte set pages declared "iso-8859-1" or
// "windows-1252" are written in. A character the set cannot hold is escaped,
// so no text is lost; a byte that is not valid UTF-8 is passed on as it is.
std::string Utf8ToWindows1252(std::string_view utf8, Unencodable escape = Unencodable::HtmlReference);

// The bytes of the page file: for any encoding but exactly "utf-8", German
// special characters become entities and the rest is converted to
// windows-1252; for "utf-8" the page is written as it is. The contents of
// script elements are only converted: an entity inside a script would reach
// the visitor literally (an alert reading "f&uuml;llen"), so there the
// characters stay characters, and those outside the set become JavaScript escapes.
std::string EncodePageForFile(const Document& doc, std::string_view html);

// Writes the page (followed by one LF) atomically. A file that cannot be
// written is told to the user through the reporter and gives false.
bool ExportHTMLFile(const Document& doc, const std::string& fileName, std::string_view html, Reporter& reporter);

}  // namespace mq
