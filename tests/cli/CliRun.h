#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace clitest {

// What one run of the real vorrel-cli left behind.
struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs vorrel-cli with `arguments`, `input` on its standard input (a pipe, so no terminal) and
// `home` as HOME (no XDG_CONFIG_HOME), in the working directory `directory`.
Result run(const std::vector<std::string>& arguments, const std::string& input,
           const std::filesystem::path& home, const std::filesystem::path& directory);

// The same with a pseudo-terminal as its standard input, output and error. Types `password`
// and Return once the prompt has appeared; `echoWhilePrompting` tells whether the terminal
// echoed at that moment. `out` holds everything the terminal showed.
struct TerminalResult {
    int exitCode = -1;
    std::string out;
    bool sawPrompt = false;
    bool echoWhilePrompting = true;
    bool echoAfterwards = false;
};
TerminalResult runOnTerminal(const std::vector<std::string>& arguments, const std::string& password,
                             const std::filesystem::path& home);

// The file's permission bits.
unsigned modeOf(const std::filesystem::path& path);

} // namespace clitest
