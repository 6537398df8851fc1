#include "process/ProcessHardening.h"

#include "process/FreedMemoryWipe.h"

#include <sys/prctl.h>
#include <sys/resource.h>

bool ProcessHardening::apply() {
    const rlimit noCore{0, 0};
    const bool noCoreFile = ::setrlimit(RLIMIT_CORE, &noCore) == 0;
    const bool undumpable = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    // Links the wiping of freed blocks into every program that hardens itself.
    static_cast<void>(FreedMemoryWipe::isActive());
    return noCoreFile && undumpable;
}
