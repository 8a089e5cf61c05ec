// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file reading and crash-safe writing, shared by every file the program writes.
#include <string>
#include <string_view>

namespace mq {

class Reporter;

// Reads the whole file as bytes; raises FileAccessError naming the file when it
// cannot be opened or read.
std::string ReadWholeFile(const std::string& path);

// Writes the bytes to a temporary file in the target's folder (an unnamed one
// where the file system has them), flushes it to disk and puts it in place of the
// target in one step (platform/files.h). A failure at any point raises
// FileAccessError naming the target, removes the temporary file and leaves any
// previous file untouched: a save never truncates or loses what was there. A
// file without any write bit (on Windows: with the read-only attribute) is
// read-only on purpose and is refused.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// Writes the text followed by one LF, replacing the file atomically so a failed write
// never truncates what was there. A file that cannot be written is told to the user
// through the reporter (the error's message) and gives false; the caller needs no
// handler of its own but can still tell a failed export from a good one. Any other
// failure propagates.
bool SaveTextFile(const std::string& fileName, std::string_view text, Reporter& reporter);

}  // namespace mq
