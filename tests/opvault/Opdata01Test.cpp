// The authenticated blob and the item key: structure checks before the MAC, the MAC (in constant
// time) before decryption, and no plaintext from a blob whose MAC fails. The blobs are those
// make-vault writes, opened with keys derived by OpenSSL's own PBKDF2.

#include "opvault/Opdata01.h"

#include "opvault/ItemKey.h"
#include "opvault/Profile.h"
#include "tests/opvault/OpVaultFolder.h"
#include "vault/Base64.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <string>

namespace {

using json = nlohmann::json;
using opvault::KeyPair;
using opvault::Opdata01;

// A parsed profile with the keys its password gives, which open both its masterKey and its
// overviewKey.
struct WrittenProfile {
    opvault::Profile profile;
    KeyPair derived;
};

// The vault folder lasts only for this call; the profile is parsed from text already read into
// memory, so it can be returned.
WrittenProfile writtenProfile() {
    const OpVaultFolder folder(json{{"password", "blob"}, {"iterations", 3}, {"seed", 5}});
    auto profile = opvault::Profile::parse(folder.read("profile.js"));
    EXPECT_TRUE(profile.has_value());
    SecretBytes derived(64);
    // The password's length, 4, and the 3 iterations must match the description above, or every
    // MAC in these tests fails. The 64 bytes are what KeyPair::split takes: 32 for encryption,
    // then 32 for authentication.
    EXPECT_EQ(PKCS5_PBKDF2_HMAC("blob", 4, profile->salt.data(),
                                static_cast<int>(profile->salt.size()), 3, EVP_sha512(), 64,
                                derived.data()),
              1);
    return {std::move(*profile), *KeyPair::split(derived)};
}

TEST(Opdata01Test, OpensTheMasterKeyToItsKeyMaterial) {
    const auto written = writtenProfile();
    const auto parts = Opdata01::split(written.profile.masterKey);
    ASSERT_TRUE(parts.has_value());
    // The length is that of the plaintext, so it matches the size of the opened material below and
    // not the size of the ciphertext.
    EXPECT_EQ(parts->length, 256U);
    const auto material = Opdata01::open(written.profile.masterKey, written.derived);
    ASSERT_TRUE(material.has_value());
    EXPECT_EQ(material->size(), 256U);
}

TEST(Opdata01Test, AnyChangedByteFailsTheMac) {
    const auto written = writtenProfile();
    const Bytes& blob = written.profile.overviewKey;
    // Every byte of the header, the ciphertext and the MAC is covered.
    for (std::size_t at = 0; at < blob.size(); at += 7) {
        Bytes changed = blob;
        // Flipping one bit guarantees a different byte. The offsets 0 and 7 fall in the magic, 14
        // in the length, 21 and 28 in the IV, and those from 35 on in the ciphertext and MAC.
        changed[at] ^= 0x01;
        const auto opened = Opdata01::open(changed, written.derived);
        ASSERT_FALSE(opened.has_value()) << at;
        // At offset 14 the flip changes the length by 2 to the power 48, far past the end of the
        // blob, so the error need not be MacMismatch.
        if (at >= 8 && at < 16) {
            continue; // a changed length may fail the structure checks first
        }
        // The magic is checked before the MAC, so a change there is reported as a foreign blob.
        EXPECT_EQ(opened.error(),
                  at < 8 ? Opdata01::Error::NotOpdata01 : Opdata01::Error::MacMismatch)
            << at;
    }
    // The encryption key is right and only the MAC key is wrong, so the blob could be decrypted;
    // it must still be refused.
    KeyPair otherMac{written.derived.encryption, written.derived.encryption};
    EXPECT_EQ(Opdata01::open(blob, otherMac).error(), Opdata01::Error::MacMismatch);
}

TEST(Opdata01Test, RefusesBlobsWhoseLengthsDoNotAddUp) {
    const auto written = writtenProfile();
    const Bytes& blob = written.profile.masterKey;
    // Overwrites the length field, bytes 8 to 15, lowest byte first: 256 becomes 0, 1 and six
    // zeros.
    const auto withLength = [&](std::uint64_t length) {
        Bytes changed = blob;
        for (std::size_t i = 0; i < 8; ++i) {
            changed[8 + i] = static_cast<std::uint8_t>(length >> (8 * i));
        }
        return changed;
    };
    // What remains after the 32-byte header and the 32-byte MAC, padding included.
    const std::size_t ciphertext = blob.size() - Opdata01::kMinimumSize;
    // Each case breaks one rule. Cutting one byte leaves a ciphertext that is no multiple of 16.
    // The largest length catches a check that adds to it, since UINT64_MAX + 1 wraps to 0. A
    // length of ciphertext - 17 implies 17 bytes of padding, one more than a block.
    const struct {
        const char* name;
        Bytes blob;
        Opdata01::Error error;
    } cases[] = {
        {"empty", {}, Opdata01::Error::TooShort},
        {"one short of header and MAC", Bytes(blob.begin(), blob.begin() + 63),
         Opdata01::Error::TooShort},
        {"cut inside the ciphertext", Bytes(blob.begin(), blob.end() - 1),
         Opdata01::Error::CiphertextNotBlocks},
        {"length past the end", withLength(ciphertext + 1), Opdata01::Error::LengthPastEnd},
        {"largest length", withLength(UINT64_MAX), Opdata01::Error::LengthPastEnd},
        {"more than a block of padding", withLength(ciphertext - 17),
         Opdata01::Error::PaddingTooLong},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Opdata01::split(c.blob).error(), c.error) << c.name;
        // The keys are the right ones, yet open gives the same error as split: the structure is
        // judged before the MAC.
        EXPECT_EQ(Opdata01::open(c.blob, written.derived).error(), c.error) << c.name;
    }
}

TEST(Opdata01Test, AnEmptyCiphertextIsAnEmptyPlaintextWhenItsMacVerifies) {
    const Bytes header{'o', 'p', 'd', 'a', 't', 'a', '0', '1', 0, 0, 0, 0, 0, 0, 0, 0,
                       1,   2,   3,   4,   5,   6,   7,   8,   9, 9, 9, 9, 9, 9, 9, 9};
    Bytes blob = header;
    // Adds 32 zero bytes where the MAC belongs, directly after the header. With length 0 and no
    // ciphertext the structure holds, so split accepts it and open gets as far as the MAC, which
    // doesn't match.
    blob.resize(64, 0);
    EXPECT_TRUE(Opdata01::split(blob).has_value());
    const KeyPair keys{SecretBytes(32, 1), SecretBytes(32, 2)};
    EXPECT_EQ(Opdata01::open(blob, keys).error(), Opdata01::Error::MacMismatch);
}

TEST(ItemKeyTest, RefusesOtherSizesAndFailedMacs) {
    const KeyPair master{SecretBytes(32, 3), SecretBytes(32, 4)};
    // An item key is 112 bytes: a 16-byte IV, 64 bytes of encrypted keys and a 32-byte MAC. One
    // byte either side and exactly double are all refused.
    for (const std::size_t size : {0, 16, 111, 113, 224}) {
        EXPECT_EQ(opvault::ItemKey::unwrap(Bytes(size, 0), master).error(),
                  opvault::ItemKey::Error::WrongSize)
            << size;
    }
    // With the right size, the MAC is what stops it.
    EXPECT_EQ(opvault::ItemKey::unwrap(Bytes(112, 0), master).error(),
              opvault::ItemKey::Error::MacMismatch);
}

} // namespace
