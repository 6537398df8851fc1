// The small pieces under the reader: the keyed HMAC against OpenSSL's, the script wrappers, the
// identifiers and the categories' types.

#include "opvault/Category.h"
#include "opvault/HmacSha256.h"
#include "opvault/ItemRecord.h"
#include "opvault/KeyPair.h"
#include "opvault/ScriptWrapper.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using opvault::ScriptWrapper;

TEST(HmacSha256Test, MatchesOpenSslForKeysAroundTheBlockSize) {
    // SHA-256 works in blocks of 64 bytes: keys up to 64 are padded with zeros, and 65 and 200 are
    // hashed first.
    for (const std::size_t keyLength : {0, 1, 32, 63, 64, 65, 200}) {
        const Bytes key(keyLength, 0x0b);
        // One keyed object serves all the messages below, so no call may leave state behind that
        // alters the next.
        const opvault::HmacSha256 mac(key);
        // At 55 bytes the message, the padding byte and the 8-byte length just fill a block; at 56
        // they spill into another.
        for (const std::size_t messageLength : {0, 1, 55, 56, 64, 1000}) {
            const Bytes message(messageLength, 0x61);
            Bytes expected(32);
            unsigned int length = 0;
            // OpenSSL takes a null key for "the key of the last call": an empty key is given
            // by a pointer of its own.
            const std::uint8_t none = 0;
            HMAC(EVP_sha256(), key.empty() ? &none : key.data(), static_cast<int>(key.size()),
                 message.empty() ? &none : message.data(), message.size(), expected.data(),
                 &length);
            const auto computed = mac.mac({message});
            EXPECT_TRUE(std::ranges::equal(computed, expected))
                << keyLength << " " << messageLength;
            EXPECT_TRUE(mac.verify({message}, expected));
            // In parts, the same message.
            const auto half = std::span(message).first(messageLength / 2);
            // The split must not affect the MAC: 55 bytes go in as 27 and 28, and a message of 1
            // as an empty part and one byte.
            const auto rest = std::span(message).subspan(messageLength / 2);
            EXPECT_TRUE(mac.verify({half, rest}, expected));
            // Only the last byte differs, so a comparison that stops early would accept it.
            expected.back() ^= 1;
            EXPECT_FALSE(mac.verify({message}, expected));
            // This drops the altered byte, leaving 31 correct ones. Only the length is wrong now,
            // so a match on a prefix must not count.
            expected.pop_back();
            EXPECT_FALSE(mac.verify({message}, expected));
        }
    }
}

TEST(ScriptWrapperTest, TakesTheJsonOutOfItsStatementOnly) {
    // White space before the statement and white space or null bytes after it are tolerated, but
    // the opening must match exactly: two spaces after var fail. The case with null bytes passes
    // its size, 15 characters and 2 nulls, because a plain literal would end at the first null.
    const struct {
        std::string text;
        std::optional<std::string> json;
    } cases[] = {
        {"var profile={\"a\":1};", "{\"a\":1}"},
        {"  var profile={};\n", "{}"},
        {std::string("var profile={};\0\0", 17), "{}"},
        {"var profile={}", std::nullopt},
        {"var  profile={};", std::nullopt},
        {"profile={};", std::nullopt},
        {"var profile=;", ""},
        {"var profile", std::nullopt},
        {"", std::nullopt},
        {"x var profile={};", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto json = ScriptWrapper::unwrap(c.text, ScriptWrapper::kProfileOpening,
                                                ScriptWrapper::kProfileClosing);
        // No result and an empty one are kept apart: "var profile=;" gives an empty string, since
        // unwrap doesn't judge the JSON, while "var profile" gives nothing.
        EXPECT_EQ(json ? std::optional<std::string>(*json) : std::nullopt, c.json) << c.text;
    }
    EXPECT_EQ(
        ScriptWrapper::unwrap("ld({});", ScriptWrapper::kBandOpening, ScriptWrapper::kBandClosing),
        "{}");
    // The closing is the bracket and the semicolon together, so a bracket alone isn't enough.
    EXPECT_EQ(
        ScriptWrapper::unwrap("ld({})", ScriptWrapper::kBandOpening, ScriptWrapper::kBandClosing),
        std::nullopt);
    EXPECT_EQ(ScriptWrapper::unwrap("loadFolders({});", ScriptWrapper::kFoldersOpening,
                                    ScriptWrapper::kFoldersClosing),
              "{}");
}

TEST(IdentifierTest, IsThirtyTwoUpperCaseHexDigits) {
    EXPECT_TRUE(opvault::isIdentifier("0123456789ABCDEF0123456789ABCDEF"));
    EXPECT_FALSE(opvault::isIdentifier("0123456789abcdef0123456789ABCDEF"));
    // One digit short, and below it one too many.
    EXPECT_FALSE(opvault::isIdentifier("0123456789ABCDEF0123456789ABCDE"));
    EXPECT_FALSE(opvault::isIdentifier("0123456789ABCDEF0123456789ABCDEF0"));
    // This has the right length of 32, so the characters alone must rule it out. An accepted
    // identifier therefore can't contain a path.
    EXPECT_FALSE(opvault::isIdentifier("../3456789ABCDEF0123456789ABCDEF"));
    EXPECT_FALSE(opvault::isIdentifier(""));
}

TEST(CategoryTest, MapsEveryCategoryToTheTypeOfTheSameKindOfItem) {
    const std::pair<const char*, const char*> expected[] = {
        {"001", "webforms.WebForm"},
        {"002", "wallet.financial.CreditCard"},
        {"003", "securenotes.SecureNote"},
        {"004", "identities.Identity"},
        {"005", "passwords.Password"},
        {"006", "documents.Document"},
        {"100", "wallet.computer.License"},
        {"101", "wallet.financial.BankAccountUS"},
        {"102", "wallet.computer.Database"},
        {"103", "wallet.government.DriversLicense"},
        {"104", "wallet.government.HuntingLicense"},
        {"105", "wallet.membership.Membership"},
        {"106", "wallet.government.Passport"},
        {"107", "wallet.membership.RewardProgram"},
        {"108", "wallet.government.SsnUS"},
        {"109", "wallet.computer.Router"},
        {"110", "wallet.computer.UnixServer"},
        {"111", "wallet.onlineservices.Email.v2"},
    };
    // Each known category must pass both checks, the lookup and the test of its form.
    for (const auto& [category, type] : expected) {
        EXPECT_EQ(opvault::Category::typeIdentifier(category), type) << category;
        EXPECT_TRUE(opvault::Category::wellFormed(category));
    }
    // An unknown category gives an empty type and not an error. 112 is one past the last known,
    // and 0011 begins like a known one, so a match on the first three digits would be caught.
    for (const char* unknown : {"099", "000", "112", "1", "0011", ""}) {
        EXPECT_EQ(opvault::Category::typeIdentifier(unknown), "") << unknown;
    }
    // Form is a question apart from being known: two digits are too few, and a letter is refused
    // even at the right length.
    EXPECT_FALSE(opvault::Category::wellFormed("01"));
    EXPECT_FALSE(opvault::Category::wellFormed("0a1"));
}

TEST(KeyPairTest, SplitsSixtyFourBytesOnly) {
    Bytes bytes(64);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Each byte holds its own index, so swapped or shifted halves are noticed: encryption gets
        // 0 to 31, authentication 32 to 63.
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    const auto keys = opvault::KeyPair::split(bytes);
    ASSERT_TRUE(keys.has_value());
    EXPECT_EQ(keys->encryption, Bytes(bytes.begin(), bytes.begin() + 32));
    EXPECT_EQ(keys->authentication, Bytes(bytes.begin() + 32, bytes.end()));
    // Both neighbours of 64 are refused, so a short key is never filled up and a long one never
    // cut.
    EXPECT_FALSE(opvault::KeyPair::split(Bytes(63)).has_value());
    EXPECT_FALSE(opvault::KeyPair::split(Bytes(65)).has_value());

    Bytes digest(64);
    unsigned int length = 0;
    // The expected keys are the two halves of the SHA-512 digest. The input is itself 64 bytes, so
    // splitting it without hashing would yield a valid pair, but the wrong one.
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha512(), nullptr);
    const auto derived = opvault::KeyPair::fromDigestOf(bytes);
    EXPECT_EQ(derived.encryption, Bytes(digest.begin(), digest.begin() + 32));
    EXPECT_EQ(derived.authentication, Bytes(digest.begin() + 32, digest.end()));
}

} // namespace
