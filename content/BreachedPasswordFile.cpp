#include "content/BreachedPasswordFile.h"

#include "content/SecretWipe.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t hashLength = 40;
// A line is a hash, a colon, a count of at most 20 digits and a line break: a read this long
// from a line's start holds it whole.
constexpr std::size_t lineRead = 80;
// Below this many bytes, the rest of the search reads the range at once.
constexpr std::uint64_t scanRange = 8192;

char upper(char letter) {
    return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

bool isHashLine(std::string_view line) {
    return line.size() > hashLength && line[hashLength] == ':' &&
           std::all_of(line.begin(), line.begin() + hashLength, [](char letter) {
               return (letter >= '0' && letter <= '9') ||
                      (upper(letter) >= 'A' && upper(letter) <= 'F');
           });
}

// The hash of a line against the wanted one: <0, 0 or >0.
int compareHash(std::string_view line, std::string_view wanted) {
    for (std::size_t index = 0; index < hashLength && index < line.size(); ++index) {
        const char have = upper(line[index]);
        if (have != wanted[index]) {
            return have < wanted[index] ? -1 : 1;
        }
    }
    return line.size() < hashLength ? -1 : 0;
}

// The first 64 bits of a line's hash (of as many hexadecimal digits as it has).
std::uint64_t prefixOf(std::string_view line) {
    std::uint64_t value = 0;
    for (std::size_t index = 0; index < 16; ++index) {
        const char letter = index < line.size() ? upper(line[index]) : '0';
        int digit = 0;
        if (letter >= '0' && letter <= '9') {
            digit = letter - '0';
        } else if (letter >= 'A' && letter <= 'F') {
            digit = letter - 'A' + 10;
        }
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return value;
}

std::uint64_t countOf(std::string_view line) {
    std::string_view digits = line.substr(hashLength + 1);
    std::uint64_t count = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), count);
    return count;
}

} // namespace

struct BreachedPasswordFile::State {
    int fd = -1;
    std::uint64_t size = 0;

    ~State() {
        if (fd >= 0) {
            ::close(fd);
        }
    }

    // Up to `length` bytes at `offset`; empty at the end or on an error (with `failed` set).
    std::string read(std::uint64_t offset, std::size_t length, bool& failed) const {
        std::string bytes(length, '\0');
        std::size_t got = 0;
        while (got < length) {
            const ssize_t count =
                ::pread(fd, bytes.data() + got, length - got, static_cast<off_t>(offset + got));
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count < 0) {
                failed = true;
                return {};
            }
            if (count == 0) {
                break;
            }
            got += static_cast<std::size_t>(count);
        }
        bytes.resize(got);
        return bytes;
    }

    // The line starting at `offset`, without its line break.
    std::string lineAt(std::uint64_t offset, bool& failed) const {
        std::string bytes = read(offset, lineRead, failed);
        const std::size_t end = bytes.find_first_of("\r\n");
        if (end != std::string::npos) {
            bytes.resize(end);
        }
        return bytes;
    }

    // The first line start at or after `offset` (the file's size when there is none).
    std::uint64_t lineStartFrom(std::uint64_t offset, bool& failed) const {
        if (offset == 0) {
            return 0;
        }
        // A line starts at `offset` when the byte before it ends one.
        for (std::uint64_t at = offset - 1; at < size;) {
            const std::string bytes = read(at, 256, failed);
            if (bytes.empty()) {
                break;
            }
            if (const std::size_t end = bytes.find('\n'); end != std::string::npos) {
                return at + end + 1;
            }
            at += bytes.size();
        }
        return size;
    }
};

BreachedPasswordFile::BreachedPasswordFile(std::unique_ptr<State> state)
    : m_state(std::move(state)) {}
BreachedPasswordFile::BreachedPasswordFile(BreachedPasswordFile&&) noexcept = default;
BreachedPasswordFile& BreachedPasswordFile::operator=(BreachedPasswordFile&&) noexcept = default;
BreachedPasswordFile::~BreachedPasswordFile() = default;

std::expected<BreachedPasswordFile, BreachedPasswordFile::Error>
BreachedPasswordFile::open(const std::string& path) {
    auto state = std::make_unique<State>();
    state->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (state->fd < 0) {
        return std::unexpected(Error::CannotOpen);
    }
    struct stat status{};
    if (::fstat(state->fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::unexpected(Error::NotARegularFile);
    }
    state->size = static_cast<std::uint64_t>(status.st_size);
    // A binary search reads a line here and there: read-ahead would only fetch pages it skips.
    ::posix_fadvise(state->fd, 0, 0, POSIX_FADV_RANDOM);
    bool failed = false;
    const std::string first = state->lineAt(0, failed);
    if (failed || !isHashLine(first)) {
        return std::unexpected(Error::NotAHashList);
    }
    return BreachedPasswordFile(std::move(state));
}

std::uint64_t BreachedPasswordFile::size() const {
    return m_state->size;
}

std::string BreachedPasswordFile::sha1Hex(std::string_view password) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(password.data(), password.size(), digest.data(), &length, EVP_sha1(), nullptr);
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned int index = 0; index < length; ++index) {
        text += hex[digest[index] >> 4];
        text += hex[digest[index] & 0x0F];
    }
    return text;
}

std::optional<std::uint64_t> BreachedPasswordFile::timesSeen(std::string_view password) const {
    std::string hash = sha1Hex(password);
    const auto seen = timesSeenHash(hash);
    wipeSecret(hash);
    return seen;
}

std::optional<std::uint64_t> BreachedPasswordFile::timesSeenHash(std::string_view hexHash) const {
    if (hexHash.size() != hashLength) {
        return 0;
    }
    bool failed = false;
    // Every line that starts in [low, high) may still be the one. SHA-1 hashes spread evenly,
    // so the search guesses where the hash lies from the first 64 bits of the hashes at the
    // range's ends (a few reads instead of a read per halving, which counts on a cold disk);
    // a guess that does not halve the range is followed by a halving, so no file is slower to
    // search than by bisection alone.
    std::uint64_t low = 0;
    std::uint64_t high = m_state->size;
    const std::uint64_t wanted = prefixOf(hexHash);
    std::uint64_t lowKey = 0;
    std::uint64_t highKey = ~std::uint64_t{0};
    bool guess = true;
    while (low < high && high - low > scanRange) {
        const std::uint64_t width = high - low;
        std::uint64_t middle = low + width / 2;
        if (guess && highKey > lowKey && wanted >= lowKey && wanted <= highKey) {
            const long double fraction = static_cast<long double>(wanted - lowKey) /
                                         static_cast<long double>(highKey - lowKey);
            middle = low + static_cast<std::uint64_t>(fraction * static_cast<long double>(width));
            // Just before the guess, so that the line holding it is the one read.
            middle = std::clamp<std::uint64_t>(middle > low + lineRead ? middle - lineRead : low,
                                               low + 1, high - 1);
        }
        const std::uint64_t start = m_state->lineStartFrom(middle, failed);
        if (failed) {
            return std::nullopt;
        }
        if (start >= high) {
            high = middle;
        } else {
            const std::string line = m_state->lineAt(start, failed);
            if (failed) {
                return std::nullopt;
            }
            const int order = compareHash(line, hexHash);
            if (order == 0 && isHashLine(line)) {
                return countOf(line);
            }
            if (order < 0) {
                low = m_state->lineStartFrom(start + 1, failed);
                lowKey = prefixOf(line);
                if (failed) {
                    return std::nullopt;
                }
            } else {
                high = start;
                highKey = prefixOf(line);
            }
        }
        guess = low < high && high - low <= width / 2;
    }
    if (low >= high) {
        return 0;
    }
    // The last line that starts in the range may end past it.
    const std::string range =
        m_state->read(low, static_cast<std::size_t>(high - low) + lineRead, failed);
    if (failed) {
        return std::nullopt;
    }
    std::string_view rest = range;
    for (std::size_t offset = 0; offset < high - low && !rest.empty();) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        offset += line.size() + 1;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        const int order = compareHash(line, hexHash);
        if (order == 0 && isHashLine(line)) {
            return countOf(line);
        }
        if (order > 0) {
            break;
        }
    }
    return 0;
}
