#include "tests/support/StdoutCapture.h"
#include "vault/Vault.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// Checks the vault code against vaults written by the real application. The folder named by
// VORREL_CONFORMANCE_VAULTS holds the vault folders and a README.md whose table lists each
// folder with its master password: | `name.agilekeychain` | `password` | ... |
namespace {

struct ConformanceVault {
    std::string folder;
    std::string password;
};

std::vector<ConformanceVault> listedVaults(const std::filesystem::path& readme) {
    std::ifstream in(readme);
    std::vector<ConformanceVault> vaults;
    const std::regex row(R"(^\|\s*`([^`]+)`\s*\|\s*`([^`]*)`\s*\|)");
    std::string line;
    while (std::getline(in, line)) {
        std::smatch match;
        if (std::regex_search(line, match, row)) {
            vaults.push_back({match[1].str(), match[2].str()});
        }
    }
    return vaults;
}

std::size_t indexRows(const Vault& vault) {
    std::ifstream in(vault.contentHubPath());
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str()).size();
}

TEST(Conformance, RealVaultsUnlockListAndDecryptEveryItem) {
    const char* root = std::getenv("VORREL_CONFORMANCE_VAULTS");
    if (root == nullptr || *root == '\0') {
        GTEST_SKIP() << "VORREL_CONFORMANCE_VAULTS is not set: no real vaults to check against";
    }
    const std::filesystem::path folder(root);
    const auto vaults = listedVaults(folder / "README.md");
    ASSERT_FALSE(vaults.empty()) << "no vault listed in " << (folder / "README.md");

    for (const ConformanceVault& listed : vaults) {
        SCOPED_TRACE(listed.folder);
        const auto vault = Vault::initWithPath((folder / listed.folder).string(), 2);

        ASSERT_FALSE(vault->authenticate(listed.password + "-wrong"));
        ASSERT_FALSE(vault->unlocked());

        testsupport::StdoutCapture capture;
        const auto unlocked = vault->authenticate(listed.password);
        ASSERT_TRUE(vault->loadContents());
        std::vector<std::string> failures;
        for (const auto& item : vault->items()) {
            const auto info = item->info();
            if (!info || !(*info)["decrypted"].is_object()) {
                failures.push_back(item->identifier() + " (" + item->type() + ")");
            }
        }
        const std::string log = capture.release();

        ASSERT_TRUE(unlocked);
        ASSERT_TRUE(vault->encryptionKey());
        EXPECT_EQ(vault->encryptionKey()->size(), 1024U);
        EXPECT_FALSE(vault->items().empty());
        EXPECT_EQ(vault->items().size(), indexRows(*vault)) << "every row is a sound item";
        EXPECT_TRUE(failures.empty()) << testing::PrintToString(failures);

        // Two lines for the unlock, one per item.
        std::istringstream lines(log);
        std::string line;
        std::size_t count = 0;
        const std::regex lengthLine(R"(encrypted length: \d+ decrypted length: \d+)");
        while (std::getline(lines, line)) {
            EXPECT_TRUE(std::regex_match(line, lengthLine)) << line;
            if (count < 2) {
                EXPECT_EQ(line, "encrypted length: 1040 decrypted length: 1024");
            }
            ++count;
        }
        EXPECT_EQ(count, 2 + vault->items().size());
    }
}

} // namespace
