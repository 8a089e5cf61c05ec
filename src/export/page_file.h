#pragma once
// Writing a generated page to a file in the document's encoding.
#include <string>
#include <string_view>

#include "model/document.h"
#include "model/reporter.h"

namespace mq {

// UTF-8 to windows-1252, the single-byte set pages declared "iso-8859-1" or
// "windows-1252" are written in. A character the set cannot hold becomes a
// decimal character reference ("&#8364;" style), so no text is lost; a byte
// that is not valid UTF-8 is passed on as it is.
std::string Utf8ToWindows1252(std::string_view utf8);

// The bytes of the page file: for any encoding but exactly "utf-8", German
// special characters become entities and the rest is converted to
// windows-1252; for "utf-8" the page is written as it is.
std::string EncodePageForFile(const Document& doc, std::string_view html);

// Writes the page (followed by one LF) atomically. A file that cannot be
// written is told to the user through the reporter and gives false.
bool ExportHTMLFile(const Document& doc, const std::string& fileName, std::string_view html, Reporter& reporter);

}  // namespace mq
