// Every freed heap block is wiped, whatever its size and however it was allocated and freed:
// small blocks (glibc's per-thread caches included), blocks on the heap large enough that their
// pages are handed back rather than zeroed, blocks with a mapping of their own, and the old block
// of a realloc that moved. Each holds a marker, at its start, middle and end, until it is freed;
// afterwards a scan of the process's memory finds none.

#include "process/FreedMemoryWipe.h"
#include "tests/reliability/MemoryScan.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <string>

namespace reliability {
namespace {

constexpr auto marker = masked("freed-block-marker:Vq72-Lx90-Tz35");

// Keeps the compiler from dropping an allocation whose contents nothing reads.
void escape(void* block) {
    asm volatile("" : : "g"(block) : "memory");
}

// The marker, unmasked, at the start, the middle and the end of the block (of at least twice its
// size).
void mark(void* block, std::size_t size) {
    auto* bytes = static_cast<std::uint8_t*>(block);
    for (const std::size_t at : {std::size_t{0}, size / 2, size - marker.size()}) {
        for (std::size_t i = 0; i < marker.size(); ++i) {
            bytes[at + i] = marker[i] ^ MaskedSecret::mask;
        }
    }
    escape(block);
}

enum class Release { Free, Delete, Realloc };

void allocateMarkAndRelease(std::size_t size, Release release) {
    switch (release) {
    case Release::Free: {
        void* block = std::malloc(size);
        ASSERT_NE(block, nullptr);
        mark(block, size);
        std::free(block);
        break;
    }
    case Release::Delete: {
        auto* block = new std::uint8_t[size];
        mark(block, size);
        delete[] block;
        break;
    }
    case Release::Realloc: {
        void* block = std::malloc(size);
        ASSERT_NE(block, nullptr);
        mark(block, size);
        // Grown to several times its size: moved, so the old block is freed inside realloc.
        void* moved = std::realloc(block, size * 4 + 4096);
        ASSERT_NE(moved, nullptr);
        escape(moved);
        explicit_bzero(moved, size);
        std::free(moved);
        // The copy passed through vector registers, which keep its last bytes until something
        // else uses them, and a save of the registers (the first call of a lazily bound function
        // of a library, a signal) puts them on the stack: no freed block, and not what this test
        // is about. The same copy of zeros clears the same registers.
        void* zeros = std::calloc(1, size);
        ASSERT_NE(zeros, nullptr);
        void* copied = std::realloc(zeros, size * 4 + 4096);
        ASSERT_NE(copied, nullptr);
        escape(copied);
        std::free(copied);
        break;
    }
    }
}

TEST(FreedBlockScan, NoFreedBlockKeepsWhatItHeld) {
    ASSERT_TRUE(FreedMemoryWipe::isActive());
    const MaskedSecret secret("marker", {marker.begin(), marker.end()});
    // A large block freed first raises glibc's threshold for blocks of their own mapping, so that
    // the next large ones (up to 32 MB) come from the heap.
    allocateMarkAndRelease(std::size_t{24} << 20, Release::Free);
    const std::size_t sizes[] = {
        80, 600, 5000, std::size_t{300} << 10, std::size_t{6} << 20, std::size_t{48} << 20};
    const char* const names[] = {"free", "delete[]", "realloc"};
    for (const std::size_t size : sizes) {
        for (const Release release : {Release::Free, Release::Delete, Release::Realloc}) {
            allocateMarkAndRelease(size, release);
            // At once, before a later block reuses the memory.
            const MemoryScanResult scan = scanWritableMemory({secret});
            EXPECT_GT(scan.bytesScanned, std::size_t{1} << 20) << "the scan read nothing";
            for (const MemoryFinding& finding : scan.findings) {
                ADD_FAILURE() << size << " bytes, " << names[static_cast<int>(release)]
                              << ": the marker is at 0x" << std::hex << finding.address << " in "
                              << finding.mapping;
            }
        }
    }

    // The scan finds a marker that is still there: a scan that misses it proves nothing.
    void* live = std::malloc(4096);
    ASSERT_NE(live, nullptr);
    mark(live, 4096);
    EXPECT_FALSE(scanWritableMemory({secret}).findings.empty()) << "the scan misses a live block";
    explicit_bzero(live, 4096);
    std::free(live);
}

} // namespace
} // namespace reliability
