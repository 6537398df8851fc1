#pragma once

#include <cstddef>

struct open_how;

// openat2(2), which glibc 2.36 does not wrap. A function of its own, so that a test binary can
// see these opens too (ld --wrap=vorrel_openat2), as it sees open and openat.
extern "C" int vorrel_openat2(int directory, const char* path, const struct open_how* how,
                              std::size_t size);
