/*
 * Turns off core files and, where the build allows it, dumpability for the calling process.
 */
#include "app/ProcessHardening.h"

#include <sys/prctl.h>
#include <sys/resource.h>

bool ProcessHardening::makesUndumpable() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

bool ProcessHardening::apply() {
    const rlimit noCore{0, 0};
    bool applied = ::setrlimit(RLIMIT_CORE, &noCore) == 0;
    if (makesUndumpable()) {
        // The call stands before `applied` so that it runs even when setrlimit failed.
        applied = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0 && applied;
    }
    return applied;
}
