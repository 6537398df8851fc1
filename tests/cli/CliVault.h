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

// sampleDescription() with what a move to another manager must carry besides: folders nested
// two deep and one holding only a folder ("Personal" holds "Health" and the empty "Social"), a
// favourite login with tags and earlier passwords ("Clinic" in "Personal/Health"), the trashed
// "Old login" filed in "Personal/Health", and a street of two lines.
nlohmann::json migrationDescription();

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
