/*
 * Builds throwaway password vaults for benchmarks from generated item descriptions. A BenchVault
 * makes its own temporary directory, completes the JSON description it was given and hands it to
 * makevault::writeVault. withIterations and withIndexRows go through shared(), which keeps one
 * vault per requested number in a map owned by the calling function. The rows come from
 * realisticItems, where one Sequence drives each choice, so adding, removing or reordering a draw
 * changes the rows that follow.
 */
#include "bench/BenchVault.h"

#include "tools/make-vault/VaultWriter.h"

#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// Used twice: it starts the Sequence behind the item descriptions, and it goes to the vault writer
// as the description's "seed".
constexpr std::uint64_t seed = 20'240'605;

// SplitMix64: a fixed sequence on every platform, unlike the standard distributions.
class Sequence {
public:
    explicit Sequence(std::uint64_t start) : m_state(start) {}

    std::uint64_t next() {
        // The state only ever advances by this constant, and unsigned overflow wraps by
        // definition. The lines below scramble a copy, so the output never feeds back into the
        // state.
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // The result lies in 0 to bound - 1. bound must not be zero, since the modulo would divide by
    // it.
    std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }
    // below(100) yields 0 to 99, so 0 percent never hits and 100 percent always does.
    bool chance(unsigned percent) { return below(100) < percent; }
    template <typename T, std::size_t N> const T& pick(const std::array<T, N>& from) {
        return from[below(N)];
    }

private:
    std::uint64_t m_state;
};

struct TypeShare {
    std::string_view type;
    // Share out of 1000. pickType rolls 0 to 999 against these, so the table has to total 1000: a
    // smaller sum would give the remainder to the first type, a larger one would starve the last.
    unsigned perMille;
};

// Roughly the mix of a vault kept for years.
constexpr std::array<TypeShare, 12> typeShares{{
    {"webforms.WebForm", 700},
    {"securenotes.SecureNote", 80},
    {"passwords.Password", 60},
    {"wallet.computer.License", 40},
    {"wallet.financial.CreditCard", 30},
    {"system.folder.Regular", 20},
    {"identities.Identity", 15},
    {"wallet.financial.BankAccountUS", 15},
    {"wallet.membership.Membership", 15},
    {"wallet.computer.Router", 10},
    {"wallet.onlineservices.Email.v2", 10},
    {"wallet.government.DriversLicense", 5},
}};

// pick draws over the declared array size, so the size must be changed along with the list: a size
// larger than the list compiles and leaves empty names to be drawn.
constexpr std::array<std::string_view, 48> sites{
    "Amazon",
    "GitHub",
    "Google",
    "Netflix",
    "PayPal",
    "Dropbox",
    "Twitter",
    "LinkedIn",
    "Facebook",
    "Reddit",
    "Stack Overflow",
    "Apple ID",
    "Microsoft",
    "Spotify",
    "eBay",
    "Wikipedia",
    "Mozilla",
    "DigitalOcean",
    "Hetzner Robot",
    "Namecheap",
    "Booking.com",
    "Airbnb",
    "Deutsche Bahn",
    "Lufthansa Miles",
    "IKEA Family",
    "Steam",
    "Humble Bundle",
    "GOG.com",
    "Zoom",
    "Slack",
    "Atlassian",
    "GitLab",
    "Bitbucket",
    "npm",
    "PyPI",
    "Docker Hub",
    "Café Zürich",
    "Société Générale",
    "Überweisungen",
    "東京ガス",
    "Сбербанк",
    "Ελληνικά ταχυδρομεία",
    "Bank of Example",
    "City Library",
    "Electricity",
    "Water board",
    "Home router",
    "Gym",
};

constexpr std::array<std::string_view, 10> qualifiers{
    "", "", "", " (work)", " (personal)", " - old account", " 2", " family", " admin", " test",
};

constexpr std::array<std::string_view, 12> noteTitles{
    "Wi-Fi at home", "Recovery codes",     "Server notes",  "Passport number",
    "Alarm code",    "Locker combination", "SSH host keys", "Insurance policy",
    "Tax numbers",   "Car details",        "Bike lock",     "Safe deposit box",
};

constexpr std::array<std::string_view, 6> hostPrefixes{"https://www.",   "https://",
                                                       "https://login.", "https://accounts.",
                                                       "http://www.",    "https://secure."};
constexpr std::array<std::string_view, 6> paths{
    "/", "/login", "/signin", "/account/login?next=%2Fdashboard", "/users/sign_in", "/auth"};

// Makes 32 hex digits from two 64-bit draws, 16 digits each, taking the lowest four bits first: a
// draw ending in 0x1F starts its half with "F1".
std::string hexIdentifier(Sequence& random) {
    static constexpr std::string_view digits = "0123456789ABCDEF";
    std::string identifier(32, '0');
    std::uint64_t bits = random.next();
    for (std::size_t i = 0; i < identifier.size(); ++i) {
        if (i == 16) {
            bits = random.next();
        }
        identifier[i] = digits[bits & 0xf];
        bits >>= 4;
    }
    return identifier;
}

// Walks the table, subtracting each share it passes. A roll of 750 is not below 700, becomes 50,
// and 50 is below 80, so it picks the secure note.
std::string_view pickType(Sequence& random) {
    unsigned roll = static_cast<unsigned>(random.below(1000));
    for (const auto& share : typeShares) {
        if (roll < share.perMille) {
            return share.type;
        }
        roll -= share.perMille;
    }
    return typeShares.front().type;
}

// Keeps ASCII letters and digits, lower-cased, and drops all other bytes, including those of UTF-8
// sequences: "Stack Overflow" gives "stackoverflow", "Café Zürich" gives "cafzrich". A name with
// nothing left, such as "東京ガス", becomes "example".
std::string domainOf(std::string_view site) {
    std::string domain;
    for (const char c : site) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            domain += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
    }
    return domain.empty() ? std::string("example") : domain;
}

// Appends a number from 1 to 999 in the given percentage of cases. The second draw happens only on
// a hit, so the number of draws used varies from title to title.
std::string numbered(std::string title, Sequence& random, unsigned percent) {
    if (random.chance(percent)) {
        title += ' ' + std::to_string(1 + random.below(999));
    }
    return title;
}

std::filesystem::path makeTemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vorrel-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real directory name once it
    // succeeds.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    return pattern;
}

// Because make has a deduced type, each calling lambda gets its own instantiation and so its own
// lock, matching the one map its caller owns. The lock is held while the vault is written.
const BenchVault& shared(std::map<std::uint64_t, std::unique_ptr<BenchVault>>& vaults,
                         std::uint64_t key, const auto& make) {
    // Benchmarks run on one thread; the lock only keeps a misuse from racing.
    static std::mutex lock;
    const std::scoped_lock locked(lock);
    auto& vault = vaults[key];
    if (!vault) {
        // If writing throws, the map keeps a null entry, and the next call with this key tries
        // again.
        vault = std::make_unique<BenchVault>(make());
    }
    return *vault;
}

} // namespace

// The password and seed set here replace any the caller put in the description.
BenchVault::BenchVault(nlohmann::json description) : m_directory(makeTemporaryDirectory()) {
    m_path = (m_directory / "Bench.agilekeychain").string();
    description["password"] = std::string(password);
    description["seed"] = seed;
    try {
        makevault::writeVault(m_path, description);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the directory is
        // removed here. The error_code overload keeps a failed removal from replacing the original
        // exception.
        std::error_code ignored;
        std::filesystem::remove_all(m_directory, ignored);
        throw;
    }
}

BenchVault::~BenchVault() {
    std::error_code ignored;
    std::filesystem::remove_all(m_directory, ignored);
}

std::string BenchVault::contentsPath() const {
    return m_path + "/data/default/contents.js";
}

const BenchVault& BenchVault::withIterations(std::uint32_t iterations) {
    // Separate from the map in withIndexRows, so 10,000 iterations and 10,000 rows do not share a
    // key.
    static std::map<std::uint64_t, std::unique_ptr<BenchVault>> vaults;
    return shared(vaults, iterations,
                  [iterations] { return nlohmann::json{{"iterations", iterations}}; });
}

const BenchVault& BenchVault::withIndexRows(std::size_t rows) {
    static std::map<std::uint64_t, std::unique_ptr<BenchVault>> vaults;
    return shared(vaults, rows, [rows] {
        return nlohmann::json{{"iterations", indexVaultIterations},
                              {"items", realisticItems(rows)}};
    });
}

nlohmann::json BenchVault::realisticItems(std::size_t count) {
    // Restarts from the seed on each call, and no draw depends on count, so a shorter list equals
    // the beginning of a longer one.
    Sequence random(seed);
    std::vector<std::string> folders;
    nlohmann::json items = nlohmann::json::array();
    for (std::size_t index = 0; index < count; ++index) {
        const std::string_view type = pickType(random);
        nlohmann::json item{{"type", type}, {"noFile", true}};
        std::string title;
        // These names must match typeShares exactly; a mismatch compiles and sends the row to the
        // last branch, without a web address.
        if (type == "webforms.WebForm") {
            const std::string_view site = random.pick(sites);
            title = numbered(std::string(site) + std::string(random.pick(qualifiers)), random, 40);
            item["location"] = std::string(random.pick(hostPrefixes)) + domainOf(site) +
                               (random.chance(50) ? ".com" : ".org") +
                               std::string(random.pick(paths));
        } else if (type == "securenotes.SecureNote") {
            title = numbered(std::string(random.pick(noteTitles)), random, 50);
        } else if (type == "system.folder.Regular") {
            title = numbered(std::string(random.pick(sites)), random, 30);
            const std::string identifier = hexIdentifier(random);
            item["identifier"] = identifier;
            // Remembered so that "folder" entries can refer to an identifier that exists in the
            // list.
            folders.push_back(identifier);
        } else {
            title = numbered(std::string(random.pick(sites)) + std::string(random.pick(qualifiers)),
                             random, 60);
        }
        item["title"] = std::move(title);
        // The emptiness test comes first because below(0) would divide by zero; until a folder
        // turns up, no draw is spent here.
        if (!folders.empty() && random.chance(30)) {
            item["folder"] = folders[random.below(folders.size())];
        }
        items.push_back(std::move(item));
    }
    return items;
}
