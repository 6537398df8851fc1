/*
 * Splits an attachment file into its metadata and encrypted blobs without decrypting anything. The
 * checks run from the outside in: header, lengths, JSON, then the structure of each blob, and the
 * first that fails decides the error. Metadata strings are copied into the result, while icon and
 * contents point into the caller's bytes, which must outlive it.
 */
#include "opvault/AttachmentFile.h"

#include "opvault/JsonValues.h"
#include "opvault/Opdata01.h"
#include "vault/Base64.h"
#include "vault/JsonMember.h"
#include "vault/JsonParser.h"

#include <algorithm>
#include <string_view>

namespace opvault {
namespace {

constexpr std::string_view kMagic = "OPCLDAT";
constexpr std::uint8_t kVersion = 1;

// Starts at the last, most significant byte: 34 12 (hex) gives 0x12, then 0x1234. Takes at most
// four bytes; more would shift the first ones out.
std::uint32_t loadLittleEndian(std::span<const std::uint8_t> bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) {
        value = value << 8 | bytes[i];
    }
    return value;
}

} // namespace

std::expected<AttachmentFile, AttachmentFile::Error>
AttachmentFile::parse(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kHeaderSize) {
        return std::unexpected(Error::TooShort);
    }
    if (!std::ranges::equal(bytes.first(kMagic.size()), kMagic, [](std::uint8_t byte, char c) {
            return byte == static_cast<std::uint8_t>(c);
        })) {
        return std::unexpected(Error::NotAttachment);
    }
    if (bytes[kMagic.size()] != kVersion) {
        return std::unexpected(Error::UnsupportedVersion);
    }
    const std::size_t metadataSize = loadLittleEndian(bytes.subspan(8, 2));
    const std::size_t iconSize = loadLittleEndian(bytes.subspan(12, 4));
    const std::size_t rest = bytes.size() - kHeaderSize;
    // Subtracting after the first test avoids both underflow and an overflowing sum. In a 100-byte
    // file rest is 84, so metadata of 50 leaves 34 and an icon of 40 is refused.
    if (metadataSize > rest || iconSize > rest - metadataSize) {
        return std::unexpected(Error::LengthPastEnd);
    }

    const auto metadataBytes = bytes.subspan(kHeaderSize, metadataSize);
    const auto metadata = JsonParser::parse(
        {reinterpret_cast<const char*>(metadataBytes.data()), metadataBytes.size()});
    const std::string* itemUuid = metadata ? stringMember(*metadata, "itemUUID") : nullptr;
    const std::string* uuid = metadata ? stringMember(*metadata, "uuid") : nullptr;
    const std::string* overview = metadata ? stringMember(*metadata, "overview") : nullptr;
    if (itemUuid == nullptr || uuid == nullptr || overview == nullptr) {
        return std::unexpected(Error::BadMetadata);
    }

    AttachmentFile file;
    file.itemUuid = *itemUuid;
    file.uuid = *uuid;
    file.overview = Base64::decode(*overview);
    // Stays optional, so that an absent size is not mistaken for 0; the dates fall back to 0
    // instead.
    file.contentsSize = integerMember(*metadata, "contentsSize");
    file.createdAt = integerMember(*metadata, "createdAt").value_or(0);
    file.updatedAt = integerMember(*metadata, "updatedAt").value_or(0);
    file.icon = bytes.subspan(kHeaderSize + metadataSize, iconSize);
    file.contents = bytes.subspan(kHeaderSize + metadataSize + iconSize);
    // Only the icon may be empty. Split checks structure alone, so a blob accepted here can still
    // fail its MAC when opened.
    if ((!file.icon.empty() && !Opdata01::split(file.icon)) || !Opdata01::split(file.contents) ||
        !Opdata01::split(file.overview)) {
        return std::unexpected(Error::BadBlob);
    }
    return file;
}

} // namespace opvault
