#include "process/FreedMemoryWipe.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>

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
extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void __libc_free(void* block) noexcept;
void* __libc_realloc(void* block, std::size_t size) noexcept;
}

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

void wipeAndRelease(void* block) noexcept {
    if (block == nullptr) {
        return;
    }
    if (!hasOwnMapping(block)) {
        explicit_bzero(block, malloc_usable_size(block));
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
