// SPDX-License-Identifier: GPL-3.0-or-later
// The command line asks a person only at a terminal: with standard input from a
// file or a pipe nobody is asked, no secret is read and no question is answered
// yes (a new server is then refused, not taken).
#include <gtest/gtest.h>

#include "platform/terminal.h"
#include "test_system.h"

namespace terminal_test {

TEST(Terminal, WithoutATerminalNobodyIsAskedAndNothingIsAnsweredYes) {
    const mqtest::StandardInputFromNothing nothing;
    EXPECT_FALSE(mq::platform::CanAsk());
    EXPECT_EQ(mq::platform::ReadSecret("Password: "), std::nullopt);
    EXPECT_FALSE(mq::platform::AskYes("Accept this server? [y/N] "));
}

}  // namespace terminal_test
