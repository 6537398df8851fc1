// OPVault: unlocking (PBKDF2-HMAC-SHA512 at 100,000 iterations, then the two key blobs) against the
// least work the derivation can do, the SHA-512 block transforms alone, one after the other; and
// listing a 10,000-item vault, which decrypts and checks every item's overview.
#define OPENSSL_SUPPRESS_DEPRECATED // SHA512_Transform, for the floor

#include "bench/BenchVault.h"
#include "bench/MarkdownSummary.h"
#include "opvault/OpVaultReader.h"
#include "opvault/Pbkdf2HmacSha512.h"
#include "tools/make-vault/OpVaultWriter.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <string>
#include <system_error>

namespace {

constexpr std::uint32_t kIterations = 100'000;
constexpr std::size_t kItems = 10'000;
constexpr std::array<std::uint8_t, 16> kSalt{0x3a, 0x91, 0x07, 0xc4, 0x5e, 0xd2, 0x68, 0x1f,
                                             0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};

std::span<const std::uint8_t> passwordBytes() {
    return {reinterpret_cast<const std::uint8_t*>(BenchVault::password.data()),
            BenchVault::password.size()};
}

// An OPVault folder that make-vault writes into a temporary directory of its own, kept until the
// program ends.
class BenchOpVault {
public:
    explicit BenchOpVault(nlohmann::json description) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vorrel-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
        }
        m_directory = pattern;
        m_folder = m_directory / "Bench.opvault";
        description["password"] = std::string(BenchVault::password);
        description["seed"] = 20'240'605;
        makevault::writeOpVault(m_folder, description);
    }
    ~BenchOpVault() {
        std::error_code ignored;
        std::filesystem::remove_all(m_directory, ignored);
    }
    BenchOpVault(const BenchOpVault&) = delete;
    BenchOpVault& operator=(const BenchOpVault&) = delete;

    const std::filesystem::path& folder() const { return m_folder; }

    static const BenchOpVault& withIterations(std::uint32_t iterations) {
        static const BenchOpVault vault(nlohmann::json{{"iterations", iterations}});
        return vault;
    }
    // The realistic items of the agile-keychain benchmarks, each with its details, which an
    // OPVault keeps in the band file beside its overview.
    static const BenchOpVault& withItems(std::size_t count) {
        static const BenchOpVault vault([count] {
            nlohmann::json items = BenchVault::realisticItems(count);
            for (nlohmann::json& item : items) {
                item.erase("noFile");
                if (!item["type"].get<std::string>().starts_with("system.folder.")) {
                    item["payload"] = {{"notesPlain", "A note of a few words."}};
                }
            }
            return nlohmann::json{{"iterations", 1000}, {"items", std::move(items)}};
        }());
        return vault;
    }

private:
    std::filesystem::path m_directory;
    std::filesystem::path m_folder;
};

void ours(benchmark::State& state) {
    std::array<std::uint8_t, 64> key{};
    for (auto _ : state) {
        opvault::pbkdf2HmacSha512(passwordBytes(), kSalt, kIterations, key, nullptr);
        benchmark::DoNotOptimize(key.data());
        benchmark::ClobberMemory();
    }
}

void openSsl(benchmark::State& state) {
    std::array<std::uint8_t, 64> key{};
    for (auto _ : state) {
        if (PKCS5_PBKDF2_HMAC(BenchVault::password.data(),
                              static_cast<int>(BenchVault::password.size()), kSalt.data(),
                              static_cast<int>(kSalt.size()), static_cast<int>(kIterations),
                              EVP_sha512(), static_cast<int>(key.size()), key.data()) != 1) {
            state.SkipWithError("PKCS5_PBKDF2_HMAC failed");
            break;
        }
        benchmark::DoNotOptimize(key.data());
        benchmark::ClobberMemory();
    }
}

// Everything the user waits for after pressing Return: the derivation and both key blobs.
void unlock(benchmark::State& state) {
    auto reader = opvault::OpVaultReader::open(BenchOpVault::withIterations(kIterations).folder());
    if (!reader) {
        state.SkipWithError("the bench OPVault does not open");
        return;
    }
    for (auto _ : state) {
        if (!reader->unlock(BenchVault::password, nullptr)) {
            state.SkipWithError("OpVaultReader::unlock failed");
            break;
        }
    }
}

// Two HMACs per iteration of the one 64-byte output block, one SHA-512 block each: 2 x N
// transforms, each waiting for the one before, with nothing else.
void sha512Floor(benchmark::State& state) {
    const std::uint64_t transforms = 2 * std::uint64_t{kIterations};
    SHA512_CTX context;
    SHA512_Init(&context);
    std::array<std::uint8_t, SHA512_CBLOCK> block{};
    for (auto _ : state) {
        for (std::uint64_t i = 0; i < transforms; ++i) {
            SHA512_Transform(&context, block.data());
        }
        benchmark::DoNotOptimize(context);
    }
    state.counters["transforms"] = static_cast<double>(transforms);
}

// Reads folders.js and the band files and decrypts, after checking each item's hmac and its
// overview's MAC, every overview of a 10,000-item vault.
void listOverviews(benchmark::State& state) {
    auto reader = opvault::OpVaultReader::open(BenchOpVault::withItems(kItems).folder());
    if (!reader || !reader->unlock(BenchVault::password, nullptr)) {
        state.SkipWithError("the bench OPVault does not unlock");
        return;
    }
    std::size_t listed = 0;
    for (auto _ : state) {
        const auto listing = reader->list();
        // The realistic folders are filed in each other at random, which once makes a loop: the
        // reader reports it and keeps that folder at the top, so damage is not checked here.
        if (!listing || listing->items.empty()) {
            state.SkipWithError("the listing failed");
            break;
        }
        listed = listing->items.size();
        benchmark::DoNotOptimize(listing->items.data());
    }
    state.counters["items"] = static_cast<double>(listed);
}

BENCHMARK(unlock)->Name("OpVault/unlock/100000")->Unit(benchmark::kMillisecond);
BENCHMARK(ours)->Name("OpVault/pbkdf2HmacSha512/100000")->Unit(benchmark::kMillisecond);
BENCHMARK(openSsl)->Name("OpVault/PKCS5_PBKDF2_HMAC/100000")->Unit(benchmark::kMillisecond);
BENCHMARK(sha512Floor)->Name("OpVault/Sha512Floor/100000")->Unit(benchmark::kMillisecond);
BENCHMARK(listOverviews)->Name("OpVault/listOverviews/10000")->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool ratiosRegistered = [] {
    MarkdownSummary::addRatio("OPVault unlock / SHA-512 floor, 100000 iterations",
                              "OpVault/unlock/100000", "OpVault/Sha512Floor/100000", "<= 1.1");
    MarkdownSummary::addRatio("pbkdf2HmacSha512 / SHA-512 floor, 100000 iterations",
                              "OpVault/pbkdf2HmacSha512/100000", "OpVault/Sha512Floor/100000",
                              "<= 1.1");
    MarkdownSummary::addRatio("PKCS5_PBKDF2_HMAC (SHA-512) / pbkdf2HmacSha512, 100000 iterations",
                              "OpVault/PKCS5_PBKDF2_HMAC/100000",
                              "OpVault/pbkdf2HmacSha512/100000");
    MarkdownSummary::addFigure("OPVault listing of 10,000 items (overviews decrypted)",
                               "OpVault/listOverviews/10000", "", "ms", "< 100");
    return true;
}();

} // namespace
