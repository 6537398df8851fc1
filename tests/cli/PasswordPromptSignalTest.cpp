// The terminal's echo, off at vorrel-cli's password prompt, is never left off by a signal that
// ends or stops the program there; a stopped prompt is silent again once continued.

#include "tests/cli/CliVault.h"
#include "tests/cli/TerminalSession.h"

#include <csignal>
#include <gtest/gtest.h>
#include <string>

namespace {

using clitest::CliVault;
using clitest::TerminalSession;

struct Ending {
    int signalNumber;
    const char* name;
};

TEST(CliPasswordPrompt, EchoComesBackWhenASignalEndsTheProgramAtThePrompt) {
    const CliVault fixture;
    for (const Ending ending :
         {Ending{SIGINT, "SIGINT"}, Ending{SIGTERM, "SIGTERM"}, Ending{SIGHUP, "SIGHUP"},
          Ending{SIGQUIT, "SIGQUIT"}, Ending{SIGPIPE, "SIGPIPE"}, Ending{SIGUSR1, "SIGUSR1"}}) {
        SCOPED_TRACE(ending.name);
        TerminalSession cli({"--vault", fixture.vaultPath(), "list"}, fixture.home());
        ASSERT_TRUE(cli.waitForOutput("Master password: ")) << cli.output();
        ASSERT_TRUE(cli.waitForEcho(false)) << "echo is on at the prompt";
        ASSERT_EQ(::kill(cli.pid(), ending.signalNumber), 0);
        EXPECT_EQ(cli.wait(), 128 + ending.signalNumber) << "ended by the signal itself";
        EXPECT_TRUE(cli.echoes());
    }
}

TEST(CliPasswordPrompt, EchoComesBackWhileStoppedAndGoesAgainOnContinue) {
    const CliVault fixture;
    TerminalSession cli({"--vault", fixture.vaultPath(), "list"}, fixture.home());
    ASSERT_TRUE(cli.waitForOutput("Master password: ")) << cli.output();
    ASSERT_TRUE(cli.waitForEcho(false));

    // Ctrl+Z, as typed.
    cli.type("\x1a");
    ASSERT_TRUE(cli.waitUntilStopped()) << "SIGTSTP did not stop the program";
    EXPECT_TRUE(cli.echoes()) << "stopped with echo off";

    ASSERT_EQ(::kill(cli.pid(), SIGCONT), 0);
    EXPECT_TRUE(cli.waitForEcho(false)) << "continued with echo on";
    // Still at its prompt: the password typed now unlocks, and is not shown.
    cli.type(std::string(clitest::password) + "\r");
    EXPECT_EQ(cli.wait(), 0) << cli.output();
    EXPECT_NE(cli.output().find("NAS admin"), std::string::npos) << cli.output();
    EXPECT_EQ(cli.output().find(clitest::password), std::string::npos) << cli.output();
    EXPECT_TRUE(cli.echoes());
}

} // namespace
