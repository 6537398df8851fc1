/*
 * Searches this process's own writable memory for secrets. The list of secrets is held XORed with
 * a mask, so that the scan does not find its own list. Mappings come from /proc/self/maps, are
 * copied chunk by chunk through /proc/self/mem into a buffer and searched there. Zero bytes
 * scanned means that nothing was read, so check the count before taking an empty list of findings
 * as absence.
 */
#include "tests/reliability/MemoryScan.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/mman.h>
#include <unistd.h>

namespace reliability {

namespace {

// 1 MiB, the size of the buffer as well. Secrets must be shorter than this, or the scan of a
// mapping ends after its first chunk.
constexpr std::size_t chunkSize = std::size_t{1} << 20;
// Bigger writable mappings are reservations (the sanitizers' shadow memory), not data.
constexpr std::uintptr_t largestScanned = std::uintptr_t{1} << 32;

// The range excludes its end. The line is kept to tell in a finding which mapping it was.
struct Mapping {
    std::uintptr_t begin;
    std::uintptr_t end;
    std::string line;
};

// A line that starts "1000-3000 rw-p" gives 0x1000 to 0x3000, 8192 bytes. The list is a snapshot:
// later mappings are not in it.
std::vector<Mapping> writableMappings() {
    std::vector<Mapping> mappings;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range;
        std::string permissions;
        fields >> range >> permissions;
        const auto dash = range.find('-');
        if (dash == std::string::npos || permissions.size() < 2 || permissions[1] != 'w') {
            continue;
        }
        const auto begin = std::stoull(range.substr(0, dash), nullptr, 16);
        const auto end = std::stoull(range.substr(dash + 1), nullptr, 16);
        if (end > begin && end - begin <= largestScanned) {
            mappings.push_back({begin, end, line});
        }
    }
    return mappings;
}

// Where `secret` occurs in `bytes`, comparing through the mask.
void find(const std::uint8_t* bytes, std::size_t size, const MaskedSecret& secret,
          std::uintptr_t base, const std::string& mapping, std::vector<MemoryFinding>& findings) {
    const std::vector<std::uint8_t>& masked = secret.masked();
    if (masked.empty() || size < masked.size()) {
        return;
    }
    // Only this one byte is unmasked, to let memchr() skip quickly to candidates.
    const auto first = static_cast<std::uint8_t>(masked[0] ^ MaskedSecret::mask);
    // One past the last possible start: with 10 bytes and a secret of 4, starts 0 to 6 are tried.
    const std::uint8_t* stop = bytes + size - masked.size() + 1;
    for (const std::uint8_t* at = bytes; at < stop; ++at) {
        at = static_cast<const std::uint8_t*>(std::memchr(at, first, stop - at));
        if (at == nullptr) {
            return;
        }
        bool same = true;
        for (std::size_t i = 1; i < masked.size() && same; ++i) {
            // Masks the memory's byte instead of unmasking the secret, so that comparing makes no
            // clear copy of it.
            same = static_cast<std::uint8_t>(at[i] ^ MaskedSecret::mask) == masked[i];
        }
        if (same) {
            findings.push_back(
                {secret.name(), base + static_cast<std::uintptr_t>(at - bytes), mapping});
        }
    }
}

} // namespace

// The clear bytes stay with the caller; if still in writable memory at the scan, they count as a
// finding.
MaskedSecret MaskedSecret::fromClear(std::string name, std::span<const std::uint8_t> clear) {
    std::vector<std::uint8_t> masked(clear.size());
    std::transform(clear.begin(), clear.end(), masked.begin(),
                   [](std::uint8_t byte) { return static_cast<std::uint8_t>(byte ^ mask); });
    return {std::move(name), std::move(masked)};
}

// Low byte first, as QString holds text on a little-endian machine: "a" becomes 61 00 before
// masking. Right for ASCII only.
MaskedSecret MaskedSecret::asciiToUtf16() const {
    std::vector<std::uint8_t> wide;
    wide.reserve(m_masked.size() * 2);
    for (const std::uint8_t byte : m_masked) {
        wide.push_back(byte);
        wide.push_back(mask); // the high byte 0, masked
    }
    return {m_name + " (UTF-16)", std::move(wide)};
}

MemoryScanResult scanWritableMemory(const std::vector<MaskedSecret>& secrets) {
    MemoryScanResult result;
    std::size_t longest = 1;
    for (const MaskedSecret& secret : secrets) {
        longest = std::max(longest, secret.masked().size());
    }
    // The buffer the memory is copied into is a mapping of its own, left out of the scan.
    void* mapped =
        mmap(nullptr, chunkSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        return result;
    }
    auto* buffer = static_cast<std::uint8_t*>(mapped);
    const auto bufferBegin = reinterpret_cast<std::uintptr_t>(buffer);
    const std::vector<Mapping> mappings = writableMappings();
    const int memory = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (memory >= 0) {
        for (const Mapping& mapping : mappings) {
            if (mapping.begin <= bufferBegin && bufferBegin < mapping.end) {
                continue;
            }
            // Chunks overlap by the longest secret, so that none is missed at a boundary.
            for (std::uintptr_t at = mapping.begin; at < mapping.end;) {
                const std::size_t wanted = std::min<std::uintptr_t>(chunkSize, mapping.end - at);
                // Reading through the file gives an error for a page that cannot be read, where a
                // direct access would crash. The rest of that mapping is then skipped.
                const ssize_t got = pread(memory, buffer, wanted, static_cast<off_t>(at));
                if (got <= 0) {
                    break;
                }
                const auto size = static_cast<std::size_t>(got);
                result.bytesScanned += size;
                for (const MaskedSecret& secret : secrets) {
                    find(buffer, size, secret, at, mapping.line, result.findings);
                }
                if (at + size >= mapping.end || size <= longest) {
                    break;
                }
                // With a longest secret of 4, a chunk of 10 bytes at 100 is followed by one at
                // 107. A secret at 106 lies in the first and one at 107 in the second, so neither
                // is missed or counted twice; a shorter one inside the overlap can be reported
                // twice.
                at += size - (longest - 1);
            }
        }
        close(memory);
    }
    // What the buffer last held is memory of this process too: overwritten before it goes.
    std::memset(buffer, 0, chunkSize);
    munmap(mapped, chunkSize);
    return result;
}

} // namespace reliability
