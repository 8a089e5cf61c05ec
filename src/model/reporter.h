// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Core code never talks to the screen. Where it must tell the user something
// (a missing settings file, a file that could not be written) it goes through
// this interface: the designer shows a message box, the command line prints to
// standard error, and tests record what was said.
#include <string>
#include <vector>

namespace mq {

class Reporter {
public:
    virtual ~Reporter() = default;
    virtual void ShowMessage(const std::string& text) = 0;
};

// Says nothing; for callers that have no user to tell.
class SilentReporter : public Reporter {
public:
    void ShowMessage(const std::string&) override {}
};

// Keeps every message; tests read them back.
class RecordingReporter : public Reporter {
public:
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

}  // namespace mq
