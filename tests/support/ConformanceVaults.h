#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The vaults written by the real application that the conformance tests check against. The
// folder named by VORREL_CONFORMANCE_VAULTS holds the vault folders and a README.md whose table
// lists each folder with its master password: | `name.agilekeychain` | `password` | ... |
class ConformanceVaults {
public:
    struct Listed {
        std::string folder;
        std::string password;
        // The vault folder: the listed name below the root.
        std::filesystem::path path;
    };

    // What a test gives as its reason to skip when fromEnvironment() finds nothing.
    static constexpr std::string_view skipReason =
        "VORREL_CONFORMANCE_VAULTS is not set: no real vaults to check against";

    // The folder named by VORREL_CONFORMANCE_VAULTS with the vaults its README lists; nothing
    // when the variable is unset or empty.
    static std::optional<ConformanceVaults> fromEnvironment();

    explicit ConformanceVaults(std::filesystem::path root);

    const std::filesystem::path& root() const { return m_root; }
    std::filesystem::path readme() const { return m_root / "README.md"; }
    // In the README's order; empty if it lists none or cannot be read.
    const std::vector<Listed>& vaults() const { return m_vaults; }

private:
    std::filesystem::path m_root;
    std::vector<Listed> m_vaults;
};

} // namespace testsupport
