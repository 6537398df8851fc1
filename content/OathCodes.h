#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The few calls into liboath this program makes, so that none of its C types shows elsewhere.
namespace OathCodes {

enum class Hash { SHA1, SHA256, SHA512 };

// The bytes of RFC 4648 Base32 text (upper case, padded as the RFC pads it); empty when the
// text is not Base32.
std::optional<std::string> decodeBase32(std::string_view text);

// The RFC 6238 code of `secret` (raw key bytes) at `unixTime`: `digits` decimal digits (6 to 8)
// for a time step of `period` seconds counted from the epoch; empty when the library refuses.
std::optional<std::string> totp(std::string_view secret, std::int64_t unixTime,
                                std::uint32_t period, int digits, Hash hash);

} // namespace OathCodes
