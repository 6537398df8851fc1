// A key file that asks for more key-derivation iterations than any vault needs: vorrel-cli asks
// on a terminal before it starts, and refuses a script unless it gave --allow-slow-unlock.
#include "tests/cli/CliRun.h"
#include "tests/cli/CliVault.h"
#include "tests/cli/TerminalSession.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using clitest::CliVault;

// The sample vault with every key's count raised to `iterations` (the key no longer unwraps,
// which these tests never get to).
class SlowVault {
public:
    explicit SlowVault(std::uint64_t iterations) {
        nlohmann::json keys =
            nlohmann::json::parse(m_fixture.vault().readFile("encryptionKeys.js"));
        for (auto& entry : keys.at("list")) {
            entry["iterations"] = iterations;
        }
        m_fixture.vault().writeFile("encryptionKeys.js", keys.dump());
    }
    std::vector<std::string> arguments(std::vector<std::string> rest) const {
        rest.insert(rest.begin(), {"--vault", m_fixture.vaultPath()});
        return rest;
    }
    const std::filesystem::path& home() const { return m_fixture.home(); }

private:
    CliVault m_fixture;
};

TEST(CliSlowUnlock, AScriptIsRefusedBeforeThePasswordIsReadUnlessItAllowsIt) {
    const SlowVault vault(2'147'483'648ULL);
    const auto refused =
        clitest::run(vault.arguments({"list"}), "correct horse\n", vault.home(), vault.home());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("asks for 2,147,483,648 key-derivation iterations, about "),
              std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("give --allow-slow-unlock"), std::string::npos) << refused.err;
    EXPECT_TRUE(refused.out.empty());

    // Allowed, it goes on to read the password (none here, so it stops before deriving).
    const auto allowed = clitest::run(vault.arguments({"list", "--allow-slow-unlock"}), "",
                                      vault.home(), vault.home());
    EXPECT_EQ(allowed.exitCode, 1);
    EXPECT_NE(allowed.err.find("no master password given"), std::string::npos) << allowed.err;
}

TEST(CliSlowUnlock, ATerminalIsAskedAndANoStopsIt) {
    const SlowVault vault(10'000'001);
    clitest::TerminalSession cli(vault.arguments({"list"}), vault.home());
    ASSERT_TRUE(cli.waitForOutput("Unlock anyway? [y/N] ")) << cli.output();
    EXPECT_NE(cli.output().find("asks for 10,000,001 key-derivation iterations"), std::string::npos)
        << cli.output();
    EXPECT_EQ(cli.output().find("Master password"), std::string::npos) << cli.output();
    cli.type("n\r");
    EXPECT_EQ(cli.wait(), 1) << cli.output();
    EXPECT_NE(cli.output().find("the vault was not unlocked"), std::string::npos) << cli.output();
}

TEST(CliSlowUnlock, TenMillionIterationsAreNotAskedAbout) {
    const SlowVault vault(10'000'000);
    clitest::TerminalSession cli(vault.arguments({"list"}), vault.home());
    ASSERT_TRUE(cli.waitForOutput("Master password: ")) << cli.output();
    EXPECT_EQ(cli.output().find("Unlock anyway"), std::string::npos) << cli.output();
}

} // namespace
