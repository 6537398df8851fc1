// The attachment header: every length from the file is checked against the bytes there are.

#include "opvault/AttachmentFile.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using opvault::AttachmentFile;

// A structurally sound opdata01 blob (its MAC is not checked here).
std::string blob() {
    // The parts add up to 80 bytes: 8 of magic, 8 of little-endian plaintext length (5), 16 of IV,
    // 16 of ciphertext and 32 of MAC. Five bytes of plaintext need 11 of padding to fill one
    // 16-byte block, so the length and the ciphertext agree.
    std::string text = "opdata01";
    text += std::string(1, '\x05') + std::string(7, '\0');
    text += std::string(16, 'i');
    text += std::string(16, 'c');
    text += std::string(32, 'm');
    return text;
}

// The contentsSize of 5 agrees with the length that blob() writes.
std::string metadata() {
    return R"({"itemUUID":"A","uuid":"B","contentsSize":5,"createdAt":1,"updatedAt":2,"overview":")" +
           std::string("b3BkYXRhMDEFAAAAAAAAAGlpaWlpaWlpaWlpaWlpaWljY2NjY2NjY2NjY2NjY2NjbW1tbW1tbW1"
                       "tbW1tbW1tbW1tbW1tbW1tbW1tbW1tbW0=") +
           R"("})";
}

// Builds a 16-byte header (7 of magic, 1 of version, 2 of metadata length, 2 zero, 4 of icon
// length) and appends the three parts. The lengths are passed apart from the strings, so that a
// case can state a length the bytes do not bear out.
std::string file(const std::string& meta, const std::string& icon, const std::string& contents,
                 std::uint32_t metaLength, std::uint32_t iconLength, char version = 1) {
    std::string text = "OPCLDAT";
    text += version;
    // Both lengths are little-endian: a metadata length of 300 (0x012C) becomes 2C 01.
    text += static_cast<char>(metaLength & 0xFF);
    text += static_cast<char>((metaLength >> 8) & 0xFF);
    text += std::string(2, '\0');
    for (int i = 0; i < 4; ++i) {
        text += static_cast<char>((iconLength >> (8 * i)) & 0xFF);
    }
    return text + meta + icon + contents;
}

// The span points into the string without owning it, so the string must outlive it.
std::span<const std::uint8_t> bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(AttachmentFileTest, TakesASoundFileApart) {
    const std::string meta = metadata();
    const auto m = static_cast<std::uint32_t>(meta.size());
    const std::string text = file(meta, blob(), blob(), m, 80);
    const auto parsed = AttachmentFile::parse(bytes(text));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->itemUuid, "A");
    EXPECT_EQ(parsed->uuid, "B");
    EXPECT_EQ(parsed->contentsSize, 5);
    EXPECT_EQ(parsed->createdAt, 1);
    EXPECT_EQ(parsed->updatedAt, 2);
    EXPECT_EQ(parsed->icon.size(), 80U);
    EXPECT_EQ(parsed->contents.size(), 80U);
    EXPECT_EQ(parsed->overview.size(), 80U);

    const auto noIcon = AttachmentFile::parse(bytes(file(meta, "", blob(), m, 0)));
    ASSERT_TRUE(noIcon.has_value());
    EXPECT_TRUE(noIcon->icon.empty());
}

TEST(AttachmentFileTest, RefusesEveryLengthPastTheEnd) {
    const std::string meta = metadata();
    const auto m = static_cast<std::uint32_t>(meta.size());
    // Several cases sit right at a limit: 15 bytes of a 16-byte header, metadata length m + 1,
    // icon length 81 for 80 bytes, contents of 79. The icon length 0xFFFFFFFF would wrap in 32-bit
    // arithmetic: 16 + m + 0xFFFFFFFF comes to m + 15, which lies inside the file. The metadata
    // lengths 5 and 30 are the exact sizes of their strings, so those two cases get past the
    // length check and fail on the metadata itself.
    const struct {
        const char* name;
        std::string text;
        AttachmentFile::Error error;
    } cases[] = {
        {"empty", "", AttachmentFile::Error::TooShort},
        {"header cut short", file(meta, "", blob(), m, 0).substr(0, 15),
         AttachmentFile::Error::TooShort},
        {"another magic", "OPCLDAX" + file(meta, "", blob(), m, 0).substr(7),
         AttachmentFile::Error::NotAttachment},
        {"another version", file(meta, "", blob(), m, 0, 2),
         AttachmentFile::Error::UnsupportedVersion},
        {"metadata past the end", file(meta, "", "", 0xFFFF, 0),
         AttachmentFile::Error::LengthPastEnd},
        {"metadata one past the end", file(meta, "", "", m + 1, 0),
         AttachmentFile::Error::LengthPastEnd},
        {"huge icon", file(meta, "", blob(), m, 0xFFFFFFFF), AttachmentFile::Error::LengthPastEnd},
        {"icon past the end", file(meta, blob(), "", m, 81), AttachmentFile::Error::LengthPastEnd},
        {"metadata not JSON", file("{nope", "", blob(), 5, 0), AttachmentFile::Error::BadMetadata},
        {"metadata without uuid", file("{\"itemUUID\":\"A\",\"overview\":\"\"}", "", blob(), 30, 0),
         AttachmentFile::Error::BadMetadata},
        {"no contents", file(meta, "", "", m, 0), AttachmentFile::Error::BadBlob},
        {"contents cut short", file(meta, "", blob().substr(0, 79), m, 0),
         AttachmentFile::Error::BadBlob},
        {"icon not a blob", file(meta, "icon", blob(), m, 4), AttachmentFile::Error::BadBlob},
    };
    for (const auto& c : cases) {
        const auto parsed = AttachmentFile::parse(bytes(c.text));
        // error() may be read only on a failed result, so an accepted case ends the test here,
        // with its name in the message.
        ASSERT_FALSE(parsed.has_value()) << c.name;
        EXPECT_EQ(parsed.error(), c.error) << c.name;
    }
}

} // namespace
