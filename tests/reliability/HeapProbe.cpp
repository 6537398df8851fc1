#include "tests/reliability/HeapProbe.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" {
std::size_t __sanitizer_get_current_allocated_bytes();
int __lsan_do_recoverable_leak_check();
const char* __lsan_default_suppressions(); // LeakSanitizer calls it, defined below

// fontconfig keeps parts of its configuration where LeakSanitizer cannot follow the pointers
// (they show as a few hundred bytes "leaked" once the first font was matched, however many
// sessions run). Not ours to fix; everything else is checked.
const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
}
#endif

namespace reliability {

std::optional<std::size_t> HeapProbe::exactBytesInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return std::nullopt;
#endif
}

bool HeapProbe::noLeakFound() {
#if defined(__SANITIZE_ADDRESS__)
    return __lsan_do_recoverable_leak_check() == 0;
#else
    return true;
#endif
}

} // namespace reliability
