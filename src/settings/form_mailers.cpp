// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/form_mailers.h"

#include <pugixml.hpp>

#include "persistence/xml_helper.h"

namespace mq {

std::string FormMailerLinkStore::GetFileName(const AppFolders& platform) {
    return platform.GetApplicationDataFolder("formmailers.xml");
}

std::vector<std::string> FormMailerLinkStore::LoadFormMailers(const AppFolders& platform) {
    pugi::xml_document doc;
    LoadXmlFile(GetFileName(platform), doc, BlankTexts::kKeep);

    std::vector<std::string> links;
    const pugi::xml_node list = doc.document_element().child("formmailers");
    // Every child element is a link, whatever its name. The raw text is taken:
    // a link is one line, and GetXML's CR LF conversion is meant for texts.
    for (pugi::xml_node e = list.first_child(); e; e = e.next_sibling()) {
        if (e.type() == pugi::node_element) links.emplace_back(ElementText(e));
    }
    return links;
}

void FormMailerLinkStore::SaveFormMailers(const AppFolders& platform, const std::vector<std::string>& links) {
    pugi::xml_document doc;
    pugi::xml_node root = XmlHelper::CreateXMLNode(doc, "xml");
    pugi::xml_node list = XmlHelper::CreateXMLNode(root, "formmailers");
    for (const std::string& link : links) XmlHelper::CreateXMLNode(list, "formmail", link);
    SaveXmlFile(doc, GetFileName(platform));
}

}  // namespace mq
