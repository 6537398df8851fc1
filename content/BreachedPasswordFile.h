#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A downloaded list of breached passwords: the SHA-1 of each (40 hexadecimal digits), sorted,
// one "HASH:COUNT" a line (the public "Pwned Passwords" list ordered by hash; it may be tens of
// gigabytes). A password is looked up by binary search over the file's bytes, reading a few
// hundred bytes a step: nothing is loaded, and nothing leaves the machine.
class BreachedPasswordFile {
public:
    enum class Error { CannotOpen, NotARegularFile, NotAHashList };

    static std::expected<BreachedPasswordFile, Error> open(const std::string& path);

    BreachedPasswordFile(BreachedPasswordFile&&) noexcept;
    BreachedPasswordFile& operator=(BreachedPasswordFile&&) noexcept;
    ~BreachedPasswordFile();

    // How often the password was seen in breaches; 0 when the list does not hold it, empty
    // when the file could not be read.
    std::optional<std::uint64_t> timesSeen(std::string_view password) const;
    // The same for a SHA-1 already in upper-case hexadecimal.
    std::optional<std::uint64_t> timesSeenHash(std::string_view hexHash) const;

    // The upper-case hexadecimal SHA-1 of `password`.
    static std::string sha1Hex(std::string_view password);

    std::uint64_t size() const;

private:
    struct State;
    explicit BreachedPasswordFile(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};
