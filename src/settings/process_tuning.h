// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace mq {

// Pages of several megabytes are built in a few dozen steps, each of which
// frees the previous text and takes a new one. By default the C library hands
// such large blocks back to the system at once, so every step has to fault
// the memory in afresh, which costs more than the copying itself. Called once
// at program start, this keeps freed memory for reuse instead. Returns whether
// the C library took the settings (false where there is no such tuning).
bool KeepFreedMemoryForReuse();

}  // namespace mq
