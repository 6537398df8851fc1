/*
 * Runs the real command-line program as a child process and collects its exit code and what it
 * printed. One way feeds it through a pipe and sends its output to files; the other gives it a
 * pseudo-terminal, waits for the password prompt and types the answer. Both set up the same
 * environment in the child just before the program replaces it, and both wait for the child to end
 * before returning.
 */
#include "tests/cli/CliRun.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace clitest {

namespace {

// Called in the forked child and does not return. If execv fails, the child leaves with 127
// through _exit, which skips the exit handlers and stream buffers inherited from the test process.
[[noreturn]] void execProgram(const std::vector<std::string>& arguments,
                              const std::filesystem::path& home) {
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    std::vector<char*> argv;
    std::string program = VORREL_CLI_PATH;
    argv.push_back(program.data());
    // execv takes pointers to writable characters, so the arguments are copied. The copies must
    // outlive the pointers in argv.
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
}

// A file that cannot be opened gives an empty string, not an error.
std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int exitCodeOf(pid_t pid) {
    int status = 0;
    // A signal can interrupt the wait, which is then taken up again.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program killed by a signal gives 128 plus its number, as in a shell: signal 11 becomes
    // 139.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// What the terminal shows until `wanted` appears, the program ends or twenty seconds pass.
bool readUntil(int fd, std::string& seen, const std::string& wanted) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (seen.find(wanted) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        pollfd poller{fd, POLLIN, 0};
        // Waits at most 100 ms at a time, so that the deadline is checked even when the program
        // stays silent.
        if (::poll(&poller, 1, 100) <= 0) {
            continue;
        }
        char buffer[512];
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        // On Linux the master side reports an error, not end of file, once the program's side is
        // closed, so both count as the end.
        if (count <= 0) {
            return seen.find(wanted) != std::string::npos;
        }
        // The search covers all text so far, so a prompt split over two reads is still found.
        seen.append(buffer, static_cast<std::size_t>(count));
    }
    return true;
}

} // namespace

Result run(const std::vector<std::string>& arguments, const std::string& input,
           const std::filesystem::path& home, const std::filesystem::path& directory) {
    // Files, not pipes, take the output: a program that prints a lot cannot block on a full pipe
    // while the test is still writing its input. The names are fixed, so two runs must not share a
    // home at the same time.
    const std::filesystem::path outFile = home / ".cli-stdout";
    const std::filesystem::path errFile = home / ".cli-stderr";
    int inputPipe[2];
    if (::pipe(inputPipe) != 0) {
        throw std::runtime_error("pipe");
    }
    const pid_t pid = ::fork();
    // The child closes its copy of the write end as well; otherwise it would not see the end of
    // its input.
    if (pid == 0) {
        ::dup2(inputPipe[0], STDIN_FILENO);
        ::close(inputPipe[0]);
        ::close(inputPipe[1]);
        // Opened before the chdir, so a relative home still refers to the test's own directory.
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        if (::chdir(directory.c_str()) != 0) {
            ::_exit(126);
        }
        execProgram(arguments, home);
    }
    ::close(inputPipe[0]);
    // The program may end before it reads everything: no SIGPIPE for the test.
    std::signal(SIGPIPE, SIG_IGN);
    const char* data = input.data();
    std::size_t left = input.size();
    while (left > 0) {
        // A write may take just part of the data, so the loop moves on by what was accepted and
        // stops on an error.
        const ssize_t written = ::write(inputPipe[1], data, left);
        if (written <= 0) {
            break;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    ::close(inputPipe[1]);
    Result result;
    // Waits after the input is closed, since the program may read to its end, and before the files
    // are read, so that they are complete.
    result.exitCode = exitCodeOf(pid);
    result.out = slurp(outFile);
    result.err = slurp(errFile);
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return result;
}

TerminalResult runOnTerminal(const std::vector<std::string>& arguments, const std::string& password,
                             const std::filesystem::path& home) {
    int master = -1;
    // In the child, the new terminal is standard input, output and error and also the controlling
    // terminal.
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) {
        throw std::runtime_error("forkpty");
    }
    if (pid == 0) {
        execProgram(arguments, home);
    }
    TerminalResult result;
    result.sawPrompt = readUntil(master, result.out, "Master password: ");
    termios settings{};
    if (result.sawPrompt) {
        // The prompt is written just before echo goes off: wait until it is.
        for (int attempt = 0; attempt < 200; ++attempt) {
            // Up to 200 tries 10 ms apart, so about two seconds; if echo is still on by then, the
            // result says so.
            if (::tcgetattr(master, &settings) == 0 && (settings.c_lflag & ECHO) == 0) {
                break;
            }
            ::usleep(10000);
        }
        result.echoWhilePrompting = (settings.c_lflag & ECHO) != 0;
        // A carriage return is what the Return key sends.
        const std::string typed = password + "\r";
        if (::write(master, typed.data(), typed.size()) < 0) {
            throw std::runtime_error("write to the terminal");
        }
    }
    // Waits for text the program is not expected to print, which means reading until it ends or
    // the time runs out. Without this, a program with much output could block on a full terminal
    // and exitCodeOf would wait for it.
    readUntil(master, result.out, "\x04never");
    result.exitCode = exitCodeOf(pid);
    result.echoAfterwards = ::tcgetattr(master, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
    ::close(master);
    return result;
}

// Looks at a symbolic link itself, not its target. The mask keeps the set-user-ID, set-group-ID
// and sticky bits too, and a path that cannot be examined gives 0.
unsigned modeOf(const std::filesystem::path& path) {
    struct stat status{};
    if (::lstat(path.c_str(), &status) != 0) {
        return 0;
    }
    return status.st_mode & 07777;
}

} // namespace clitest
