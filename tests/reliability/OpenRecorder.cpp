/*
 * Keeps a list of the files this process opens while an OpenRecorder lives. Calls of the wrapped
 * functions arrive at the __wrap_ functions, which make the real call through the __real_ ones and
 * pass path, flags and result to record(). That appends to one process-wide list and returns the
 * descriptor unchanged. errno stays as the real call left it, so callers can still tell why an
 * open failed.
 */
#include "tests/reliability/OpenRecorder.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <fcntl.h>
#include <linux/openat2.h>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <unistd.h>

extern "C" {
int __real_open(const char* path, int flags, ...);
int __real_open64(const char* path, int flags, ...);
int __real_openat(int directory, const char* path, int flags, ...);
int __real_vorrel_openat2(int directory, const char* path, const struct open_how* how,
                          std::size_t size);
// The wrappers the linker puts in their place (--wrap), defined below.
int __wrap_open(const char* path, int flags, ...);
int __wrap_open64(const char* path, int flags, ...);
int __wrap_openat(int directory, const char* path, int flags, ...);
int __wrap_vorrel_openat2(int directory, const char* path, const struct open_how* how,
                          std::size_t size);
}

namespace reliability {

namespace {

std::atomic<bool> recording{false};
std::mutex recordLock;

std::vector<OpenRecorder::Open>& recorded() {
    static std::vector<OpenRecorder::Open> opens;
    return opens;
}

// The mode argument exists only when the flags create a file.
bool takesMode(int flags) {
    // O_TMPFILE includes the O_DIRECTORY bit, so the whole mask is compared; testing for any
    // common bit would read a mode that a plain directory open never passed.
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

// Runs after the real call, so failed opens are listed too, with -1 as the granted flags. For the
// others F_GETFL asks the kernel which flags the descriptor really has, which may differ from
// those requested.
int record(const char* path, int flags, int descriptor) {
    if (recording.load()) {
        const int saved = errno;
        const int granted = descriptor >= 0 ? ::fcntl(descriptor, F_GETFL) : -1;
        const std::lock_guard lock(recordLock);
        recorded().push_back({path != nullptr ? path : "", flags, granted});
        errno = saved;
    }
    return descriptor;
}

// The path of a file opened relative to a directory handle: the directory's path, then `path`.
std::string pathBelow(int directory, const char* path) {
    if (path == nullptr) {
        return {};
    }
    std::string folder(4096, '\0');
    const std::string link = "/proc/self/fd/" + std::to_string(directory);
    const ssize_t length = ::readlink(link.c_str(), folder.data(), folder.size());
    // An absolute path ignores the directory handle, and a handle without a link, such as
    // AT_FDCWD, gives no folder: both return the path as given. Otherwise a handle on /a/b with
    // "c" gives "/a/b/c".
    if (length <= 0 || path[0] == '/') {
        return path;
    }
    // readlink adds no terminating zero, so its returned length cuts the buffer.
    folder.resize(static_cast<std::size_t>(length));
    return folder + "/" + path;
}

} // namespace

// The list is shared, so only one recorder may live at a time: a second would empty the first
// one's list, and the end of either stops the recording.
OpenRecorder::OpenRecorder() {
    const std::lock_guard lock(recordLock);
    recorded().clear();
    recording = true;
}

OpenRecorder::~OpenRecorder() {
    recording = false;
}

std::vector<OpenRecorder::Open> OpenRecorder::opens() const {
    const std::lock_guard lock(recordLock);
    return recorded();
}

} // namespace reliability

extern "C" {

int __wrap_open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (reliability::takesMode(flags)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    return reliability::record(path, flags, __real_open(path, flags, mode));
}

int __wrap_open64(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (reliability::takesMode(flags)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    return reliability::record(path, flags, __real_open64(path, flags, mode));
}

int __wrap_openat(int directory, const char* path, int flags, ...) {
    mode_t mode = 0;
    if (reliability::takesMode(flags)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    return reliability::record(path, flags, __real_openat(directory, path, flags, mode));
}

// The vault library's openat2 (a system call without a C library wrapper) goes through a function
// of its own, wrapped here like the others.
int __wrap_vorrel_openat2(int directory, const char* path, const struct open_how* how,
                          std::size_t size) {
    const int descriptor = __real_vorrel_openat2(directory, path, how, size);
    if (!reliability::recording.load()) {
        return descriptor;
    }
    // Looking up the folder may change errno, so it is put back before record() saves it in turn.
    const int saved = errno;
    const std::string full = reliability::pathBelow(directory, path);
    const int flags = how != nullptr ? static_cast<int>(how->flags) : 0;
    errno = saved;
    return reliability::record(full.c_str(), flags, descriptor);
}

} // extern "C"
