// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The project file (.qvf): one XML document with every form-wide setting and
// the fields in page order.
#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"

namespace mq {

// What a load needs from outside the file. Both are asked only when needed.
struct LoadContext {
    // Text for a missing captcha error message (the interface-language text under key 154).
    std::function<std::string()> captchaErrorMessageDefault;
    // First stored form-mailer address, used when the file leaves the address empty.
    std::function<std::string()> firstFormMailerLink;
};

class ProjectFile {
public:
    // The whole file as text, built in memory.
    static std::string WriteToString(const Document& doc);
    // Builds the file in memory, then replaces `fileName` atomically: a failed
    // save raises FileAccessError and leaves any previous file as it was.
    static void Write(const Document& doc, const std::string& fileName);

    // Replaces the document's settings and fields with the file's. A file that
    // cannot be read or parsed, or that is not a Mailquill project ("Wrong
    // File"), raises before anything changes. A value that does not convert
    // raises ConversionError where it stands: settings applied before it keep
    // their new values, the fields read so far stay in the list.
    static void Read(Document& doc, const std::string& fileName, const LoadContext& context = {});
    static void ReadFromString(Document& doc, std::string_view xml, const LoadContext& context = {},
                               const std::string& sourceName = "project");

    // A new field from a field element ("forms" or a template's "feld"), class
    // chosen by its "typ". An unknown or missing "typ" raises an error naming
    // it rather than dropping the field silently.
    static std::unique_ptr<FormField> FieldFromElement(pugi::xml_node element);
    // Appends the field's children (base properties, "typ", the kind's
    // properties, a checkbox list's boxes) to `element`.
    static void FieldToElement(const FormField& field, pugi::xml_node element);

    // Element names of the settings, in the order they are written and in the order they are applied.
    static std::vector<std::string> SettingNamesInWriteOrder();
    static std::vector<std::string> SettingNamesInReadOrder();
};

}  // namespace mq
