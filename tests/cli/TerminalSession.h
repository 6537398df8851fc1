#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace clitest {

// vorrel-cli run as a shell runs a job: on a pseudo-terminal of its own, in a foreground process
// group of its own whose parent (the session leader standing in for the shell) is in the same
// session, so that SIGTSTP really stops it. The test types, sends signals and reads the
// terminal's settings while the program runs; the destructor kills what still runs.
class TerminalSession {
public:
    // Starts vorrel-cli with `arguments` and `home` as HOME; as the user `user` when given (the
    // test runs as root).
    TerminalSession(const std::vector<std::string>& arguments, const std::filesystem::path& home,
                    std::optional<uid_t> user = std::nullopt);
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;
    ~TerminalSession();

    // The program's process id (-1 when it could not be started).
    pid_t pid() const { return m_program; }
    // Reads what the terminal shows until `wanted` appears; false after ten seconds.
    bool waitForOutput(const std::string& wanted);
    const std::string& output() const { return m_output; }
    // Whether the terminal echoes now.
    bool echoes() const;
    // Waits up to five seconds for the terminal to echo (or not).
    bool waitForEcho(bool wanted) const;
    // Waits up to five seconds for the program to be stopped (its state in /proc).
    bool waitUntilStopped() const;
    void type(const std::string& text) const;
    // Waits for the program to end: its exit code, or 128 + the signal that ended it.
    int wait();

private:
    enum class Read { Output, Nothing, Closed };
    // Waits up to `timeout` for the program's output and appends what arrives; Closed once the
    // other side is closed and nothing is left to read.
    Read readOutput(std::chrono::milliseconds timeout);

    int m_terminal = -1;
    pid_t m_leader = -1;
    pid_t m_program = -1;
    std::string m_output;
    std::optional<int> m_status;
};

} // namespace clitest
