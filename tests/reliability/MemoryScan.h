#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace reliability {

// A secret to look for in memory, kept only masked (every byte XORed with `mask`), so that the
// scan's own copy of it never matches.
class MaskedSecret {
public:
    static constexpr std::uint8_t mask = 0xA5;

    MaskedSecret(std::string name, std::vector<std::uint8_t> masked)
        : m_name(std::move(name)), m_masked(std::move(masked)) {}
    // Masks `clear` byte by byte; the caller wipes its own copy.
    static MaskedSecret fromClear(std::string name, std::span<const std::uint8_t> clear);

    const std::string& name() const { return m_name; }
    const std::vector<std::uint8_t>& masked() const { return m_masked; }
    // The same secret as UTF-16LE (how QString holds it), from an ASCII one.
    MaskedSecret asciiToUtf16() const;

private:
    std::string m_name;
    std::vector<std::uint8_t> m_masked;
};

// A string literal masked at compile time, so that a test never holds the secret in clear: only
// what it writes byte by byte for the program under test unmasks it.
template <std::size_t N> consteval std::array<std::uint8_t, N - 1> masked(const char (&text)[N]) {
    std::array<std::uint8_t, N - 1> bytes{};
    for (std::size_t i = 0; i + 1 < N; ++i) {
        bytes[i] =
            static_cast<std::uint8_t>(static_cast<std::uint8_t>(text[i]) ^ MaskedSecret::mask);
    }
    return bytes;
}

// Where a scan found a secret: its name, the address, and the mapping it lies in.
struct MemoryFinding {
    std::string secret;
    std::uintptr_t address = 0;
    std::string mapping;
};

struct MemoryScanResult {
    std::size_t bytesScanned = 0;
    std::vector<MemoryFinding> findings;
};

// Reads every writable mapping of this process (heap, stacks, anonymous and data segments, as
// /proc/self/maps lists them) through /proc/self/mem and looks for the secrets, freed memory
// included: what a dump of the process would show. Mappings the kernel refuses to read and the
// sanitizers' huge shadow reservations are skipped.
MemoryScanResult scanWritableMemory(const std::vector<MaskedSecret>& secrets);

} // namespace reliability
