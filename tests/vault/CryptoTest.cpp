/*
 * These tests hold the decryption, key derivation, digest and blob splitting of Crypto against
 * published vectors, against OpenSSL and against a second computation written here. Inputs are
 * either fixed hex strings or repeatable pattern bytes, and ciphertexts are made with a raw CBC
 * helper so that the padding bytes can be chosen freely. The decryption tests also capture
 * standard output, since decryptAES prints one line of lengths per call, even when it rejects its
 * parameters. A capture is released before the expectations that use its text.
 */
#include "vault/Crypto.h"

#include "tests/support/StdoutCapture.h"
#include "tests/vault/TestBytes.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::StdoutCapture;
using vaulttest::bytesOf;
using vaulttest::encryptCbcRaw;
using vaulttest::fromHex;
using vaulttest::patternBytes;
using vaulttest::toHex;

// Builds the complete expected output of one decryption. The line feed is included and callers
// compare it with the whole capture, so a second line or any stray output fails the test as well.
std::string lengthLine(std::size_t encrypted, std::size_t decrypted) {
    return "encrypted length: " + std::to_string(encrypted) +
           " decrypted length: " + std::to_string(decrypted) + "\n";
}

// --- AES-CBC: NIST SP 800-38A, F.2.2 (CBC-AES128.Decrypt) and F.2.6 (CBC-AES256.Decrypt) ---

struct NistVector {
    const char* name;
    const char* key;
    const char* ciphertext;
};

const char* const kNistIv = "000102030405060708090a0b0c0d0e0f";
// Four blocks, 64 bytes, shared by both key sizes. The text is compared with the output of toHex,
// so its digits have to stay in lower case.
const char* const kNistPlaintext = "6bc1bee22e409f96e93d7e117393172a"
                                   "ae2d8a571e03ac9c9eb76fac45af8e51"
                                   "30c81c46a35ce411e5fbc1191a0a52ef"
                                   "f69f2445df4f9b17ad2b417be66c3710";

class NistCbcDecrypt : public testing::TestWithParam<NistVector> {};

TEST_P(NistCbcDecrypt, RecoversThePlaintextAndLogsTheLengths) {
    const Bytes key = fromHex(GetParam().key);
    const Bytes iv = fromHex(kNistIv);
    Bytes ciphertext = fromHex(GetParam().ciphertext);
    // The vectors carry no padding; a fifth block holding a whole padding block (16 x 0x10),
    // chained onto the fourth, makes them a valid PKCS#7 message.
    const Bytes lastBlock(ciphertext.end() - 16, ciphertext.end());
    // In CBC the previous ciphertext block acts as the IV of the next one. Encrypting the padding
    // block with the fourth ciphertext block as IV thus gives the same fifth block as encrypting
    // all five in one go.
    const Bytes paddingBlock = encryptCbcRaw(key, lastBlock, Bytes(16, 0x10));
    ciphertext.insert(ciphertext.end(), paddingBlock.begin(), paddingBlock.end());

    StdoutCapture capture;
    const DecryptedBytes result = Crypto::decryptAES(key, ciphertext, iv);
    // Four data blocks and the padding block make 80 bytes of ciphertext; removing the 16 padding
    // bytes leaves 64.
    EXPECT_EQ(capture.release(), lengthLine(80, 64));
    EXPECT_TRUE(result.paddingVerified);
    EXPECT_EQ(toHex(result.bytes), kNistPlaintext);
}

// The last argument turns the name field into the test's suffix. GoogleTest accepts only letters,
// digits and underscores there, and names must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Sp80038a, NistCbcDecrypt,
                         testing::Values(NistVector{"F_2_2_Aes128",
                                                    "2b7e151628aed2a6abf7158809cf4f3c",
                                                    "7649abac8119b246cee98e9b12e9197d"
                                                    "5086cb9b507219ee95db113a917678b2"
                                                    "73bed6b8e3c1743b7116e69e22229516"
                                                    "3ff1caa1681fac09120eca307586e1a7"},
                                         NistVector{"F_2_6_Aes256",
                                                    "603deb1015ca71be2b73aef0857d7781"
                                                    "1f352c073b6108d72d9810a30914dff4",
                                                    "f58c4c04d6e5f1ba779eabfb5f7bfbd6"
                                                    "9cfc4e967edb808d679f777bc6702c7d"
                                                    "39f23369a9d9bacfa530e26304231461"
                                                    "b2eb05e2c39be9fcda6c19078c6a9d1b"}),
                         [](const auto& test) { return std::string(test.param.name); });

// --- AES-CBC: padding that verifies and padding that does not ---

struct PaddingCase {
    const char* name;
    Bytes lastBlock;                 // the final plaintext block, padding bytes included
    // Counts only the bytes kept from the last block, not those of the block before it. Three
    // padding bytes keep 13 here, so the whole result has 16 + 13 = 29 bytes. An empty optional
    // means that the padding must be refused, which differs from 0, where a whole block of valid
    // padding is removed.
    std::optional<std::size_t> kept; // plaintext bytes when the padding verifies
};

class AesPadding : public testing::TestWithParam<PaddingCase> {};

TEST_P(AesPadding, ReportsWhetherThePaddingVerified) {
    const Bytes key = patternBytes(16, 3);
    const Bytes iv = patternBytes(16, 4);
    Bytes plaintext = patternBytes(16, 5);
    // The first block is ordinary data in each case, so a result can be checked for bytes that
    // must survive whatever the last block holds.
    plaintext.insert(plaintext.end(), GetParam().lastBlock.begin(), GetParam().lastBlock.end());
    const Bytes ciphertext = encryptCbcRaw(key, iv, plaintext);

    StdoutCapture capture;
    const DecryptedBytes result = Crypto::decryptAES(key, ciphertext, iv);
    const std::string log = capture.release();

    // Whatever the outcome, the line reports exactly the bytes handed back.
    EXPECT_EQ(log, lengthLine(32, result.bytes.size()));
    // With refused padding only the flag and the logged length are checked. Which bytes come back
    // in that case is left open, so callers have to look at paddingVerified before they rely on
    // the content.
    if (GetParam().kept) {
        EXPECT_TRUE(result.paddingVerified);
        ASSERT_EQ(result.bytes.size(), 16 + *GetParam().kept);
        EXPECT_TRUE(std::equal(result.bytes.begin(), result.bytes.end(), plaintext.begin()));
    } else {
        EXPECT_FALSE(result.paddingVerified);
    }
}

// Fills the front of a 16-byte block with pattern bytes and puts the tail at its end. The tail
// must not exceed 16 bytes, because the unsigned subtraction would wrap around to a huge length.
Bytes blockEndingWith(std::vector<std::uint8_t> tail) {
    Bytes block = patternBytes(16 - tail.size(), 9);
    block.insert(block.end(), tail.begin(), tail.end());
    return block;
}

// The last byte gives the padding length, which must lie between 1 and 16, and that many bytes
// must hold the same value. So 0x00 is too small and 0x11, which is 17, is too large. In 02 03 03
// the last byte claims three bytes, but the first of those three is 02.
INSTANTIATE_TEST_SUITE_P(
    Pkcs7, AesPadding,
    testing::Values(PaddingCase{"OneByte", blockEndingWith({0x01}), 15},
                    PaddingCase{"ThreeBytes", blockEndingWith({0x03, 0x03, 0x03}), 13},
                    PaddingCase{"WholeBlock", Bytes(16, 0x10), 0},
                    PaddingCase{"ZeroByte", blockEndingWith({0x00}), std::nullopt},
                    PaddingCase{"LongerThanABlock", blockEndingWith({0x11}), std::nullopt},
                    PaddingCase{"Inconsistent", blockEndingWith({0x02, 0x03, 0x03}), std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Crypto, DecryptWithAWrongKeyReturnsMeaninglessBytesAndStillLogs) {
    const Bytes key = patternBytes(16, 3);
    const Bytes iv = patternBytes(16, 4);
    Bytes plaintext = patternBytes(32, 5);
    // A whole block of padding follows the 32 data bytes, giving the 48 bytes of ciphertext
    // expected in the log.
    plaintext.insert(plaintext.end(), 16, 0x10);
    const Bytes ciphertext = encryptCbcRaw(key, iv, plaintext);

    StdoutCapture capture;
    const DecryptedBytes result = Crypto::decryptAES(patternBytes(16, 6), ciphertext, iv);
    // The decrypted length is taken from the result instead of being fixed, and paddingVerified is
    // not asserted: with a wrong key the last block is noise, and noise ending in 0x01 would pass
    // as valid padding.
    EXPECT_EQ(capture.release(), lengthLine(48, result.bytes.size()));
    EXPECT_NE(result.bytes, Bytes(plaintext.begin(), plaintext.begin() + 32));
}

// Parameters the cipher cannot take decrypt nothing; in particular a short IV is never read past
// its end (the sanitizer build checks that).
TEST(Crypto, DecryptRejectsUnusableParametersWithoutReadingPastThem) {
    struct Case {
        std::size_t keyLength;
        std::size_t ivLength;
        std::size_t dataLength;
    };
    // Each row breaks one parameter and keeps the others usable: first the key length, then the IV
    // length, then the data length, which is either zero or no multiple of the 16-byte block.
    const Case cases[] = {
        {15, 16, 32}, {0, 16, 32},  {17, 16, 32}, {16, 0, 32},  {16, 8, 32},
        {16, 15, 32}, {16, 17, 32}, {16, 16, 0},  {16, 16, 17}, {32, 16, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.keyLength << ", iv " << c.ivLength
                                        << ", data " << c.dataLength);
        const Bytes key = patternBytes(c.keyLength, 1);
        const Bytes iv = patternBytes(c.ivLength, 2);
        const Bytes data = patternBytes(c.dataLength, 3);
        StdoutCapture capture;
        const DecryptedBytes result = Crypto::decryptAES(key, data, iv);
        EXPECT_EQ(capture.release(), lengthLine(c.dataLength, result.bytes.size()));
        EXPECT_FALSE(result.paddingVerified);
        // Empty output is demanded only for a bad key or IV length. With 17 bytes of data the
        // first block is complete and could be decrypted, so for bad data lengths just the flag
        // and the log line are fixed.
        if (c.keyLength != 16 && c.keyLength != 32) {
            EXPECT_TRUE(result.bytes.empty());
        }
        if (c.ivLength != 16) {
            EXPECT_TRUE(result.bytes.empty());
        }
    }
}

// --- PBKDF2-HMAC-SHA1: RFC 6070 ---

struct Pbkdf2Vector {
    const char* name;
    // Password and salt are std::string because one vector has NUL characters inside both, and a C
    // string would end at the first of them.
    std::string password;
    std::string salt;
    std::int64_t iterations;
    // PBKDF2 builds its output block by block, so a shorter output is a prefix of a longer one.
    // The vectors here give 16, 20 or 25 bytes, and the test cuts the 32 derived bytes to that
    // length before comparing.
    const char* derivedPrefix; // the RFC's dkLen bytes: a prefix of the 32 derived here
};

class Rfc6070 : public testing::TestWithParam<Pbkdf2Vector> {};

TEST_P(Rfc6070, MatchesTheKnownAnswer) {
    const Pbkdf2Vector& vector = GetParam();
    const SecretBytes derived =
        Crypto::deriveKeyPBKDF2(vector.password, bytesOf(vector.salt), vector.iterations);
    ASSERT_EQ(derived.size(), 32U);
    const Bytes expected = fromHex(vector.derivedPrefix);
    EXPECT_EQ(toHex(std::span(derived).first(expected.size())), vector.derivedPrefix);
}

// The 16,777,216-iteration vector of the RFC belongs to a benchmark, not to a unit test.
INSTANTIATE_TEST_SUITE_P(Pbkdf2HmacSha1, Rfc6070,
                         testing::Values(Pbkdf2Vector{"OneIteration", "password", "salt", 1,
                                                      "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
                                         Pbkdf2Vector{"TwoIterations", "password", "salt", 2,
                                                      "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
                                         Pbkdf2Vector{"FourThousand", "password", "salt", 4096,
                                                      "4b007901b765489abead49d926f721d065a429c1"},
                                         Pbkdf2Vector{
                                             "LongPasswordAndSalt", "passwordPASSWORDpassword",
                                             "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
                                             "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
                                         Pbkdf2Vector{"EmbeddedNul", std::string("pass\0word", 9),
                                                      std::string("sa\0lt", 5), 4096,
                                                      "56fa6aa75548099dcc37d7f03425e0c3"}),
                         [](const auto& test) { return std::string(test.param.name); });

// PBKDF2 written out with HMAC-SHA1 for a few iterations, as an independent computation.
Bytes referencePbkdf2(const Bytes& password, const Bytes& salt, int iterations) {
    Bytes out;
    // Each pass yields the 20 bytes of one SHA-1 result, so two passes give 40 bytes, which are
    // cut to 32 at the end.
    for (std::uint8_t block = 1; out.size() < 32; ++block) {
        Bytes message = salt;
        // The salt is followed by the block number as four big-endian bytes. One counting byte is
        // enough, as only blocks 1 and 2 are needed.
        message.insert(message.end(), {0, 0, 0, block});
        unsigned int length = 0;
        Bytes u(20);
        HMAC(EVP_sha1(), password.data(), static_cast<int>(password.size()), message.data(),
             message.size(), u.data(), &length);
        Bytes t = u;
        // Starts at 1 because the HMAC above was the first iteration: a count of 3 runs this loop
        // twice, and a count of 1 skips it.
        for (int i = 1; i < iterations; ++i) {
            // The copy keeps the HMAC input apart from u, which the same call overwrites.
            const Bytes previous = u;
            HMAC(EVP_sha1(), password.data(), static_cast<int>(password.size()), previous.data(),
                 previous.size(), u.data(), &length);
            for (std::size_t j = 0; j < t.size(); ++j) {
                t[j] ^= u[j];
            }
        }
        out.insert(out.end(), t.begin(), t.end());
    }
    out.resize(32);
    return out;
}

TEST(Crypto, PasswordsAreDerivedFromAllOfTheirUtf8Bytes) {
    // "ä" and "€" are two and three bytes long in UTF-8.
    const std::string password = "p\xC3\xA4sswort\xE2\x82\xAC";
    const Bytes salt = patternBytes(8, 7);
    // The counts 1, 2 and 3 cover no chaining, one chained round and a round that builds on a
    // chained one.
    for (const int iterations : {1, 2, 3}) {
        SCOPED_TRACE(iterations);
        EXPECT_EQ(toHex(Crypto::deriveKeyPBKDF2(password, salt, iterations)),
                  toHex(referencePbkdf2(bytesOf(password), salt, iterations)));
    }
    // One character but three bytes: a length counted in characters would derive from the first
    // byte alone.
    const std::string oneCharacter = "\xE2\x82\xAC";
    EXPECT_EQ(toHex(Crypto::deriveKeyPBKDF2(oneCharacter, salt, 1)),
              toHex(referencePbkdf2(bytesOf(oneCharacter), salt, 1)));
}

TEST(Crypto, IterationCountsOutsideTheRangeDeriveZeros) {
    for (const std::int64_t iterations :
         {std::int64_t{0}, std::int64_t{-1}, std::int64_t{1} << 32, std::int64_t{-(1LL << 40)}}) {
        SCOPED_TRACE(iterations);
        // The result keeps its full 32 bytes, so its size does not tell a refused count from a
        // real key. The two large values have 32 zero low bits and would turn into 0 if they were
        // narrowed to 32 bits.
        EXPECT_EQ(Crypto::deriveKeyPBKDF2("password", bytesOf("salt"), iterations), Bytes(32, 0));
    }
}

// --- MD5: RFC 1321 test suite ---

TEST(Crypto, Md5MatchesTheRfc1321Suite) {
    // The lengths matter as well: the 62-character message leaves no room in its 64-byte block for
    // the end marker and the 8-byte length, and the 80 digits fill more than one block.
    const std::pair<std::string, const char*> suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
         "0",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [message, digest] : suite) {
        EXPECT_EQ(toHex(Crypto::md5Digest(bytesOf(message))), digest) << '"' << message << '"';
    }
}

// --- The MD5-based derivation against OpenSSL's own EVP_BytesToKey ---

TEST(Crypto, DeriveOpenSSLKeyMatchesEvpBytesToKey) {
    for (const std::size_t passwordLength : {0U, 1U, 16U, 31U, 1024U}) {
        SCOPED_TRACE(passwordLength);
        const Bytes password = patternBytes(passwordLength, 11);
        const Bytes salt = patternBytes(8, 12);
        Bytes key(16);
        Bytes iv(16);
        // EVP_BytesToKey derives nothing from a null pointer, even for an empty password.
        const std::uint8_t none = 0;
        // An empty vector may return a null data pointer, so the address of a dummy byte stands in
        // for it; with length 0 that byte is not read.
        const std::uint8_t* data = password.empty() ? &none : password.data();
        // With MD5 and a count of 1, the first 16-byte digest becomes the key and the second,
        // which also hashes the first, becomes the IV. The return value is the key length.
        ASSERT_EQ(EVP_BytesToKey(EVP_aes_128_cbc(), EVP_md5(), salt.data(), data,
                                 static_cast<int>(password.size()), 1, key.data(), iv.data()),
                  16);
        const KeyAndIV derived = Crypto::deriveOpenSSLKey(password, salt);
        EXPECT_EQ(toHex(derived.key), toHex(key));
        EXPECT_EQ(toHex(derived.iv), toHex(iv));
    }
}

// --- Salted blobs ---

TEST(Crypto, SplitSaltedTakesSaltAndCiphertextAndIgnoresTheHeader) {
    // 16 bytes hold a header and a salt with an empty ciphertext, which is still accepted; 17
    // leave one byte of ciphertext, and 1056 leave 1040.
    for (const std::size_t length : {16U, 17U, 1056U}) {
        SCOPED_TRACE(length);
        Bytes blob = patternBytes(length, 13);
        const auto split = Crypto::splitSalted(blob);
        ASSERT_TRUE(split);
        EXPECT_EQ(split->salt, Bytes(blob.begin() + 8, blob.begin() + 16));
        EXPECT_EQ(split->ciphertext, Bytes(blob.begin() + 16, blob.end()));

        // Only bytes 0 to 7 change, so the salt from bytes 8 to 15 and the ciphertext from byte 16
        // on must come out the same.
        std::fill(blob.begin(), blob.begin() + 8, 0xAB);
        const auto otherHeader = Crypto::splitSalted(blob);
        ASSERT_TRUE(otherHeader);
        EXPECT_EQ(otherHeader->salt, split->salt);
        EXPECT_EQ(otherHeader->ciphertext, split->ciphertext);
    }
}

TEST(Crypto, SplitSaltedRefusesBlobsWithoutAWholeSalt) {
    // The smallest accepted blob has 16 bytes, so 15 is the closest refusal, one salt byte short;
    // 8 is a header with no salt at all.
    for (const std::size_t length : {0U, 1U, 8U, 15U}) {
        SCOPED_TRACE(length);
        // Exactly sized on the heap, so that the sanitizer build catches any read past the end.
        const Bytes blob = patternBytes(length, 14);
        EXPECT_FALSE(Crypto::splitSalted(blob));
    }
}

} // namespace
