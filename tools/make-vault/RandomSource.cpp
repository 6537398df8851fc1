/*
 * Answers requests for bytes from OpenSSL's generator or, when seeded, by hashing seed, label and
 * a block counter with SHA-256. below() builds its number from bytes(). Nothing changes between
 * calls, so a seeded source repeats itself for a repeated label, and a shorter answer is the start
 * of a longer one; separate purposes therefore need separate labels.
 */
#include "tools/make-vault/RandomSource.h"

#include <array>
#include <climits>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace makevault {

RandomSource RandomSource::seeded(std::uint64_t seed) {
    return RandomSource(seed);
}

RandomSource RandomSource::system() {
    return RandomSource(std::nullopt);
}

std::vector<std::uint8_t> RandomSource::bytes(std::string_view label, std::size_t count) const {
    std::vector<std::uint8_t> out(count);
    if (count == 0) {
        return out;
    }
    if (!seed_) {
        // RAND_bytes takes an int, so the size is checked before the cast.
        if (count > INT_MAX || RAND_bytes(out.data(), static_cast<int>(count)) != 1) {
            throw std::runtime_error("make-vault: the system's random generator failed");
        }
        return out;
    }
    std::array<std::uint8_t, 8> seedBytes{};
    for (std::size_t i = 0; i < seedBytes.size(); ++i) {
        // Least significant byte first: seed 0x0102 gives 02 01 followed by six zeros. Changing
        // this order would change all seeded output.
        seedBytes[i] = static_cast<std::uint8_t>(*seed_ >> (8 * i));
    }
    std::size_t filled = 0;
    // Each block yields 32 bytes, so 40 bytes take all of block 0 and the first 8 of block 1.
    for (std::uint32_t block = 0; filled < count; ++block) {
        const std::array<std::uint8_t, 4> counter{
            static_cast<std::uint8_t>(block >> 24), static_cast<std::uint8_t>(block >> 16),
            static_cast<std::uint8_t>(block >> 8), static_cast<std::uint8_t>(block)};
        std::array<std::uint8_t, 32> digest{};
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        const bool ok = context != nullptr && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) &&
                        EVP_DigestUpdate(context, seedBytes.data(), seedBytes.size()) &&
                        EVP_DigestUpdate(context, label.data(), label.size()) &&
                        EVP_DigestUpdate(context, counter.data(), counter.size()) &&
                        EVP_DigestFinal_ex(context, digest.data(), nullptr);
        // Freed before the check, so the throw below leaks nothing; a null context is accepted.
        EVP_MD_CTX_free(context);
        if (!ok) {
            throw std::runtime_error("make-vault: SHA-256 failed");
        }
        for (std::size_t i = 0; i < digest.size() && filled < count; ++i) {
            out[filled++] = digest[i];
        }
    }
    return out;
}

std::uint64_t RandomSource::below(std::string_view label, std::uint64_t bound) const {
    const std::vector<std::uint8_t> raw = bytes(label, 8);
    std::uint64_t value = 0;
    for (const std::uint8_t byte : raw) {
        // The first byte ends up as the most significant one.
        value = (value << 8) | byte;
    }
    // The bounds in use are tiny next to 2^64, so the modulo bias does not matter here.
    return value % bound;
}

} // namespace makevault
