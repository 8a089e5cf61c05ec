// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <exception>

namespace mq::ui {

// What a failure says to the user: a file error whose step is known in the interface
// language (the system's reason too, for the usual ones), anything else as raised.
QString ErrorText(const std::exception& e);

// Why the project file `fileName` could not be opened, for a person: which file and
// what is wrong with it in the interface language (for a file that is no XML, the
// line and column where it breaks). The class and message go to the details.
QString OpenErrorText(const QString& fileName, const std::exception& e);
// The technical details of a failure: "Exception Class: " + class + CR LF + "Message:" + message.
QString TechnicalDetails(const std::exception& e);

}  // namespace mq::ui
