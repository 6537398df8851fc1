#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// Overwrites `size` bytes at `data` in a way the compiler may not drop (OPENSSL_cleanse).
void wipeMemory(void* data, std::size_t size) noexcept;

// Hands out memory like std::allocator, and wipes every block before giving it back: on
// destruction, and on every reallocation of a growing vector, so that no copy of a secret is left
// in freed memory.
template <class T> struct WipingAllocator {
    using value_type = T;

    WipingAllocator() noexcept = default;
    template <class U> WipingAllocator(const WipingAllocator<U>& /*other*/) noexcept {}

    T* allocate(std::size_t count) { return std::allocator<T>{}.allocate(count); }
    void deallocate(T* block, std::size_t count) noexcept {
        wipeMemory(block, count * sizeof(T));
        std::allocator<T>{}.deallocate(block, count);
    }

    template <class U> bool operator==(const WipingAllocator<U>& /*other*/) const noexcept {
        return true;
    }
};

// The one owning byte type for secrets: the vault key, derived keys and IVs, item keys, the
// master password's UTF-8 bytes and decrypted plaintexts. Passed on as
// std::span<const std::uint8_t> like Bytes.
using SecretBytes = std::vector<std::uint8_t, WipingAllocator<std::uint8_t>>;

inline SecretBytes secretCopy(std::span<const std::uint8_t> bytes) {
    return SecretBytes(bytes.begin(), bytes.end());
}

// Secrets compare with plain bytes by content (known-answer tests, fixtures).
inline bool operator==(const SecretBytes& secret, const std::vector<std::uint8_t>& bytes) {
    return std::ranges::equal(secret, bytes);
}
