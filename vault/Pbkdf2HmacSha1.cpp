// SHA1_Init, SHA1_Update, SHA1_Final and SHA1_Transform are deprecated since OpenSSL 3 in favour
// of EVP, which has no way to run one compression on a saved state. They are still built, and
// SHA1_Transform reaches the same assembly (SHA instructions where the processor has them) as
// EVP's SHA-1. Only this file uses them.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "vault/Pbkdf2HmacSha1.h"

#include "vault/KeyDerivationControl.h"
#include "vault/Pbkdf2Sha1Instructions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Iterations between two looks at the control: under half a millisecond in an optimised build and
// a few milliseconds in a debug or sanitizer build, well within the 100 ms in which a cancelled
// unlock must stop, and too rare to cost anything measurable.
constexpr std::uint32_t kSliceIterations = 4096;

#ifndef OPENSSL_NO_DEPRECATED_3_0

constexpr std::size_t blockSize = SHA_CBLOCK;
constexpr std::size_t digestSize = SHA_DIGEST_LENGTH;
static_assert(blockSize == 64 && digestSize == 20);

void storeBigEndian(std::uint32_t word, std::uint8_t* to) {
    to[0] = static_cast<std::uint8_t>(word >> 24);
    to[1] = static_cast<std::uint8_t>(word >> 16);
    to[2] = static_cast<std::uint8_t>(word >> 8);
    to[3] = static_cast<std::uint8_t>(word);
}

std::uint32_t loadBigEndian(const std::uint8_t* from) {
    return std::uint32_t{from[0]} << 24 | std::uint32_t{from[1]} << 16 |
           std::uint32_t{from[2]} << 8 | std::uint32_t{from[3]};
}

static_assert(offsetof(SHA_CTX, h0) == 0 && offsetof(SHA_CTX, h4) == 16);

#if defined(__SSE2__)

// The five words of a SHA-1 chaining value, moved the way OpenSSL's SHA-NI code loads and stores
// them: four words in one 16-byte access, then the fifth. Each hand-over between that code and
// this loop is then a load of exactly what one store wrote, which the processor forwards, instead
// of a wide load over narrower stores (or the reverse), which stalls until the stores retire and
// cost a third of the time of a transform. (OpenSSL's code for processors without SHA
// instructions moves the words one by one; there the loop pays that stall, on a slower transform.)
struct Words {
    __m128i head; // h0 to h3
    std::uint32_t tail;
};

Words load(const SHA_CTX& state) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state)), state.h4};
}

void store(const Words& words, SHA_CTX& state) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state), words.head);
    state.h4 = words.tail;
}

// Bytes 0 to 31 of a message block: the 20-byte digest big-endian, then the padding's 0x80 and
// zeros.
void storeMessage(const Words& words, std::uint8_t* block) {
    __m128i head = _mm_shufflehi_epi16(_mm_shufflelo_epi16(words.head, 0xb1), 0xb1);
    head = _mm_or_si128(_mm_slli_epi16(head, 8), _mm_srli_epi16(head, 8));
    const __m128i tail =
        _mm_or_si128(_mm_cvtsi32_si128(static_cast<int>(std::byteswap(words.tail))),
                     _mm_set_epi32(0, 0, 0x80, 0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(block), head);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(block + 16), tail);
}

void accumulate(Words& sum, const Words& words) {
    sum.head = _mm_xor_si128(sum.head, words.head);
    sum.tail ^= words.tail;
}

std::array<std::uint32_t, 5> toArray(const Words& words) {
    std::array<std::uint32_t, 5> array{};
    _mm_storeu_si128(reinterpret_cast<__m128i*>(array.data()), words.head);
    array[4] = words.tail;
    return array;
}

Words fromArray(const std::array<std::uint32_t, 5>& array) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(array.data())), array[4]};
}

#else

struct Words {
    std::array<std::uint32_t, 5> words;
};

Words load(const SHA_CTX& state) {
    return {{state.h0, state.h1, state.h2, state.h3, state.h4}};
}

void store(const Words& words, SHA_CTX& state) {
    state.h0 = words.words[0];
    state.h1 = words.words[1];
    state.h2 = words.words[2];
    state.h3 = words.words[3];
    state.h4 = words.words[4];
}

// Bytes 0 to 19 of a message block: the digest big-endian.
void storeMessage(const Words& words, std::uint8_t* block) {
    for (std::size_t w = 0; w < words.words.size(); ++w) {
        storeBigEndian(words.words[w], block + 4 * w);
    }
}

void accumulate(Words& sum, const Words& words) {
    for (std::size_t w = 0; w < sum.words.size(); ++w) {
        sum.words[w] ^= words.words[w];
    }
}

std::array<std::uint32_t, 5> toArray(const Words& words) {
    return words.words;
}

Words fromArray(const std::array<std::uint32_t, 5>& array) {
    return {array};
}

#endif

// One output block T_i in the making.
struct Lane {
    SHA_CTX transform;
    // The message of every HMAC after the first: a 20-byte digest followed by SHA-1's padding for
    // a message of one key block plus 20 bytes.
    std::array<std::uint8_t, blockSize> message;
    Words sum; // T_i of RFC 8018
};

// Everything derived from the password, kept together so that one cleanse wipes it.
struct KeyedState {
    std::array<std::uint8_t, blockSize> pad;
    SHA_CTX inner; // after hashing the key block XOR ipad
    SHA_CTX outer; // after hashing the key block XOR opad
    SHA_CTX scratch;
    Words innerWords;
    Words outerWords;
    std::array<Lane, 2> lanes;
    Pbkdf2Lanes registers; // the lanes as the loop on SHA instructions takes them
    std::array<std::uint8_t, digestSize> derived;
};

// U_1 = HMAC(password, salt || INT(i)), as the lane's sum and in its message block.
void startLane(KeyedState& s, Lane& lane, std::span<const std::uint8_t> salt,
               std::uint32_t blockIndex) {
    std::array<std::uint8_t, 4> index{};
    storeBigEndian(blockIndex, index.data());
    s.scratch = s.inner;
    SHA1_Update(&s.scratch, salt.data(), salt.size());
    SHA1_Update(&s.scratch, index.data(), index.size());
    SHA1_Final(lane.message.data(), &s.scratch);
    s.scratch = s.outer;
    SHA1_Update(&s.scratch, lane.message.data(), digestSize);
    SHA1_Final(lane.message.data(), &s.scratch);

    constexpr std::uint64_t messageBits = (blockSize + digestSize) * 8;
    std::fill(lane.message.begin() + digestSize, lane.message.end(), std::uint8_t{0});
    lane.message[digestSize] = 0x80;
    lane.message[blockSize - 2] = static_cast<std::uint8_t>(messageBits >> 8);
    lane.message[blockSize - 1] = static_cast<std::uint8_t>(messageBits);

    // Only the chaining value of this state changes from here on; the rest stays that of a state
    // that has hashed one block, which SHA1_Transform does not read.
    lane.transform = s.inner;
    lane.transform.h0 = loadBigEndian(lane.message.data());
    lane.transform.h1 = loadBigEndian(lane.message.data() + 4);
    lane.transform.h2 = loadBigEndian(lane.message.data() + 8);
    lane.transform.h3 = loadBigEndian(lane.message.data() + 12);
    lane.transform.h4 = loadBigEndian(lane.message.data() + 16);
    lane.sum = load(lane.transform);
}

// Hashes the lane's message block from the keyed state `key` and puts the digest in its place.
Words hashMessage(Lane& lane, const Words& key) {
    store(key, lane.transform);
    SHA1_Transform(&lane.transform, lane.message.data());
    const Words digest = load(lane.transform);
    storeMessage(digest, lane.message.data());
    return digest;
}

// `count` iterations of the first lane, and of the second when `twoLanes`, through
// SHA1_Transform.
void iteratePortable(KeyedState& s, bool twoLanes, std::uint32_t count) {
    auto& [first, second] = s.lanes;
    if (twoLanes) {
        for (std::uint32_t j = 0; j < count; ++j) {
            hashMessage(first, s.innerWords);
            hashMessage(second, s.innerWords);
            accumulate(first.sum, hashMessage(first, s.outerWords));
            accumulate(second.sum, hashMessage(second, s.outerWords));
        }
    } else {
        for (std::uint32_t j = 0; j < count; ++j) {
            hashMessage(first, s.innerWords);
            accumulate(first.sum, hashMessage(first, s.outerWords));
        }
    }
}

// The same on the SHA instructions, which always run two lanes: a lone first lane has a copy of
// itself beside it, which adds next to no time, as the two chains overlap.
void iterateOnSha1Instructions(KeyedState& s, bool twoLanes, std::uint32_t count) {
    auto& [first, second] = s.lanes;
    auto& r = s.registers;
    r.inner = toArray(s.innerWords);
    r.outer = toArray(s.outerWords);
    r.u[0] = toArray(load(first.transform));
    r.sum[0] = toArray(first.sum);
    const Lane& other = twoLanes ? second : first;
    r.u[1] = toArray(load(other.transform));
    r.sum[1] = toArray(other.sum);
    iterateWithSha1Instructions(r, count);
    store(fromArray(r.u[0]), first.transform);
    first.sum = fromArray(r.sum[0]);
    if (twoLanes) {
        store(fromArray(r.u[1]), second.transform);
        second.sum = fromArray(r.sum[1]);
    }
}

void finishLane(KeyedState& s, const Lane& lane, std::span<std::uint8_t> out) {
    const auto sum = toArray(lane.sum);
    for (std::size_t w = 0; w < sum.size(); ++w) {
        storeBigEndian(sum[w], s.derived.data() + 4 * w);
    }
    std::copy_n(s.derived.begin(), std::min(digestSize, out.size()), out.begin());
}

bool derive(Pbkdf2Engine engine, std::span<const std::uint8_t> password,
            std::span<const std::uint8_t> salt, std::uint32_t iterations,
            std::span<std::uint8_t> out, KeyDerivationControl* control) {
    KeyedState s{};

    // K0 of RFC 2104: the key padded with zeros to a block, hashed first when longer than one.
    if (password.size() > blockSize) {
        SHA1(password.data(), password.size(), s.pad.data());
    } else {
        std::ranges::copy(password, s.pad.begin());
    }
    for (auto& byte : s.pad) {
        byte ^= 0x36;
    }
    SHA1_Init(&s.inner);
    SHA1_Update(&s.inner, s.pad.data(), s.pad.size());
    for (auto& byte : s.pad) {
        byte ^= 0x36 ^ 0x5c;
    }
    SHA1_Init(&s.outer);
    SHA1_Update(&s.outer, s.pad.data(), s.pad.size());
    s.innerWords = load(s.inner);
    s.outerWords = load(s.outer);

    // Output blocks are independent, and one transform waits for the one before it: two blocks
    // derived side by side keep the processor busy with one while the other's result is pending
    // (a 32-byte key takes about two thirds of the time of its two blocks one after the other).
    // The iterations run in slices; between two slices the control hears how far the derivation
    // is and may stop it.
    auto& [first, second] = s.lanes;
    std::uint32_t blockIndex = 1;
    const std::uint64_t passes = (out.size() + 2 * digestSize - 1) / (2 * digestSize);
    const std::uint64_t total = passes * iterations;
    std::uint64_t done = 0;
    bool going = true;
    // Unwatched, the whole count is one slice.
    const std::uint32_t slice = control != nullptr ? kSliceIterations : UINT32_MAX;
    for (std::size_t offset = 0; offset < out.size() && going; offset += 2 * digestSize) {
        const auto rest = out.subspan(offset);
        const bool twoLanes = rest.size() > digestSize;
        startLane(s, first, salt, blockIndex++);
        if (twoLanes) {
            startLane(s, second, salt, blockIndex++);
        }
        for (std::uint32_t j = 1; j < iterations && going;) {
            const std::uint32_t count = iterations - j > slice ? slice : iterations - j;
            if (engine == Pbkdf2Engine::Sha1Instructions) {
                iterateOnSha1Instructions(s, twoLanes, count);
            } else {
                iteratePortable(s, twoLanes, count);
            }
            j += count;
            going = reportAndGoOn(control, done + j, total);
        }
        if (twoLanes) {
            finishLane(s, second, rest.subspan(digestSize));
        }
        finishLane(s, first, rest);
        done += iterations;
    }

    OPENSSL_cleanse(&s, sizeof s);
    return going && reportAndGoOn(control, total, total);
}

#else

// An OpenSSL built without its deprecated interfaces has no SHA-1 block function. Its PBKDF2
// takes int counts; beyond them it derives nothing, as for 0 iterations.
// OpenSSL's derivation cannot be stopped midway: the control is only asked before and after.
bool derive(Pbkdf2Engine /*engine*/, std::span<const std::uint8_t> password,
            std::span<const std::uint8_t> salt, std::uint32_t iterations,
            std::span<std::uint8_t> out, KeyDerivationControl* control) {
    if (!reportAndGoOn(control, 0, iterations)) {
        return false;
    }
    constexpr std::size_t limit = INT_MAX;
    const bool fits = password.size() <= limit && salt.size() <= limit && iterations <= limit &&
                      out.size() <= limit;
    if (!fits || PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()),
                                   static_cast<int>(password.size()), salt.data(),
                                   static_cast<int>(salt.size()), static_cast<int>(iterations),
                                   EVP_sha1(), static_cast<int>(out.size()), out.data()) != 1) {
        std::ranges::fill(out, std::uint8_t{0});
    }
    return reportAndGoOn(control, iterations, iterations);
}

#endif

} // namespace

void pbkdf2HmacSha1(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                    std::uint32_t iterations, std::span<std::uint8_t> out) {
    pbkdf2HmacSha1(password, salt, iterations, out, nullptr);
}

bool pbkdf2HmacSha1(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                    std::uint32_t iterations, std::span<std::uint8_t> out,
                    KeyDerivationControl* control) {
    return pbkdf2HmacSha1(fastestPbkdf2Engine(), password, salt, iterations, out, control);
}

Pbkdf2Engine fastestPbkdf2Engine() {
#ifndef OPENSSL_NO_DEPRECATED_3_0
    if (sha1InstructionsAvailable()) {
        return Pbkdf2Engine::Sha1Instructions;
    }
#endif
    return Pbkdf2Engine::Portable;
}

bool pbkdf2HmacSha1(Pbkdf2Engine engine, std::span<const std::uint8_t> password,
                    std::span<const std::uint8_t> salt, std::uint32_t iterations,
                    std::span<std::uint8_t> out, KeyDerivationControl* control) {
    if (engine == Pbkdf2Engine::Sha1Instructions &&
        fastestPbkdf2Engine() != Pbkdf2Engine::Sha1Instructions) {
        engine = Pbkdf2Engine::Portable;
    }
    if (iterations == 0) {
        std::ranges::fill(out, std::uint8_t{0});
        return reportAndGoOn(control, 0, 0);
    }
    if (!derive(engine, password, salt, iterations, out, control)) {
        OPENSSL_cleanse(out.data(), out.size());
        std::ranges::fill(out, std::uint8_t{0});
        return false;
    }
    return true;
}
