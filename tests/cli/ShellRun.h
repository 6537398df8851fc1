#pragma once

#include <filesystem>
#include <string>

namespace clitest {

struct ShellOutput {
    int exitCode = -1;
    std::string text;
};

// `command` run by the shell in a Qt without a display, `input` on its standard input (written to
// a file in `folder`); standard error goes with the output.
ShellOutput shell(const std::filesystem::path& folder, const std::string& command,
                  const std::string& input);

// A KeePass XML file imported by `keepassxc-cli import` into `database` (password "db-pass"),
// then exported again by `keepassxc-cli export`: the XML as KeePassXC keeps the database. Empty
// when a step fails (the failure is added to the test).
std::string throughKeePassXc(const std::filesystem::path& xml,
                             const std::filesystem::path& database);

} // namespace clitest
