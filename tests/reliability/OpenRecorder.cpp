#include "tests/reliability/OpenRecorder.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <fcntl.h>
#include <mutex>
#include <sys/types.h>

extern "C" {
int __real_open(const char* path, int flags, ...);
int __real_open64(const char* path, int flags, ...);
int __real_openat(int directory, const char* path, int flags, ...);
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
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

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

} // namespace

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

} // extern "C"
