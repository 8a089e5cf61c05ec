// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The per-user list of form-mailer addresses, "formmailers.xml" in the data
// folder. Each link is kept exactly as the user entered it: equal links and
// the empty text are allowed, nothing is trimmed or checked.
#include <string>
#include <vector>

#include "settings/platform.h"

namespace mq {

class TFormMailerManager {
public:
    // All links in file order, read anew. A missing or unreadable file raises
    // EInOutError, one that is not well-formed XML EXMLReadError; callers
    // report it. An element without text is an empty link; a root without
    // "formmailers" gives no links.
    static std::vector<std::string> LoadFormMailers(const TQVPlatform& platform);
    // Replaces the whole file atomically; a failure raises EInOutError and
    // leaves the previous file as it was.
    static void SaveFormMailers(const TQVPlatform& platform, const std::vector<std::string>& links);
    static std::string GetFileName(const TQVPlatform& platform);
};

}  // namespace mq
