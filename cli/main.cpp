#include "cli/CliProgram.h"
#include "process/ProcessHardening.h"

#include <cstdlib>
#include <iostream>
#include <streambuf>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Swallows what the vault library writes on std::cout (one diagnostic line per decryption), so
// that standard output carries only what the command prints.
class DiscardBuffer : public std::streambuf {
protected:
    int_type overflow(int_type character) override { return traits_type::not_eof(character); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

} // namespace

int main(int argc, char** argv) {
    // Before anything secret exists in memory: no core file, not dumpable, freed memory wiped.
    ProcessHardening::apply();
    DiscardBuffer discard;
    std::streambuf* standardOutput = std::cout.rdbuf(&discard);
    std::ostream out(standardOutput);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const char* home = std::getenv("HOME");
    const ExitCode code =
        CliProgram::run(arguments, {out, std::cerr, STDIN_FILENO, STDERR_FILENO,
                                    home != nullptr ? std::string(home) : std::string(),
                                    ::isatty(STDOUT_FILENO) != 0});
    out.flush();
    std::cout.rdbuf(standardOutput);
    // A full disk or a closed pipe must not pass for a printed password.
    if (!out && code == ExitCode::Success) {
        std::cerr << "vorrel-cli: standard output cannot be written\n";
        return static_cast<int>(ExitCode::Failure);
    }
    return static_cast<int>(code);
}
