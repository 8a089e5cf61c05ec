// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/form_mailers.h"

#include <pugixml.hpp>

#include "persistence/xml_helper.h"

namespace mq {

std::string TFormMailerManager::GetFileName(const TQVPlatform& platform) {
    return platform.GetApplicationDataFolder("formmailers.xml");
}

std::vector<std::string> TFormMailerManager::LoadFormMailers(const TQVPlatform& platform) {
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

void TFormMailerManager::SaveFormMailers(const TQVPlatform& platform, const std::vector<std::string>& links) {
    pugi::xml_document doc;
    pugi::xml_node root = TXMLHelper::CreateXMLNode(doc, "xml");
    pugi::xml_node list = TXMLHelper::CreateXMLNode(root, "formmailers");
    for (const std::string& link : links) TXMLHelper::CreateXMLNode(list, "formmail", link);
    SaveXmlFile(doc, GetFileName(platform));
}

}  // namespace mq
