#pragma once

#include <cstddef>
#include <optional>

namespace reliability {

// What the process holds on the heap, for telling a loop that keeps memory from one that does
// not, and LeakSanitizer's verdict on the memory lost so far.
class HeapProbe {
public:
    HeapProbe() = delete;

    // The bytes allocated and not yet freed, as AddressSanitizer counts them (exactly, byte for
    // byte). Empty in a build without it: the C library's figures count freed chunks that wait in
    // its caches, too loosely for the purpose.
    static std::optional<std::size_t> exactBytesInUse();

    // Whether LeakSanitizer finds no unreachable allocation now (it prints what it finds). True
    // without a leak checker, in a build without the sanitizers or with leak detection off.
    static bool noLeakFound();
};

} // namespace reliability
