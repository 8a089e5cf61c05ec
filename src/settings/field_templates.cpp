// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/field_templates.h"

#include <pugixml.hpp>

#include "model/errors.h"
#include "persistence/project_file.h"
#include "persistence/xml_helper.h"

namespace mq {

namespace {

// The templates live in the per-user data folder, so GetFileName resolves this name there rather
// than beside the program.
constexpr const char* kFileName = "vorlagen.xml";
constexpr const char* kTemplateElement = "feld";

// The template at `index`: the root's index-th child element.
pugi::xml_node TemplateAt(const pugi::xml_document& doc, int index, const std::string& fileName) {
    // Only element children are counted, so text or comment nodes between templates do not shift
    // positions. For example, with root children [element A, text, element B], index 1 gives B. A
    // negative index never matches and so raises the error.
    int i = 0;
    for (pugi::xml_node c = doc.document_element().first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        if (i++ == index) return c;
    }
    throw Exception("There is no field template at position " + std::to_string(index) + " in \"" + fileName + "\"");
}

}  // namespace

std::string FieldTemplateStore::GetFileName(const AppFolders& platform) {
    return platform.GetApplicationDataFolder(kFileName);
}

std::vector<std::string> FieldTemplateStore::Load(const AppFolders& platform) {
    pugi::xml_document doc;
    LoadXmlFile(GetFileName(platform), doc);
    std::vector<std::string> names;
    for (pugi::xml_node c = doc.document_element().first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) names.push_back(XmlHelper::GetXML("name", c));
    return names;
}

std::unique_ptr<FormField> FieldTemplateStore::GetField(const AppFolders& platform, int index) {
    const std::string fileName = GetFileName(platform);
    pugi::xml_document doc;
    // The file is read again on every call, so the index refers to the file as it is now, not as
    // the last Load returned it.
    LoadXmlFile(fileName, doc);
    return ProjectFile::FieldFromElement(TemplateAt(doc, index, fileName));
}

void FieldTemplateStore::AddField(const AppFolders& platform, const FormField& field) {
    const std::string fileName = GetFileName(platform);
    pugi::xml_document doc;
    LoadXmlFile(fileName, doc);
    // The new "feld" element is appended after every existing child of the root, and the whole
    // document is then saved back.
    ProjectFile::FieldToElement(field, XmlHelper::CreateXMLNode(doc.document_element(), kTemplateElement));
    SaveXmlFile(doc, fileName);
}

void FieldTemplateStore::DeleteField(const AppFolders& platform, int index) {
    const std::string fileName = GetFileName(platform);
    pugi::xml_document doc;
    LoadXmlFile(fileName, doc);
    // TemplateAt throws before anything is saved, so a position outside the list leaves the file
    // unchanged.
    doc.document_element().remove_child(TemplateAt(doc, index, fileName));
    SaveXmlFile(doc, fileName);
}

}  // namespace mq
