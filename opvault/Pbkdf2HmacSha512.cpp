// SHA512_Init, SHA512_Update, SHA512_Final and SHA512_Transform are deprecated since OpenSSL 3 in
// favour of EVP, which has no way to run one compression on a saved state. They are still built,
// and SHA512_Transform reaches the same assembly as EVP's SHA-512. Only this file uses them.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "opvault/Pbkdf2HmacSha512.h"

#include "vault/KeyDerivationControl.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

namespace opvault {
namespace {

// Iterations between two looks at the control: about a millisecond in an optimised build and a
// few in a debug or sanitizer build, well within the 100 ms in which a cancelled unlock must stop.
constexpr std::uint32_t kSliceIterations = 2048;

#ifndef OPENSSL_NO_DEPRECATED_3_0

constexpr std::size_t kBlockSize = SHA512_CBLOCK;
constexpr std::size_t kDigestSize = SHA512_DIGEST_LENGTH;
constexpr std::size_t kWords = kDigestSize / 8;
static_assert(kBlockSize == 128 && kDigestSize == 64);

using Words = std::array<SHA_LONG64, kWords>;

void storeBigEndian(SHA_LONG64 word, std::uint8_t* to) {
    for (std::size_t i = 0; i < 8; ++i) {
        to[i] = static_cast<std::uint8_t>(word >> (56 - 8 * i));
    }
}

SHA_LONG64 loadBigEndian(const std::uint8_t* from) {
    SHA_LONG64 word = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        word = word << 8 | from[i];
    }
    return word;
}

// Everything derived from the password, kept together so that one cleanse wipes it.
struct KeyedState {
    std::array<std::uint8_t, kBlockSize> pad;
    SHA512_CTX inner; // after hashing the key block XOR ipad
    SHA512_CTX outer; // after hashing the key block XOR opad
    SHA512_CTX scratch;
    // Only the chaining value of this state changes in the loop; the rest stays that of a state
    // that has hashed one block, which SHA512_Transform does not read.
    SHA512_CTX transform;
    // The message of every HMAC after the first: a 64-byte digest followed by SHA-512's padding for
    // a message of one key block plus 64 bytes.
    std::array<std::uint8_t, kBlockSize> message;
    Words innerWords;
    Words outerWords;
    Words sum; // T_i of RFC 8018
    std::array<std::uint8_t, kDigestSize> derived;
};

// Hashes the message block from the keyed chaining value `key` and puts the digest in its place.
void hashMessage(KeyedState& s, const Words& key) {
    std::ranges::copy(key, s.transform.h);
    SHA512_Transform(&s.transform, s.message.data());
    for (std::size_t w = 0; w < kWords; ++w) {
        storeBigEndian(s.transform.h[w], s.message.data() + 8 * w);
    }
}

// U_1 = HMAC(password, salt || INT(i)), as the sum and in the message block.
void startBlock(KeyedState& s, std::span<const std::uint8_t> salt, std::uint32_t blockIndex) {
    const std::array<std::uint8_t, 4> index{
        static_cast<std::uint8_t>(blockIndex >> 24), static_cast<std::uint8_t>(blockIndex >> 16),
        static_cast<std::uint8_t>(blockIndex >> 8), static_cast<std::uint8_t>(blockIndex)};
    s.scratch = s.inner;
    SHA512_Update(&s.scratch, salt.data(), salt.size());
    SHA512_Update(&s.scratch, index.data(), index.size());
    SHA512_Final(s.message.data(), &s.scratch);
    s.scratch = s.outer;
    SHA512_Update(&s.scratch, s.message.data(), kDigestSize);
    SHA512_Final(s.message.data(), &s.scratch);

    constexpr std::uint64_t messageBits = (kBlockSize + kDigestSize) * 8;
    std::fill(s.message.begin() + kDigestSize, s.message.end(), std::uint8_t{0});
    s.message[kDigestSize] = 0x80;
    s.message[kBlockSize - 2] = static_cast<std::uint8_t>(messageBits >> 8);
    s.message[kBlockSize - 1] = static_cast<std::uint8_t>(messageBits);

    s.transform = s.inner;
    for (std::size_t w = 0; w < kWords; ++w) {
        s.sum[w] = loadBigEndian(s.message.data() + 8 * w);
    }
}

bool derive(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
            std::uint32_t iterations, std::span<std::uint8_t> out, KeyDerivationControl* control) {
    KeyedState s{};

    // K0 of RFC 2104: the key padded with zeros to a block, hashed first when longer than one.
    if (password.size() > kBlockSize) {
        SHA512(password.data(), password.size(), s.pad.data());
    } else {
        std::ranges::copy(password, s.pad.begin());
    }
    for (auto& byte : s.pad) {
        byte ^= 0x36;
    }
    SHA512_Init(&s.inner);
    SHA512_Update(&s.inner, s.pad.data(), s.pad.size());
    for (auto& byte : s.pad) {
        byte ^= 0x36 ^ 0x5c;
    }
    SHA512_Init(&s.outer);
    SHA512_Update(&s.outer, s.pad.data(), s.pad.size());
    std::ranges::copy(s.inner.h, s.innerWords.begin());
    std::ranges::copy(s.outer.h, s.outerWords.begin());

    const std::uint64_t blocks = (out.size() + kDigestSize - 1) / kDigestSize;
    const std::uint64_t total = blocks * iterations;
    std::uint64_t done = 0;
    bool going = true;
    // Unwatched, the whole count is one slice.
    const std::uint32_t slice = control != nullptr ? kSliceIterations : UINT32_MAX;
    std::uint32_t blockIndex = 1;
    for (std::size_t offset = 0; offset < out.size() && going; offset += kDigestSize) {
        startBlock(s, salt, blockIndex++);
        for (std::uint32_t j = 1; j < iterations && going;) {
            const std::uint32_t end = iterations - j > slice ? j + slice : iterations;
            for (; j < end; ++j) {
                hashMessage(s, s.innerWords);
                hashMessage(s, s.outerWords);
                for (std::size_t w = 0; w < kWords; ++w) {
                    s.sum[w] ^= s.transform.h[w];
                }
            }
            going = reportAndGoOn(control, done + j, total);
        }
        for (std::size_t w = 0; w < kWords; ++w) {
            storeBigEndian(s.sum[w], s.derived.data() + 8 * w);
        }
        std::copy_n(s.derived.begin(), std::min(kDigestSize, out.size() - offset),
                    out.begin() + static_cast<std::ptrdiff_t>(offset));
        done += iterations;
    }

    OPENSSL_cleanse(&s, sizeof s);
    return going && reportAndGoOn(control, total, total);
}

#else

// An OpenSSL built without its deprecated interfaces has no SHA-512 block function. Its PBKDF2
// takes int counts; beyond them it derives nothing. It cannot be stopped midway: the control is
// only asked before and after.
bool derive(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
            std::uint32_t iterations, std::span<std::uint8_t> out, KeyDerivationControl* control) {
    if (!reportAndGoOn(control, 0, iterations)) {
        return false;
    }
    constexpr std::size_t limit = INT_MAX;
    const bool fits = password.size() <= limit && salt.size() <= limit && iterations <= limit &&
                      out.size() <= limit;
    if (!fits || PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()),
                                   static_cast<int>(password.size()), salt.data(),
                                   static_cast<int>(salt.size()), static_cast<int>(iterations),
                                   EVP_sha512(), static_cast<int>(out.size()), out.data()) != 1) {
        return false;
    }
    return reportAndGoOn(control, iterations, iterations);
}

#endif

} // namespace

bool pbkdf2HmacSha512(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                      std::uint32_t iterations, std::span<std::uint8_t> out,
                      KeyDerivationControl* control) {
    if (iterations == 0 || !derive(password, salt, iterations, out, control)) {
        OPENSSL_cleanse(out.data(), out.size());
        std::ranges::fill(out, std::uint8_t{0});
        return false;
    }
    return true;
}

} // namespace opvault
