/*
 * Runs a command line through the shell for a test, with its input taken from a file, and hands
 * back the merged output and the exit code. The KeePassXC round trip is two such runs, import and
 * then export, and it stops at the first that fails.
 */
#include "tests/cli/ShellRun.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>

namespace clitest {

ShellOutput shell(const std::filesystem::path& folder, const std::string& command,
                  const std::string& input) {
    const auto inputFile = folder / "shell-input";
    {
        // The inner scope closes the file before the command starts; until then the text may sit
        // unwritten in the stream's buffer.
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(inputFile.c_str(), "w"),
                                                             std::fclose);
        std::fwrite(input.data(), 1, input.size(), file.get());
    }
    const std::string line =
        "QT_QPA_PLATFORM=offscreen " + command + " < '" + inputFile.string() + "' 2>&1";
    ShellOutput output;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> pipe(::popen(line.c_str(), "r"), ::pclose);
    std::array<char, 4096> buffer{};
    while (const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) {
        output.text.append(buffer.data(), count);
    }
    // `release()` gives up ownership first, so that the pipe isn't closed a second time by its
    // deleter; calling `pclose` by hand is what yields the status.
    const int status = ::pclose(pipe.release());
    output.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

std::string throughKeePassXc(const std::filesystem::path& xml,
                             const std::filesystem::path& database) {
    const auto folder = database.parent_path();
    const auto imported = shell(
        folder, "keepassxc-cli import -p -t 100 '" + xml.string() + "' '" + database.string() + "'",
        "db-pass\ndb-pass\n");
    if (imported.exitCode != 0) {
        ADD_FAILURE() << "keepassxc-cli import: " << imported.text;
        return {};
    }
    const auto back =
        shell(folder, "keepassxc-cli export -q -f xml '" + database.string() + "'", "db-pass\n");
    if (back.exitCode != 0) {
        ADD_FAILURE() << "keepassxc-cli export: " << back.text;
        return {};
    }
    // Prompts or warnings before the XML are cut off. Without an XML header `find` gives `npos`,
    // which would make `substr` throw; limited to the size, it gives an empty string.
    return back.text.substr(std::min(back.text.find("<?xml"), back.text.size()));
}

} // namespace clitest
