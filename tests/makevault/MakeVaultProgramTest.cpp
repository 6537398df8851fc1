/*
 * Drives the built make-vault executable through the shell and judges it by its exit status and
 * the files it leaves. Each test writes a JSON description into the fixture's temporary folder,
 * joins quoted paths and switches into one command line, and then looks at the vault on disk. The
 * fixture reuses one description path, so within a test a later description replaces an earlier
 * one. Status 0 stands for a written vault and 2 for refused input.
 */
#include "tests/makevault/TempFolder.h"
#include "tests/makevault/WrittenVault.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace {

// Runs the make-vault program through the shell; returns its exit status.
int run(const std::string& arguments) {
    // Just the program path is quoted here. The arguments reach the shell as they are, so that
    // callers can add redirections such as < and 2>/dev/null.
    const std::string command = std::string("'") + MAKE_VAULT_PROGRAM + "' " + arguments;
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code. A shell that did not exit normally
    // gives -1, which matches neither 0 nor 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A path in single quotes for the shell. Appended to, not prepended to: g++ 12 at -O3 sees an
// overlapping copy in "'" + a temporary string.
std::string quoted(const std::filesystem::path& path) {
    std::string text = "'";
    text += path.string();
    text += '\'';
    return text;
}

class MakeVaultProgramTest : public ::testing::Test {
protected:
    std::string describe(const std::string& text) const {
        const std::string path = (temp_.path() / "description.json").string();
        // The unnamed stream closes at the end of this statement, so the whole text is on disk
        // before the program opens the file.
        std::ofstream(path) << text;
        return "'" + path + "'";
    }
    std::string folder() const { return quoted(temp_.path() / "v.agilekeychain"); }
    WrittenVault vault() const { return WrittenVault(temp_.path() / "v.agilekeychain"); }

    TempFolder temp_;
};

TEST_F(MakeVaultProgramTest, WritesTheVaultFromAFileOrStandardInput) {
    const std::string file =
        describe(R"({"password": "p", "iterations": 1, "items": [{"identifier": "A"}]})");
    ASSERT_EQ(run(file + " " + folder()), 0);
    EXPECT_TRUE(vault().has("encryptionKeys.js"));
    EXPECT_TRUE(vault().has("A.1password"));

    // The vault folder from the first run still exists, and this second run into it must succeed
    // too.
    ASSERT_EQ(run("- " + folder() + " < " + describe(R"({"password": "p", "iterations": 1,
                                                         "items": [{"identifier": "B"}]})")),
              0);
    EXPECT_TRUE(vault().has("B.1password"));
}

TEST_F(MakeVaultProgramTest, RejectsBadInputWithStatusTwo) {
    EXPECT_EQ(run(describe(R"({"password": "p", "colour": 1})") + " " + folder() + " 2>/dev/null"),
              2);
    EXPECT_EQ(run(describe(R"({"password": )") + " " + folder() + " 2>/dev/null"), 2);
    EXPECT_EQ(run(quoted(temp_.path() / "missing.json") + " " + folder() + " 2>/dev/null"), 2);
    EXPECT_EQ(run(folder() + " 2>/dev/null"), 2);
    EXPECT_FALSE(std::filesystem::exists(temp_.path() / "v.agilekeychain"));
}

TEST_F(MakeVaultProgramTest, WritesEitherFormatByItsSwitch) {
    const std::string description = describe(
        R"({"password": "p", "iterations": 1, "items": [{"identifier": "A0000000000000000000000000000001"}]})");
    const auto opvault = temp_.path() / "v.opvault";
    ASSERT_EQ(run("--format opvault " + description + " " + quoted(opvault)), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(opvault / "default" / "profile.js"));
    // The identifier starts with A, which puts the item in band_A.js.
    EXPECT_TRUE(std::filesystem::is_regular_file(opvault / "default" / "band_A.js"));
    EXPECT_FALSE(std::filesystem::exists(opvault / "data"));

    ASSERT_EQ(run("--format agile-keychain " + description + " " + folder()), 0);
    EXPECT_TRUE(vault().has("A0000000000000000000000000000001.1password"));

    EXPECT_EQ(run("--format keepass " + description + " " + folder() + " 2>/dev/null"), 2);
    // Here the description's path stands where the format name belongs.
    EXPECT_EQ(run("--format " + description + " " + folder() + " 2>/dev/null"), 2);
    // Members only an agile keychain has are refused for an OPVault, before anything is written.
    const auto refused = temp_.path() / "refused.opvault";
    EXPECT_EQ(run("--format opvault " + describe(R"({"password": "p", "noKeyFile": true})") + " " +
                  quoted(refused) + " 2>/dev/null"),
              2);
    EXPECT_FALSE(std::filesystem::exists(refused));
}

} // namespace
