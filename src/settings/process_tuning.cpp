#include "settings/process_tuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace mq {

void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    // 32 MiB is the largest mapping threshold the C library accepts; a larger
    // value would be ignored without a word.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
#endif
}

}  // namespace mq
