#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// A vault folder that make-vault writes into a temporary directory of its own, removed again with
// the object. Every random byte follows a fixed seed, so each run measures the same files.
//
// The shared vaults are made on first use (a filtered run writes only the ones it needs) and kept
// until the program ends.
class BenchVault {
public:
    static constexpr std::string_view password = "correct horse battery staple";

    // Writes the vault of `description` (the make-vault format, tools/make-vault/README.md) with
    // the master password above and a fixed seed filled in.
    explicit BenchVault(nlohmann::json description);
    ~BenchVault();

    BenchVault(const BenchVault&) = delete;
    BenchVault& operator=(const BenchVault&) = delete;

    // The vault folder, as Vault::initWithPath takes it.
    const std::string& path() const { return m_path; }
    // data/default/contents.js, the item index.
    std::string contentsPath() const;

    // A vault whose key entry takes `iterations` PBKDF2 iterations, with no items.
    static const BenchVault& withIterations(std::uint32_t iterations);
    // A vault of `rows` index rows (no item files: the index alone is read until an item is
    // shown), its key entry at 10,000 iterations.
    static const BenchVault& withIndexRows(std::size_t rows);
    // The key-entry count of withIndexRows, the one the whole user path unlocks with.
    static constexpr std::uint32_t indexVaultIterations = 10'000;

    // `count` item descriptions of the kind a long-used vault holds: mostly logins, then notes,
    // passwords, cards, software licences, identities and the folders the others are filed in,
    // in no particular order; titles of 3 to 60 bytes, some non-ASCII; web addresses on logins.
    static nlohmann::json realisticItems(std::size_t count);

private:
    std::filesystem::path m_directory;
    std::string m_path;
};
