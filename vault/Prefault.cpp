#include "vault/Prefault.h"

#include <cstdint>
#include <sys/mman.h>

void prefault(void* from, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    constexpr std::uintptr_t kPage = 4096;
    const auto start = reinterpret_cast<std::uintptr_t>(from);
    const auto first = (start + kPage - 1) & ~(kPage - 1);
    const auto last = (start + bytes) & ~(kPage - 1);
    if (first < last) {
        // A kernel without it refuses with EINVAL; the pages then fault as before.
        // NOLINTNEXTLINE(performance-no-int-to-ptr): page addresses computed from the range's.
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
    }
#else
    (void)from;
    (void)bytes;
#endif
}
