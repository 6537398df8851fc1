#pragma once

#include "tests/support/TempDir.h"
#include "tests/support/TestVault.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace clitest {

inline constexpr const char* password = "correct horse";

// The description of a small vault with an item of every kind an export treats differently, and
// values that try the formats' quoting.
nlohmann::json sampleDescription();

// A vault from sampleDescription() and a home folder beside it for the program's runs.
class CliVault {
public:
    CliVault();
    explicit CliVault(const nlohmann::json& description);

    std::string vaultPath() const { return m_vault.path(); }
    const std::filesystem::path& home() const { return m_home.path(); }
    const testsupport::TestVault& vault() const { return m_vault; }

private:
    testsupport::TestVault m_vault;
    testsupport::TempDir m_home;
};

} // namespace clitest
