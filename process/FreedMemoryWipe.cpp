#include "process/FreedMemoryWipe.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define VORREL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORREL_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(VORREL_NO_FREED_MEMORY_WIPE)

bool FreedMemoryWipe::isActive() {
    return false;
}

#elif defined(VORREL_ADDRESS_SANITIZER)

#include <sanitizer/asan_interface.h>

// Read by the sanitizer at start-up, before ASAN_OPTIONS (which may add to it): every freed block
// filled with zeros but for the first 8 bytes, where the sanitizer keeps its own bookkeeping. The
// limit is an int (its largest value: a negative one turns the fill off).
extern "C" const char* __asan_default_options() {
    return "max_free_fill_size=2147483647:free_fill_byte=0";
}

bool FreedMemoryWipe::isActive() {
    return true;
}

#else

// glibc's own allocator, under the names it exports for code that wraps it.
// NOLINTBEGIN(bugprone-reserved-identifier): glibc's names, not ours.
extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void __libc_free(void* block) noexcept;
void* __libc_realloc(void* block, std::size_t size) noexcept;
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {

// glibc gives a large block a mapping of its own and marks it so in the size word before the block
// (IS_MMAPPED, 0x2); freeing or moving such a block unmaps or remaps its pages, so none of its
// bytes stays in the process to be wiped. Wiping them anyway would double what freeing a large
// buffer (a whole index, a parser's tape) costs.
bool hasOwnMapping(const void* block) noexcept {
    std::size_t sizeWord = 0;
    std::memcpy(&sizeWord, static_cast<const char*>(block) - sizeof sizeWord, sizeof sizeWord);
    return (sizeWord & 0x2) != 0;
}

// glibc starts with a threshold of 128 KiB for a mapping of one's own, and raises it to the size of
// every mapped block freed, up to 32 MiB. After the first large buffer is freed (a growing array,
// an index text, a parser's tape), the next ones are then cut from the heap instead: freeing them
// means wiping them, and their pages stay with the process as holes that later blocks seldom fit
// (after loading 100,000 items and painting their outline, 6 MiB of freed heap were still
// resident). Setting the threshold fixes it at its starting value: every large block keeps a
// mapping of its own, grown by remapping and handed back whole when freed.
constexpr int ownMappingFrom = 128 << 10;
[[maybe_unused]] const bool thresholdFixed = ::mallopt(M_MMAP_THRESHOLD, ownMappingFrom) == 1;

// From this size on, the whole pages inside a block are handed back to the kernel instead of
// being overwritten: a private anonymous page that was dropped (MADV_DONTNEED) reads as zeros
// afterwards, and a page never touched (the unused capacity of a large buffer) is not made to
// exist just to be zeroed. The size of a block that would have had a mapping of its own: a
// freed block of a free stretch of the heap, reused for a parser's buffers that are mostly left
// unwritten, cost more to zero whole (every page made to exist) than the parse itself.
constexpr std::size_t dropPagesFrom = ownMappingFrom;

void wipe(void* block, std::size_t size) noexcept {
    if (size >= dropPagesFrom) {
        static const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        const auto begin = reinterpret_cast<std::uintptr_t>(block);
        const std::uintptr_t end = begin + size;
        const std::uintptr_t firstPage = (begin + pageSize - 1) & ~(pageSize - 1);
        const std::uintptr_t lastPage = end & ~(pageSize - 1);
        // NOLINTNEXTLINE(performance-no-int-to-ptr): page addresses computed from the block's.
        if (firstPage < lastPage && ::madvise(reinterpret_cast<void*>(firstPage),
                                              lastPage - firstPage, MADV_DONTNEED) == 0) {
            explicit_bzero(block, firstPage - begin);
            // NOLINTNEXTLINE(performance-no-int-to-ptr): as above.
            explicit_bzero(reinterpret_cast<void*>(lastPage), end - lastPage);
            return;
        }
    }
    explicit_bzero(block, size);
}

void wipeAndRelease(void* block) noexcept {
    if (block == nullptr) {
        return;
    }
    if (!hasOwnMapping(block)) {
        wipe(block, malloc_usable_size(block));
    }
    __libc_free(block);
}

// A block kept where it is when it is asked to shrink by less than half: a smaller copy would
// cost more than the slack saves.
bool fitsInPlace(std::size_t size, std::size_t usable) {
    return size <= usable && size >= usable / 2;
}

} // namespace

bool FreedMemoryWipe::isActive() {
    return true;
}

extern "C" {

void free(void* block) noexcept {
    wipeAndRelease(block);
}

// glibc's realloc would free the old block (or the tail of a shrunk one) without wiping it: the
// copy is made here instead.
void* realloc(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return __libc_malloc(size);
    }
    if (size == 0) {
        wipeAndRelease(block);
        return nullptr;
    }
    if (hasOwnMapping(block)) {
        return __libc_realloc(block, size);
    }
    const std::size_t usable = malloc_usable_size(block);
    if (fitsInPlace(size, usable)) {
        return block;
    }
    void* moved = __libc_malloc(size);
    if (moved == nullptr) {
        return nullptr;
    }
    std::memcpy(moved, block, std::min(size, usable));
    wipeAndRelease(block);
    return moved;
}

void* reallocarray(void* block, std::size_t count, std::size_t size) noexcept {
    std::size_t total = 0;
    if (__builtin_mul_overflow(count, size, &total)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(block, total);
}

} // extern "C"

// libstdc++'s operator new takes its blocks from malloc (aligned ones from aligned_alloc), so
// glibc's free gives each of them back.
void operator delete(void* block) noexcept {
    wipeAndRelease(block);
}
void operator delete[](void* block) noexcept {
    wipeAndRelease(block);
}
void operator delete(void* block, std::size_t /*size*/) noexcept {
    wipeAndRelease(block);
}
void operator delete[](void* block, std::size_t /*size*/) noexcept {
    wipeAndRelease(block);
}
void operator delete(void* block, std::align_val_t /*alignment*/) noexcept {
    wipeAndRelease(block);
}
void operator delete[](void* block, std::align_val_t /*alignment*/) noexcept {
    wipeAndRelease(block);
}
void operator delete(void* block, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept {
    wipeAndRelease(block);
}
void operator delete[](void* block, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept {
    wipeAndRelease(block);
}
void operator delete(void* block, const std::nothrow_t& /*tag*/) noexcept {
    wipeAndRelease(block);
}
void operator delete[](void* block, const std::nothrow_t& /*tag*/) noexcept {
    wipeAndRelease(block);
}
void operator delete(void* block, std::align_val_t /*alignment*/,
                     const std::nothrow_t& /*tag*/) noexcept {
    wipeAndRelease(block);
}
void operator delete[](void* block, std::align_val_t /*alignment*/,
                       const std::nothrow_t& /*tag*/) noexcept {
    wipeAndRelease(block);
}

#endif
