// A symbolic link inside the vault folder, where the key file, the index or an item file should
// be: vorrel-cli refuses it and says that it is a link, not that the file is missing or damaged.
#include "tests/cli/CliRun.h"
#include "tests/cli/CliVault.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using clitest::CliVault;

TEST(CliLinkInVault, EachVaultFileAsALinkIsReportedAsALink) {
    const struct {
        const char* file;
        std::vector<std::string> command;
        int exitCode;
        // What the message names before " is a symbolic link".
        const char* named;
    } cases[] = {
        {"encryptionKeys.js", {"list"}, 3, "/data/default/encryptionKeys.js"},
        {"contents.js", {"list"}, 5, "/data/default/contents.js"},
        {"A0000000000000000000000000000001.1password",
         {"show", "Northwind Mail"},
         1,
         "\"Northwind Mail\" (A0000000000000000000000000000001)"},
    };
    for (const auto& tried : cases) {
        SCOPED_TRACE(tried.file);
        const CliVault fixture;
        const auto main = fixture.vault().mainDirectory();
        // The file moved out of the vault, a link in its place.
        const auto outside = fixture.home() / tried.file;
        std::filesystem::rename(main / tried.file, outside);
        std::filesystem::create_symlink(outside, main / tried.file);

        std::vector<std::string> arguments = {"--vault", fixture.vaultPath()};
        arguments.insert(arguments.end(), tried.command.begin(), tried.command.end());
        const auto result = clitest::run(arguments, std::string(clitest::password) + "\n",
                                         fixture.home(), fixture.home());
        EXPECT_EQ(result.exitCode, tried.exitCode) << result.err;
        EXPECT_NE(
            result.err.find(std::string(tried.named) +
                            " is a symbolic link; Vorrel does not follow links inside a vault"),
            std::string::npos)
            << result.err;
    }
}

} // namespace
