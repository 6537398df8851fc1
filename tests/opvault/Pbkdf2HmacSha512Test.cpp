// PBKDF2-HMAC-SHA512 against OpenSSL's own PKCS5_PBKDF2_HMAC over the cases where the block
// arithmetic could go wrong: passwords around the 128-byte block (hashed first when longer),
// output lengths around the 64-byte digest, counts of one and more, and the control's slices.

#include "opvault/Pbkdf2HmacSha512.h"

#include "vault/KeyDerivationControl.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// OpenSSL's function returns 1 on success; checking it keeps a failed call from passing off a
// zeroed buffer as the expected bytes.
Bytes reference(const std::string& password, const Bytes& salt, int iterations,
                std::size_t length) {
    Bytes out(length);
    EXPECT_EQ(PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                                static_cast<int>(salt.size()), iterations, EVP_sha512(),
                                static_cast<int>(out.size()), out.data()),
              1);
    return out;
}

Bytes ours(const std::string& password, const Bytes& salt, std::uint32_t iterations,
           std::size_t length, KeyDerivationControl* control = nullptr) {
    // Filled with 0xAA so that a byte the derivation never writes shows up as a difference.
    Bytes out(length, 0xAA);
    EXPECT_TRUE(opvault::pbkdf2HmacSha512(
        {reinterpret_cast<const std::uint8_t*>(password.data()), password.size()}, salt, iterations,
        out, control));
    return out;
}

TEST(Pbkdf2HmacSha512Test, MatchesOpenSslAcrossBlockBoundaries) {
    const Bytes salt{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                     0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f, 0x10};
    // Up to 128 bytes the password is padded with zeros to fill the block; at 129 it is replaced
    // by its digest.
    for (const std::size_t passwordLength : {0, 1, 64, 127, 128, 129, 300}) {
        // A length of 65 needs a second 64-byte block for a single byte, and 200 takes three whole
        // blocks and 8 bytes of a fourth.
        for (const std::size_t length : {1, 32, 63, 64, 65, 128, 200}) {
            // One iteration is the first HMAC alone, with nothing to XOR into it.
            for (const int iterations : {1, 2, 3, 1000}) {
                const std::string password(passwordLength, 'p');
                EXPECT_EQ(ours(password, salt, static_cast<std::uint32_t>(iterations), length),
                          reference(password, salt, iterations, length))
                    << passwordLength << " " << length << " " << iterations;
            }
        }
    }
}

TEST(Pbkdf2HmacSha512Test, WatchedDerivationGivesTheSameBytesAcrossSlices) {
    const Bytes salt(16, 0x5a);
    KeyDerivationControl control;
    std::uint64_t last = 0;
    int looks = 0;
    control.progress = [&](std::uint64_t done, std::uint64_t total) {
        // The total counts iterations over all blocks: 100 bytes need two blocks of 64, so 2 times
        // 5000.
        EXPECT_EQ(total, 2U * 5000U); // two output blocks
        // Progress may repeat a value but must not fall back when the second block begins.
        EXPECT_GE(done, last);
        last = done;
        ++looks;
    };
    EXPECT_EQ(ours("watched", salt, 5000, 100, &control), reference("watched", salt, 5000, 100));
    // Several calls show that progress is reported during the work and not just at its end; the
    // last must report the full 10,000.
    EXPECT_GT(looks, 4);
    EXPECT_EQ(last, 10'000U);
}

TEST(Pbkdf2HmacSha512Test, ZeroIterationsAndCancellingLeaveZeros) {
    const Bytes salt(16, 1);
    // The 0xAA filling makes the zeros below proof that a refused derivation clears the output.
    Bytes out(64, 0xAA);
    EXPECT_FALSE(opvault::pbkdf2HmacSha512({}, salt, 0, out, nullptr));
    EXPECT_EQ(out, Bytes(64, 0));

    KeyDerivationControl control;
    // Set before the call, so the derivation has to notice it without completing.
    control.cancelled = true;
    // Filled again because the first call left zeros, which would otherwise satisfy the last check
    // unaided.
    out.assign(64, 0xAA);
    EXPECT_FALSE(opvault::pbkdf2HmacSha512({}, salt, 100'000, out, &control));
    EXPECT_EQ(out, Bytes(64, 0));
}

} // namespace
