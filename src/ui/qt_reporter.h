// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The designer's way for core code to tell the user something: a plain
// message box over the active window, through the UI services.
#include "model/reporter.h"

namespace mq::ui {

class QtReporter : public mq::Reporter {
public:
    void ShowMessage(const std::string& text) override;
};

}  // namespace mq::ui
