// The health report's costs: assessing 10,000 logins on one core (zxcvbn's strength estimate,
// the digest for reuse, the verdicts), the same with every item decrypted from a vault first, and
// one lookup in a 1 GiB sorted breach list, with the file's pages in memory and evicted.
#include "bench/BenchVault.h"
#include "content/BreachedPasswordFile.h"
#include "content/HealthAudit.h"
#include "content/ItemListing.h"
#include "formats/VaultFormats.h"
#include "vault/DecryptedItem.h"
#include "vault/ListedItem.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace {

// Divided by five in passwords(): 4,000 random passwords, 2,000 words with digits, 2,000 PINs and
// 2,000 repeats.
constexpr std::size_t loginCount = 10'000;

// Passwords as a long-used vault holds them: words with digits and a mark, generated random
// ones, short PINs and a share of passwords used twice.
std::vector<std::string> passwords() {
    static const char* const words[] = {"summer",  "dragon",   "monkey",   "shadow",  "football",
                                        "letmein", "sunshine", "princess", "welcome", "hunter"};
    // The fixed seed gives the same list on each call, so the plain and the vault benchmark assess
    // the same passwords.
    std::mt19937 random(27);
    std::vector<std::string> made;
    // Leaves out l, I, O, 0 and 1.
    constexpr std::string_view alphabet =
        "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789!#$%&*+-=?@";
    for (std::size_t index = 0; index < loginCount; ++index) {
        switch (index % 5) {
        case 0:
        case 1: {
            std::string password;
            // The remainder is 0 to 7, so lengths run from 14 to 21.
            const std::size_t length = 14 + random() % 8;
            for (std::size_t at = 0; at < length; ++at) {
                password += alphabet[random() % alphabet.size()];
            }
            made.push_back(password);
            break;
        }
        case 2:
            made.push_back(std::string(words[random() % 10]) + std::to_string(random() % 3000) +
                           "!");
            break;
        case 3:
            // The remainder is 0 to 8999, so the result runs from 1000 to 9999 and has four digits
            // throughout.
            made.push_back(std::to_string(1000 + random() % 9000));
            break;
        default:
            // First reached at index 4, when four passwords exist, so the remainder is never taken
            // by zero. The pick may itself be a repeat, so some passwords occur more than twice.
            made.push_back(made[random() % made.size()]);
            break;
        }
    }
    return made;
}

std::vector<HealthAudit::Item> auditItems() {
    std::vector<HealthAudit::Item> items;
    const std::vector<std::string> all = passwords();
    for (std::size_t index = 0; index < all.size(); ++index) {
        HealthAudit::Item item;
        item.identifier = std::to_string(index);
        item.title = "Login " + std::to_string(index);
        item.type = "webforms.WebForm";
        item.isLogin = true;
        item.password = all[index];
        // Every seventh item, from index 0 on, gets a plain http address: 1,429 of the 10,000.
        item.websites = {index % 7 == 0 ? "http://site.example" : "https://site.example"};
        // The last item gets 1,300,000,000 + 9,999 * 30,000 = 1,599,970,000, still below the
        // 1,800,000,000 the benchmarks pass to assess.
        item.passwordChanged = 1'300'000'000 + static_cast<std::int64_t>(index) * 30'000;
        items.push_back(std::move(item));
    }
    return items;
}

void assessLogins(benchmark::State& state) {
    const std::vector<HealthAudit::Item> prepared = auditItems();
    for (auto _ : state) {
        // Each pass starts from a fresh copy, so nothing assess may do to an item reaches the next
        // pass. The copying is part of the measured time.
        std::vector<HealthAudit::Item> items = prepared;
        std::vector<HealthAudit::Entry> entries;
        entries.reserve(items.size());
        for (HealthAudit::Item& item : items) {
            entries.push_back(HealthAudit::assess(item, 1'800'000'000, nullptr));
        }
        HealthAudit::Report report = HealthAudit::report(std::move(entries), false);
        // Keeps the compiler from dropping the work because its result is not used.
        benchmark::DoNotOptimize(report);
    }
    state.counters["logins"] = static_cast<double>(prepared.size());
}

BENCHMARK(assessLogins)->Name("Audit/assess/10000")->Unit(benchmark::kMillisecond);

// Built on the first call and kept until exit, so the cost of writing the vault falls outside the
// timed loop.
const BenchVault& loginVault() {
    static const BenchVault vault = [] {
        nlohmann::json items = nlohmann::json::array();
        const std::vector<std::string> all = passwords();
        for (std::size_t index = 0; index < all.size(); ++index) {
            // The JSON library reads a braced list of pairs that each begin with a string as an
            // object, and other lists as an array. So "fields" becomes an array of two objects and
            // "URLs" an array of one; a pair of braces more or less changes the shape.
            items.push_back(
                {{"type", "webforms.WebForm"},
                 {"title", "Login " + std::to_string(index)},
                 {"payload",
                  {{"fields",
                    {{{"name", "login"}, {"value", "user"}, {"designation", "username"}},
                     {{"name", "password"}, {"value", all[index]}, {"designation", "password"}}}},
                   {"URLs", {{{"url", "https://site.example/" + std::to_string(index)}}}}}}});
        }
        return BenchVault(nlohmann::json{{"iterations", 1000}, {"items", items}});
    }();
    return vault;
}

// Opening, loading, unlocking and listing happen once before the loop. Decrypting, converting,
// assessing and reporting are what is timed.
void auditVault(benchmark::State& state) {
    const auto vault = VaultFormats::open(loginVault().path(), VaultReader::Host::LocalFolder);
    if (!vault->loadItems() || !vault->unlock(BenchVault::password)) {
        state.SkipWithError("the login vault does not open");
        return;
    }
    const auto listed = vault->listedItems();
    for (auto _ : state) {
        std::vector<HealthAudit::Entry> entries;
        for (const auto& item : listed) {
            auto decrypted = item->decrypt();
            if (!decrypted) {
                // The error only marks the run as failed; the return is what leaves the loop.
                state.SkipWithError("an item does not decrypt");
                return;
            }
            HealthAudit::Item audited =
                HealthAudit::item(listingOf(*item), std::string(item->identifier()),
                                  decrypted->details, 0, decrypted->updatedAt.value_or(0));
            entries.push_back(HealthAudit::assess(audited, 1'800'000'000, nullptr));
        }
        HealthAudit::Report report = HealthAudit::report(std::move(entries), false);
        benchmark::DoNotOptimize(report);
    }
    state.counters["logins"] = static_cast<double>(listed.size());
}

BENCHMARK(auditVault)->Name("Audit/vault/10000")->Unit(benchmark::kMillisecond);

// A sorted list of about 1 GiB in a temporary directory of its own, made once and removed at
// exit: hashes spread evenly over the 160-bit space (as SHA-1s are), each "HASH:COUNT\r\n" as
// the public list writes them. Every 1000th hash is kept, to look up ones that are there.
class BreachList {
public:
    BreachList() {
        // The process id keeps the folders of two runs at the same time apart.
        m_folder = std::filesystem::temp_directory_path() /
                   ("vorrel-breach-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        m_path = (m_folder / "pwned-passwords-sha1-ordered-by-hash.txt").string();
        // Binary mode writes the line ends as they are given, which the line length below counts
        // on.
        std::FILE* file = std::fopen(m_path.c_str(), "wb");
        std::mt19937_64 random(1);
        constexpr std::uint64_t target = 1ULL << 30;
        // Hash, colon, four-digit count and line end make 47 bytes. 2^30 / 47 gives 22,845,570
        // whole lines, or 1,073,741,790 bytes, 34 short of 1 GiB.
        constexpr std::uint64_t lineBytes = 40 + 1 + 4 + 2;
        const std::uint64_t lines = target / lineBytes;
        // The top 64 bits grow evenly; the lower 96 are random.
        const std::uint64_t step = ~0ULL / lines;
        char line[64];
        for (std::uint64_t index = 0; index < lines; ++index) {
            // Line n draws its top bits from n * step up to, but not including, (n + 1) * step.
            // The lines therefore come out in ascending order without a sort, and the last stays
            // within 64 bits.
            const std::uint64_t high = index * step + random() % step;
            // 16 + 16 + 8 hex digits make the 40 of a hash. The count stays below 10,000 and is
            // padded to four digits, so all lines are equally long; with the closing zero a line
            // takes 48 of the buffer's 64 bytes.
            std::snprintf(line, sizeof line, "%016llX%016llX%08X:%04u\r\n",
                          static_cast<unsigned long long>(high),
                          static_cast<unsigned long long>(random()),
                          static_cast<unsigned>(random()), static_cast<unsigned>(random() % 10000));
            std::fputs(line, file);
            if (index % 1000 == 0) {
                // Only the first 40 characters are kept: the hash without its count.
                m_present.emplace_back(line, 40);
            }
        }
        // Closed before the size is read, so that buffered lines are counted too.
        std::fclose(file);
        m_size = std::filesystem::file_size(m_path);
    }
    ~BreachList() { std::filesystem::remove_all(m_folder); }
    BreachList(const BreachList&) = delete;
    BreachList& operator=(const BreachList&) = delete;

    const std::string& path() const { return m_path; }
    const std::vector<std::string>& present() const { return m_present; }
    std::uint64_t size() const { return m_size; }

private:
    std::filesystem::path m_folder;
    std::string m_path;
    std::vector<std::string> m_present;
    std::uint64_t m_size = 0;
};

// Made on the first call, so a run that filters out the lookups does not write the file. The warm
// and the cold benchmark share it.
BreachList& breachList() {
    static BreachList list;
    return list;
}

// Drops the file's pages from the page cache, so the next lookup reads from the disk.
void evict(const std::string& path) {
    // A descriptor of its own, apart from the one the lookup may hold. Offset 0 with length 0
    // covers the file to its end.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

void breachLookup(benchmark::State& state) {
    // The argument given at registration: 0 leaves the pages in memory, 1 evicts them before each
    // lookup.
    const bool cold = state.range(0) != 0;
    BreachList& list = breachList();
    auto file = BreachedPasswordFile::open(list.path());
    if (!file) {
        state.SkipWithError("the breach list does not open");
        return;
    }
    // Seeded alike for both variants, so warm and cold begin with the same sequence of lookups.
    std::mt19937 random(3);
    std::size_t found = 0;
    for (auto _ : state) {
        if (cold) {
            // The clock stands still while the pages are dropped, so only the lookup is measured.
            state.PauseTiming();
            evict(list.path());
            state.ResumeTiming();
        }
        // Half of the lookups find their hash; the other half are passwords not in the list.
        const bool present = (random() & 1) != 0;
        // The listed hashes are random and have no known password, so they are looked up as
        // hashes; the misses go in as password text.
        auto seen = present ? file->timesSeenHash(list.present()[random() % list.present().size()])
                            : file->timesSeen("not listed " + std::to_string(random()));
        // A failed lookup counts as not found.
        found += seen.value_or(0) > 0 ? 1 : 0;
        benchmark::DoNotOptimize(seen);
    }
    state.counters["GiB"] = static_cast<double>(list.size()) / (1ULL << 30);
    state.counters["found"] = static_cast<double>(found);
}

BENCHMARK(breachLookup)->Name("Breach/lookup/1GiB/warm")->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(breachLookup)->Name("Breach/lookup/1GiB/cold")->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
