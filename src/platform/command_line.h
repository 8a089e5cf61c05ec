// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A command-line program's arguments and standard streams, the same on every
// system: command_line_posix.cpp and command_line_windows.cpp.
#include <string>
#include <vector>

namespace mq::platform {

// The program's arguments, its own name first, in UTF-8. POSIX systems hand them
// over as they are; Windows hands main() the system's code page, so there they
// are taken from the wide-character command line.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Standard output and standard error pass bytes through unchanged: on Windows
// they would otherwise turn every LF into CR LF, and a page written to standard
// output would differ from the same page written to a file.
void UseBinaryStandardStreams();

}  // namespace mq::platform
