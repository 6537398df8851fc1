#pragma once

#include "vault/Bytes.h"

#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace opvault {

class HmacSha256;

// One member of a band file's object, its members checked for type but nothing decrypted.
struct ItemRecord {
    enum class Error {
        BadIdentifier, // not 32 upper-case hex digits, or another than its `uuid` member
        BadMember,     // a member missing or of the wrong type
        HmacMismatch,  // its own `hmac` does not verify: damaged
    };

    std::string uuid;
    std::string category;
    std::string folder;
    bool trashed = false;
    std::optional<std::int64_t> favourite;
    std::int64_t created = 0;
    std::int64_t updated = 0;
    std::int64_t changed = 0; // tx
    Bytes overview;           // opdata01 under the overview keys
    Bytes wrappedKey;         // the item key under the master keys
    Bytes details;            // opdata01 under the item key

    // Reads the member `uuid` of a band file. A tombstone (category 099) needs nothing but its
    // category: its other members are neither checked nor kept.
    static std::expected<ItemRecord, Error> read(std::string_view uuid, const nlohmann::json& item);

    // Whether the item's `hmac` is the HMAC-SHA256, under the overview MAC key, of every other
    // member sorted by name, each as its name followed by its value (strings as they are,
    // integers in decimal, true and false as 1 and 0). A member of any other type fails.
    static bool hmacVerifies(const nlohmann::json& item, const HmacSha256& overviewMac);

    bool isTombstone() const;
};

// Whether `text` is an identifier of the format: 32 upper-case hexadecimal digits.
bool isIdentifier(std::string_view text);

} // namespace opvault
