/*
 * Issues the raw openat2 system call, or fails with ENOSYS when the system headers at build time
 * do not define its number.
 */
#include "vault/Openat2.h"

#include <cerrno>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

extern "C" int vorrel_openat2(int directory, const char* path, const struct open_how* how,
                              std::size_t size) {
#ifdef SYS_openat2
    return static_cast<int>(::syscall(SYS_openat2, directory, path, how, size));
#else
    (void)directory;
    (void)path;
    (void)how;
    (void)size;
    errno = ENOSYS;
    return -1;
#endif
}
