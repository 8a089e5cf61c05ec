// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The per-user list of form-mailer addresses, "formmailers.xml" in the data
// folder. Each link is kept exactly as the user entered it: equal links and
// the empty text are allowed, nothing is trimmed or checked.
#include <string>
#include <vector>

#include "settings/app_folders.h"

namespace mq {

class FormMailerLinkStore {
public:
    // All links in file order, read anew. A missing or unreadable file raises
    // FileAccessError, one that is not well-formed XML XmlReadError; callers
    // report it. An element without text is an empty link; a root without
    // "formmailers" gives no links.
    static std::vector<std::string> LoadFormMailers(const AppFolders& platform);
    // Replaces the whole file atomically; a failure raises FileAccessError and
    // leaves the previous file as it was.
    static void SaveFormMailers(const AppFolders& platform, const std::vector<std::string>& links);
    static std::string GetFileName(const AppFolders& platform);
};

}  // namespace mq
