#pragma once

#include "vault/Bytes.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace opvault {

// What profile.js says: how to derive the keys, the two key blobs, and plain facts.
struct Profile {
    enum class Error {
        NotWrapped,    // not `var profile={...};`
        NotJson,       // its JSON does not parse to an object
        BadSalt,       // missing, not Base64 text, or of an unusable length
        BadIterations, // missing, not an integer, or outside 1 ... 2^32 - 1
        BadMasterKey,  // missing, or not an opdata01 blob
        BadOverviewKey,
    };

    // Salts outside these lengths are refused: real profiles hold 16 bytes.
    static constexpr std::size_t kMinimumSaltSize = 8;
    static constexpr std::size_t kMaximumSaltSize = 256;

    Bytes salt;
    std::uint32_t iterations = 0;
    Bytes masterKey;   // opdata01, under the derived keys
    Bytes overviewKey; // opdata01, under the derived keys
    std::optional<std::string> passwordHint;
    std::string uuid;
    std::string profileName;
    std::string lastUpdatedBy;
    std::int64_t createdAt = 0;
    std::int64_t updatedAt = 0;

    // Parses the text of profile.js. The key blobs are checked for their structure (lengths),
    // which needs no key.
    static std::expected<Profile, Error> parse(std::string_view text);
};

} // namespace opvault
