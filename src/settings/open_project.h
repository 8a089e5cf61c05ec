// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening a project the way the designer does; the command line opens its
// projects through the same function, so both read a file alike.
#include <functional>
#include <string>

#include "model/document.h"

namespace mq {

// Loads the project file into `doc` (see ProjectFile::Read for what a
// failed load leaves behind), answering what the file leaves open from the
// program settings installed: a missing captcha error message becomes the
// interface text (key 154) in the program's language, and an empty
// form-mailer address the first form-mailer link. That link is
// `firstFormMailerLink`'s answer when given (the designer gives the first
// entry of its list, which is what the user sees), else the first stored
// link; a stored list that cannot be read is told through the settings'
// reporter and gives none.
void OpenProject(Document& doc, const std::string& path,
                 const std::function<std::string()>& firstFormMailerLink = {});

}  // namespace mq
