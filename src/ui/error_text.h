// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <exception>

namespace mq::ui {

// What a failure says to the user: a file error whose step is known in the interface
// language (the system's reason too, for the usual ones), anything else as raised.
QString ErrorText(const std::exception& e);

}  // namespace mq::ui
