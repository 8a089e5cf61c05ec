// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX branch of the command line (see command_line.h): nothing to convert.
#include "platform/command_line.h"

namespace mq::platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv) { return {argv, argv + argc}; }

void UseBinaryStandardStreams() {}

}  // namespace mq::platform
