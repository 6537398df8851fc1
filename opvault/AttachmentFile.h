#pragma once

#include "vault/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>

namespace opvault {

// An .attachment file taken apart:
//   "OPCLDAT" | version 1 (1 byte) | metadata length M (2 bytes, little-endian) | 2 unused bytes |
//   icon length I (4 bytes, little-endian) | M bytes of JSON metadata | I bytes of icon (opdata01
//   or nothing) | the contents (opdata01), to the end.
// The blobs are views into the bytes parsed.
struct AttachmentFile {
    enum class Error {
        TooShort,           // under the 16-byte header
        NotAttachment,      // another magic
        UnsupportedVersion, // a version other than 1
        LengthPastEnd,      // metadata and icon longer than the file
        BadMetadata,        // not a JSON object with itemUUID, uuid and overview
        BadBlob,            // the icon or the contents not shaped as opdata01
    };

    static constexpr std::size_t kHeaderSize = 16;

    std::string itemUuid;
    std::string uuid;
    Bytes overview; // opdata01 under the overview keys; its JSON names the file
    std::optional<std::int64_t> contentsSize;
    std::int64_t createdAt = 0;
    std::int64_t updatedAt = 0;
    std::span<const std::uint8_t> icon;     // opdata01 under the item key, or empty
    std::span<const std::uint8_t> contents; // opdata01 under the item key

    static std::expected<AttachmentFile, Error> parse(std::span<const std::uint8_t> bytes);
};

} // namespace opvault
