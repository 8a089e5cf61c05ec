// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeping a form mailer just written in step with its form. While the dialog after
// the writing is open, the user may change the form-mailer address (the address the
// uploaded formmail.php will have), on which config.php's shared values 'from' and
// 'address' depend. The config.php the designer wrote a moment ago is its own: it is
// written again. A config.php the user made or edited is never overwritten: the new
// values go to config.new.php, and the user hears which shared values differ.
//
// The designer knows its own config.php by its bytes: it keeps the exact text it
// wrote, and a config.php that is byte for byte that text is still its own.
#include <string>
#include <vector>

#include "export/receiver_config.h"
#include "model/document.h"

namespace mq {

// A form mailer written for a form, and what the designer knows of its configuration.
struct WrittenReceiver {
    // What WriteReceiver noted.
    std::vector<ReceiverNote> notes;
    // config.php exactly as the designer wrote it; empty when config.php was already
    // there, the user's (then config.new.php was written beside it).
    std::string ownConfig;
};

// WriteReceiver, and the text of the config.php it wrote.
WrittenReceiver WriteReceiverForForm(const Document& doc, const std::string& sourceFolder, const std::string& folder,
                                     int key, const std::string& languageShort, const std::string& label);

// Brings the configuration in `folder` in step with `doc` as it stands now. When
// config.php is still byte for byte `written.ownConfig`, it is written again from the
// document (its data folder's name kept) and `ownConfig` becomes the new text. When
// there is no config.php, the form mailer is written as at first. Otherwise config.php
// is left as it is and config.new.php gets this form's values as WriteReceiver merges
// them; a note "txtReceiverSharedDiffers" then lists each shared value config.php holds
// otherwise than this form needs. Raises FileAccessError when a file cannot be read or
// written.
std::vector<ReceiverNote> UpdateReceiverConfig(const Document& doc, const std::string& sourceFolder,
                                               const std::string& folder, int key, const std::string& languageShort,
                                               const std::string& label, WrittenReceiver& written);

// The shared values and lists of a configuration text that differ from what `config`
// needs (SharedValueDifferences, SharedListDifferences), each as a line for the user:
// "'from': 'x' -> 'y'", or "'sender_fields': 'a' -> + 'email'" for what a list lacks.
std::vector<std::string> SharedDifferenceTexts(const std::string& configText, const ReceiverConfig& config);

}  // namespace mq
