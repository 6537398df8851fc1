/*
 * Decodes Base64 through a 256-entry table built at compile time, which sorts each input byte into
 * a 6-bit value, padding or a character to skip.
 */
#include "vault/Base64.h"

#include <array>
#include <cstdint>

namespace {

// Both markers lie above 63, the highest alphabet index, so they cannot be mistaken for a value.
constexpr std::uint8_t kSkip = 0xFF;
constexpr std::uint8_t kPadding = 0xFE;

constexpr std::array<std::uint8_t, 256> makeTable() {
    std::array<std::uint8_t, 256> table{};
    table.fill(kSkip);
    constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
    }
    table['='] = kPadding;
    return table;
}

constexpr std::array<std::uint8_t, 256> kTable = makeTable();

} // namespace

Bytes Base64::decode(std::string_view text) {
    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t accumulator = 0;
    int bits = 0;
    for (const char character : text) {
        const std::uint8_t value = kTable[static_cast<unsigned char>(character)];
        if (value == kPadding) {
            break;
        }
        if (value == kSkip) {
            continue;
        }
        // For "TQ==", T (19) and Q (16) make 1232 in 12 bits; shifting right by 4 yields 0x4D, and
        // the mask keeps only the unused 4 bits.
        accumulator = (accumulator << 6) | value;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(accumulator >> bits));
            accumulator &= (1U << bits) - 1;
        }
    }
    return bytes;
}
