// Unlocking: the whole of Vault::authenticate on a vault of each iteration count, its key
// derivation (our PBKDF2-HMAC-SHA1, on each of its engines) against OpenSSL's, and all of them
// against the least work PBKDF2 can do, the SHA-1 block transforms alone: through OpenSSL's
// SHA1_Transform and straight on the SHA instructions.
#define OPENSSL_SUPPRESS_DEPRECATED // SHA1_Transform, for the floor

#include "agilekeychain/Vault.h"
#include "bench/BenchVault.h"
#include "bench/MarkdownSummary.h"
#include "vault/Pbkdf2HmacSha1.h"
#include "vault/Pbkdf2Sha1Instructions.h"
#include "vault/Sha1InstructionRounds.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view password = "correct horse battery staple";
constexpr std::array<std::uint8_t, 8> salt{0x3a, 0x91, 0x07, 0xc4, 0x5e, 0xd2, 0x68, 0x1f};
constexpr std::size_t keyLength = 32; // AES-128 key and IV
constexpr std::uint32_t iterationCounts[] = {10'000, 100'000};

const auto* passwordBytes() {
    return reinterpret_cast<const std::uint8_t*>(password.data());
}

std::uint32_t iterations(const benchmark::State& state) {
    return static_cast<std::uint32_t>(state.range(0));
}

void ours(benchmark::State& state) {
    std::array<std::uint8_t, keyLength> key{};
    for (auto _ : state) {
        pbkdf2HmacSha1({passwordBytes(), password.size()}, salt, iterations(state), key);
        benchmark::DoNotOptimize(key.data());
        benchmark::ClobberMemory();
    }
}

void onEngine(benchmark::State& state, Pbkdf2Engine engine) {
    if (engine != Pbkdf2Engine::Portable && fastestPbkdf2Engine() != engine) {
        state.SkipWithError("this processor lacks the engine");
        return;
    }
    std::array<std::uint8_t, keyLength> key{};
    for (auto _ : state) {
        pbkdf2HmacSha1(engine, {passwordBytes(), password.size()}, salt, iterations(state), key,
                       nullptr);
        benchmark::DoNotOptimize(key.data());
        benchmark::ClobberMemory();
    }
}

void portable(benchmark::State& state) {
    onEngine(state, Pbkdf2Engine::Portable);
}

void sha1Instructions(benchmark::State& state) {
    onEngine(state, Pbkdf2Engine::Sha1Instructions);
}

// Reads and parses the key file, derives the key-entry key, unwraps the vault key and checks it:
// everything the user waits for after pressing Return.
void authenticate(benchmark::State& state) {
    const BenchVault& folder = BenchVault::withIterations(iterations(state));
    const auto vault = Vault::initWithPath(folder.path(), Vault::Host::Dropbox);
    for (auto _ : state) {
        if (!vault->authenticate(BenchVault::password)) {
            state.SkipWithError("Vault::authenticate failed");
            break;
        }
        // A pointer: DoNotOptimize of a const object is deprecated (Google Benchmark 1.9).
        const auto* key = &vault->encryptionKey();
        benchmark::DoNotOptimize(key);
    }
}

void openSsl(benchmark::State& state) {
    std::array<std::uint8_t, keyLength> key{};
    for (auto _ : state) {
        const int status =
            PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                              static_cast<int>(salt.size()), static_cast<int>(iterations(state)),
                              EVP_sha1(), static_cast<int>(key.size()), key.data());
        if (status != 1) {
            state.SkipWithError("PKCS5_PBKDF2_HMAC failed");
            break;
        }
        benchmark::DoNotOptimize(key.data());
        benchmark::ClobberMemory();
    }
}

// Two HMACs per iteration for each of the two 20-byte blocks of a 32-byte key, one SHA-1 block
// each: 4 x N transforms, each waiting for the one before, with nothing else.
void sha1Floor(benchmark::State& state) {
    const std::uint64_t transforms = 4 * std::uint64_t{iterations(state)};
    SHA_CTX context;
    SHA1_Init(&context);
    std::array<std::uint8_t, SHA_CBLOCK> block{};
    for (auto _ : state) {
        for (std::uint64_t i = 0; i < transforms; ++i) {
            SHA1_Transform(&context, block.data());
        }
        benchmark::DoNotOptimize(context);
    }
    state.counters["transforms"] = static_cast<double>(transforms);
}

// The same 4 x N transforms as two independent chains taken in turn, as the two output blocks of
// a key are: the least an unlock can take through SHA1_Transform.
void sha1TwoChainFloor(benchmark::State& state) {
    const std::uint64_t transforms = 4 * std::uint64_t{iterations(state)};
    std::array<SHA_CTX, 2> contexts{};
    SHA1_Init(&contexts[0]);
    SHA1_Init(&contexts[1]);
    std::array<std::array<std::uint8_t, SHA_CBLOCK>, 2> blocks{};
    for (auto _ : state) {
        for (std::uint64_t i = 0; i < transforms / 2; ++i) {
            SHA1_Transform(&contexts[0], blocks[0].data());
            SHA1_Transform(&contexts[1], blocks[1].data());
        }
        benchmark::DoNotOptimize(contexts);
    }
    state.counters["transforms"] = static_cast<double>(transforms);
}

#if defined(VORREL_HAS_SHA1_INSTRUCTIONS)

// `pairs` compressions of a fixed block on each of two chains, taken side by side.
[[gnu::target("sha,sse4.1")]] void compressTwoChains(std::uint64_t pairs) {
    Sha1InstructionState states[2] = {{_mm_set1_epi32(1), _mm_setzero_si128()},
                                      {_mm_set1_epi32(2), _mm_setzero_si128()}};
    for (std::uint64_t i = 0; i < pairs; ++i) {
        Sha1InstructionBlock blocks[2] = {};
        // The block is not known to the compiler, so its words are expanded anew each time, as
        // PBKDF2's are, instead of once before the loop.
        for (auto& block : blocks) {
            __asm__ volatile("" : "+x"(block.w0), "+x"(block.w1), "+x"(block.w2), "+x"(block.w3));
        }
        compressTwo(states, blocks);
    }
    benchmark::DoNotOptimize(states);
}

#endif

// The same 4 x N transforms as two chains straight on the SHA instructions, with no call, no
// state in memory and no HMAC around them: the least the processor can take.
void sha1InstructionTwoChainFloor(benchmark::State& state) {
    if (!sha1InstructionsAvailable()) {
        state.SkipWithError("this processor has no SHA instructions");
        return;
    }
    const std::uint64_t transforms = 4 * std::uint64_t{iterations(state)};
    for (auto _ : state) {
#if defined(VORREL_HAS_SHA1_INSTRUCTIONS)
        compressTwoChains(transforms / 2);
#endif
    }
    state.counters["transforms"] = static_cast<double>(transforms);
}

void forEachIterationCount(benchmark::internal::Benchmark* benchmark) {
    for (const auto count : iterationCounts) {
        benchmark->Arg(count);
    }
    benchmark->Unit(benchmark::kMillisecond);
}

BENCHMARK(authenticate)->Name("Unlock/authenticate")->Apply(forEachIterationCount);
BENCHMARK(ours)->Name("Unlock/pbkdf2HmacSha1")->Apply(forEachIterationCount);
BENCHMARK(portable)->Name("Unlock/pbkdf2HmacSha1Portable")->Apply(forEachIterationCount);
BENCHMARK(sha1Instructions)
    ->Name("Unlock/pbkdf2HmacSha1Sha1Instructions")
    ->Apply(forEachIterationCount);
BENCHMARK(openSsl)->Name("Unlock/PKCS5_PBKDF2_HMAC")->Apply(forEachIterationCount);
BENCHMARK(sha1Floor)->Name("Unlock/Sha1Floor")->Apply(forEachIterationCount);
BENCHMARK(sha1TwoChainFloor)->Name("Unlock/Sha1TwoChainFloor")->Apply(forEachIterationCount);
BENCHMARK(sha1InstructionTwoChainFloor)
    ->Name("Unlock/Sha1InstructionTwoChainFloor")
    ->Apply(forEachIterationCount);

[[maybe_unused]] const bool ratiosRegistered = [] {
    for (const auto count : iterationCounts) {
        const std::string n = std::to_string(count);
        MarkdownSummary::addRatio("authenticate / SHA-1 floor, " + n + " iterations",
                                  "Unlock/authenticate/" + n, "Unlock/Sha1Floor/" + n, "<= 1.2");
        MarkdownSummary::addRatio("authenticate / two-chain SHA-1 floor, " + n + " iterations",
                                  "Unlock/authenticate/" + n, "Unlock/Sha1TwoChainFloor/" + n);
        MarkdownSummary::addRatio("PKCS5_PBKDF2_HMAC / authenticate, " + n + " iterations",
                                  "Unlock/PKCS5_PBKDF2_HMAC/" + n, "Unlock/authenticate/" + n,
                                  ">= 3.5");
        MarkdownSummary::addRatio("pbkdf2HmacSha1 / SHA-1 floor, " + n + " iterations",
                                  "Unlock/pbkdf2HmacSha1/" + n, "Unlock/Sha1Floor/" + n, "<= 1.2");
        MarkdownSummary::addRatio("PKCS5_PBKDF2_HMAC / pbkdf2HmacSha1, " + n + " iterations",
                                  "Unlock/PKCS5_PBKDF2_HMAC/" + n, "Unlock/pbkdf2HmacSha1/" + n,
                                  ">= 3.5");
        MarkdownSummary::addRatio("pbkdf2HmacSha1 / two-chain SHA-1 floor, " + n + " iterations",
                                  "Unlock/pbkdf2HmacSha1/" + n, "Unlock/Sha1TwoChainFloor/" + n,
                                  "<= 1.05");
        MarkdownSummary::addRatio(
            "pbkdf2HmacSha1 / two-chain SHA-instruction floor, " + n + " iterations",
            "Unlock/pbkdf2HmacSha1/" + n, "Unlock/Sha1InstructionTwoChainFloor/" + n, "<= 1.05");
        MarkdownSummary::addRatio(
            "authenticate / two-chain SHA-instruction floor, " + n + " iterations",
            "Unlock/authenticate/" + n, "Unlock/Sha1InstructionTwoChainFloor/" + n);
        MarkdownSummary::addRatio("portable engine / two-chain SHA-1 floor, " + n + " iterations",
                                  "Unlock/pbkdf2HmacSha1Portable/" + n,
                                  "Unlock/Sha1TwoChainFloor/" + n);
        MarkdownSummary::addRatio("SHA-instruction engine / two-chain SHA-instruction floor, " + n +
                                      " iterations",
                                  "Unlock/pbkdf2HmacSha1Sha1Instructions/" + n,
                                  "Unlock/Sha1InstructionTwoChainFloor/" + n, "<= 1.05");
        MarkdownSummary::addRatio("portable engine / SHA-instruction engine, " + n + " iterations",
                                  "Unlock/pbkdf2HmacSha1Portable/" + n,
                                  "Unlock/pbkdf2HmacSha1Sha1Instructions/" + n);
        MarkdownSummary::addRatio(
            "two-chain SHA-1 floor / two-chain SHA-instruction floor, " + n + " iterations",
            "Unlock/Sha1TwoChainFloor/" + n, "Unlock/Sha1InstructionTwoChainFloor/" + n);
    }
    return true;
}();

} // namespace
