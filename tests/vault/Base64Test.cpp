/*
 * These tests compare the decoder with known texts, with noisy input and with what the test
 * encoder produces. Fixed vectors come first, then characters that have to be skipped, then round
 * trips over binary data, and last the rules for where decoding ends. Failure messages carry the
 * input, the case name or the length, so a failing loop pass can be told from the others.
 */
#include "vault/Base64.h"

#include "tests/vault/TestBytes.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using vaulttest::base64Encode;
using vaulttest::bytesOf;
using vaulttest::patternBytes;

TEST(Base64, DecodesTheRfc4648Vectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"Zg==", "f"},
        {"Zm8=", "fo"},
        {"Zm9v", "foo"},
        {"Zm9vYg==", "foob"},
        {"Zm9vYmE=", "fooba"},
        {"Zm9vYmFy", "foobar"},
    };
    for (const auto& [text, decoded] : vectors) {
        EXPECT_EQ(Base64::decode(text), bytesOf(decoded)) << text;
    }
}

TEST(Base64, SkipsEveryCharacterOutsideTheAlphabet) {
    const struct {
        const char* name;
        // A std::string with an explicit length keeps NUL characters: eight letters and the NUL
        // make 9, where a plain literal would stop short.
        std::string text;
    } cases[] = {
        {"line feeds", "Zm9v\nYmFy\n"},
        {"carriage returns", "Zm9v\r\nYmFy\r\n"},
        {"blanks and tabs", " Zm 9v\tYm Fy "},
        {"trailing NUL as real files write it", std::string("Zm9vYmFy\0", 9)},
        {"NUL in the middle", std::string("Zm9v\0YmFy", 9)},
        {"URL-safe and punctuation characters", "Zm9v-_.YmFy!*"},
        {"bytes above 127", "Zm9v\xC3\xA4YmFy\xFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::decode(c.text), bytesOf("foobar")) << c.name;
    }
}

TEST(Base64, RoundTripsEveryByteValueAtEveryLengthRemainder) {
    Bytes all(256);
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<std::uint8_t>(i);
    }
    // Lengths 0 to 20 meet each remainder modulo 3 several times, so zero, one and two padding
    // characters all occur.
    for (std::size_t length = 0; length <= 20; ++length) {
        const Bytes bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_EQ(Base64::decode(base64Encode(bytes)), bytes) << length;
    }
    // The 1056-byte blobs of key entries, broken into lines of 76 characters.
    const Bytes blob = patternBytes(1056);
    std::string text = base64Encode(blob);
    // The step is 77 because each inserted line feed shifts the rest by one: breaks land at 76,
    // 153, 230.
    for (std::size_t at = 76; at < text.size(); at += 77) {
        text.insert(at, 1, '\n');
    }
    EXPECT_EQ(Base64::decode(text), blob);
    EXPECT_EQ(Base64::decode(base64Encode(all)), all);
}

TEST(Base64, EndsAtPaddingAndDropsIncompleteBytes) {
    // Data after padding is not decoded.
    EXPECT_EQ(Base64::decode("Zg==Zm9v"), bytesOf("f"));
    // Missing padding is no obstacle.
    EXPECT_EQ(Base64::decode("Zm8"), bytesOf("fo"));
    // A single character left over holds only six bits: no byte.
    EXPECT_EQ(Base64::decode("Zm9vY"), bytesOf("foo"));
    EXPECT_TRUE(Base64::decode("!!!\n").empty());
}

} // namespace
