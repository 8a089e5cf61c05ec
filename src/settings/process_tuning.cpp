// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/process_tuning.h"

// <cstdlib> brings in the C library's feature macros; without a library header
// first, __GLIBC__ is not yet defined and the tuning below would silently
// compile to nothing.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace mq {

bool KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    // 32 MiB is the largest mapping threshold the C library accepts; a larger
    // value would be refused.
    const bool mapping = mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024) == 1;
    const bool trimming = mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024) == 1;
    return mapping && trimming;
#else
    return false;
#endif
}

}  // namespace mq
