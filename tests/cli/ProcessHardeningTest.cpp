// vorrel-cli hardened as the viewer is, seen from outside while it waits at its password prompt
// (a process a same-user dump or memory scan could aim at): no core file, and not dumpable.

#include "tests/cli/CliVault.h"
#include "tests/cli/TerminalSession.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using clitest::CliVault;
using clitest::TerminalSession;

constexpr uid_t nobody = 65534;

void chownTree(const std::filesystem::path& top, uid_t user) {
    ASSERT_EQ(::chown(top.c_str(), user, user), 0) << top;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(top)) {
        ASSERT_EQ(::lchown(entry.path().c_str(), user, user), 0) << entry.path();
    }
}

// The soft and hard values of one line of /proc/PID/limits.
std::optional<std::pair<std::string, std::string>> limitOf(const std::string& limits,
                                                           const std::string& name) {
    std::istringstream lines(limits);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(name)) {
            std::istringstream values(line.substr(name.size()));
            std::pair<std::string, std::string> found;
            values >> found.first >> found.second;
            return found;
        }
    }
    return std::nullopt;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CliProcessHardening, NoCoreFileAndNotDumpableWhileAskingForThePassword) {
    CliVault fixture;
    // A process that is not dumpable has root's /proc files; when the test is root itself, the
    // program runs as another user, whose files they would otherwise be.
    std::optional<uid_t> user;
    if (::geteuid() == 0) {
        user = nobody;
        chownTree(fixture.home(), nobody);
        chownTree(std::filesystem::path(fixture.vaultPath()).parent_path(), nobody);
    }
    const uid_t runningAs = user.value_or(::geteuid());
    ASSERT_NE(runningAs, 0U);

    TerminalSession cli({"--vault", fixture.vaultPath(), "list"}, fixture.home(), user);
    ASSERT_GT(cli.pid(), 0);
    ASSERT_TRUE(cli.waitForOutput("Master password: ")) << cli.output();
    const std::string proc = "/proc/" + std::to_string(cli.pid());

    const auto core = limitOf(slurp(proc + "/limits"), "Max core file size");
    ASSERT_TRUE(core.has_value());
    EXPECT_EQ(core->first, "0") << "soft limit";
    EXPECT_EQ(core->second, "0") << "hard limit";

    const std::string status = slurp(proc + "/status");
    EXPECT_NE(status.find("\nUid:\t" + std::to_string(runningAs) + "\t"), std::string::npos)
        << status;
    struct stat owner{};
    ASSERT_EQ(::stat((proc + "/status").c_str(), &owner), 0);
    EXPECT_EQ(owner.st_uid, 0U) << "the program's /proc files are its own user's: dumpable";

    // Hardened, it still does its work. (Typed once echo is off: turning it off flushes the
    // input.)
    ASSERT_TRUE(cli.waitForEcho(false));
    cli.type(std::string(clitest::password) + "\r");
    EXPECT_EQ(cli.wait(), 0) << cli.output();
    EXPECT_NE(cli.output().find("NAS admin"), std::string::npos) << cli.output();
}

} // namespace
