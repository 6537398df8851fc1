/*
 * Runs vorrel-cli on a pseudo-terminal through two forks. The first makes a session leader on the
 * new terminal; the leader forks the program, puts it in the foreground and sends its pid back
 * through a pipe. The test then works on the terminal's other side, and what it reads gathers in
 * `m_output`. The leader ends with the program's result as its own exit code, so `wait()` reaps
 * the leader to learn it and keeps it in `m_status`, which the destructor checks before it kills
 * anything.
 */
#include "tests/cli/TerminalSession.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace clitest {

namespace {

using namespace std::chrono_literals;

[[noreturn]] void execProgram(const std::vector<std::string>& arguments,
                              const std::filesystem::path& home) {
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    // `execv` takes pointers to writable characters, so the strings are copied; the copies have to
    // stay alive until the call.
    std::vector<std::string> copies = arguments;
    std::string program = VORREL_CLI_PATH;
    std::vector<char*> argv{program.data()};
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
}

// A shell's convention: a program that exits with 3 gives 3, one killed by SIGKILL (9) gives 137.
int statusCode(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The session leader: starts the program in a process group of its own, gives it the terminal,
// tells the test its pid and ends with its status.
[[noreturn]] void lead(const std::vector<std::string>& arguments, const std::filesystem::path& home,
                       std::optional<uid_t> user, int pidPipe) {
    // The leader has to outlive a hangup of the terminal to report the status, and must not be
    // stopped for changing the foreground group.
    std::signal(SIGHUP, SIG_IGN);
    std::signal(SIGTTOU, SIG_IGN);
    // Parent and child both call `setpgid`, so the group exists whichever runs first; `tcsetpgrp`
    // needs it.
    const pid_t program = ::fork();
    if (program == 0) {
        ::setpgid(0, 0);
        // Ignored signals stay ignored across fork and exec, so the program would otherwise
        // inherit the leader's settings.
        std::signal(SIGHUP, SIG_DFL);
        std::signal(SIGTTOU, SIG_DFL);
        // The group goes first: once the user is no longer root, `setgid` would be refused.
        if (user && (::setgid(*user) != 0 || ::setuid(*user) != 0)) {
            ::_exit(126);
        }
        execProgram(arguments, home);
    }
    ::setpgid(program, program);
    ::tcsetpgrp(STDIN_FILENO, program);
    if (::write(pidPipe, &program, sizeof program) != sizeof program) {
        ::_exit(125);
    }
    ::close(pidPipe);
    int status = 0;
    // Without `WUNTRACED` a stopped program doesn't end this wait, so a test can stop and continue
    // it.
    while (::waitpid(program, &status, 0) < 0 && errno == EINTR) {
    }
    // Its status as a number (a signal's too): the leader itself never dumps a core.
    ::_exit(statusCode(status));
}

// The condition is tried before the clock is looked at, so it is tested at least once whatever the
// limit.
template <class Condition> bool within(std::chrono::milliseconds limit, Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

} // namespace

TerminalSession::TerminalSession(const std::vector<std::string>& arguments,
                                 const std::filesystem::path& home, std::optional<uid_t> user) {
    int pidPipe[2];
    if (::pipe(pidPipe) != 0) {
        throw std::runtime_error("pipe");
    }
    m_leader = ::forkpty(&m_terminal, nullptr, nullptr, nullptr);
    if (m_leader < 0) {
        throw std::runtime_error("forkpty");
    }
    if (m_leader == 0) {
        ::close(pidPipe[0]);
        lead(arguments, home, user, pidPipe[1]);
    }
    ::close(pidPipe[1]);
    // If the leader ends before it has written the pid, the read comes back short and the pid
    // stays -1.
    if (::read(pidPipe[0], &m_program, sizeof m_program) != sizeof m_program) {
        m_program = -1;
    }
    ::close(pidPipe[0]);
}

TerminalSession::~TerminalSession() {
    // Once `m_status` is set the pid has been reaped and may belong to another process, so no
    // signal is sent.
    if (!m_status && m_program > 0) {
        ::kill(m_program, SIGKILL);
        ::kill(m_program, SIGCONT);
    }
    if (!m_status && m_leader > 0) {
        wait();
    }
    ::close(m_terminal);
}

bool TerminalSession::waitForOutput(const std::string& wanted) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Searches everything read since the start, so a text that came in two reads is found, and one
    // shown earlier matches at once.
    while (m_output.find(wanted) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        if (readOutput(100ms) == Read::Closed) {
            return false;
        }
    }
    return true;
}

TerminalSession::Read TerminalSession::readOutput(std::chrono::milliseconds timeout) {
    pollfd poller{m_terminal, POLLIN, 0};
    if (::poll(&poller, 1, static_cast<int>(timeout.count())) <= 0) {
        return Read::Nothing;
    }
    char buffer[512];
    const ssize_t count = ::read(m_terminal, buffer, sizeof buffer);
    // On Linux, reading this side fails with EIO once no process holds the other side open, so an
    // error counts as closed too.
    if (count <= 0) {
        return Read::Closed;
    }
    m_output.append(buffer, static_cast<std::size_t>(count));
    return Read::Output;
}

bool TerminalSession::echoes() const {
    termios settings{};
    return ::tcgetattr(m_terminal, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
}

bool TerminalSession::waitForEcho(bool wanted) const {
    return within(5s, [this, wanted] { return echoes() == wanted; });
}

bool TerminalSession::waitUntilStopped() const {
    return within(5s, [this] {
        // The line begins like "1234 (name) T"; reading by words finds the state in third place as
        // long as the name has no space.
        std::ifstream stat("/proc/" + std::to_string(m_program) + "/stat");
        std::string pid;
        std::string name;
        std::string state;
        stat >> pid >> name >> state;
        return state == "T";
    });
}

void TerminalSession::type(const std::string& text) const {
    if (::write(m_terminal, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        throw std::runtime_error("write to the terminal");
    }
}

int TerminalSession::wait() {
    if (!m_status) {
        // Drains the terminal meanwhile, so that the program never blocks on a full one; after
        // thirty seconds it is killed, so that a program stuck at its prompt fails the test
        // instead of hanging it.
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        int status = 0;
        for (;;) {
            // `WNOHANG` returns 0 while the leader still runs, which leaves room to drain the
            // terminal on each pass.
            const pid_t ended = ::waitpid(m_leader, &status, WNOHANG);
            if (ended == m_leader || (ended < 0 && errno != EINTR)) {
                break;
            }
            if (std::chrono::steady_clock::now() > deadline && m_program > 0) {
                ::kill(m_program, SIGKILL);
                ::kill(m_program, SIGCONT);
            }
            readOutput(100ms);
        }
        // What the program wrote just before it ended may still wait in the terminal.
        while (readOutput(0ms) == Read::Output) {
        }
        // Kept because the leader can be reaped just once; later calls return the same number.
        m_status = statusCode(status);
    }
    return *m_status;
}

} // namespace clitest
