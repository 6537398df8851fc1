#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// One item decrypted, in the form every format hands up and content/ reads.
struct DecryptedItem {
    // The details in the agile keychain's payload shapes ("fields", "sections", "notesPlain",
    // "URLs", "passwordHistory", ...): an object. Secret: the holder wipes it when done.
    nlohmann::json details = nlohmann::json::object();
    // What the format records beside the details, where it records it: Unix seconds, and whether
    // the item file itself marks the item as trashed.
    std::optional<std::int64_t> createdAt;
    std::optional<std::int64_t> updatedAt;
    std::optional<bool> trashed;
    // Whether the user marked the item a favourite, and the tags given to it: neither secret,
    // both kept outside the encrypted details.
    bool favourite = false;
    std::vector<std::string> tags;
    // The item's own location where the format keeps one beside the details (the agile
    // keychain's item file names it, though its index row may give only the host); empty for
    // none. A login without a website in its details shows it.
    std::string location;
};
