#include "cli/PasswordReader.h"

#include "content/SecretWipe.h"

#include <cerrno>
#include <csignal>
#include <string_view>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal's settings while echo is off, so that a signal can put them back.
int g_terminalFd = -1;
termios g_savedTerminal{};

void restoreTerminalAndReraise(int signalNumber) {
    if (g_terminalFd >= 0) {
        tcsetattr(g_terminalFd, TCSAFLUSH, &g_savedTerminal);
    }
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

void writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

// One line, without its line ending, read a byte at a time so that nothing after it is taken
// from a pipe. The buffer never grows past its first allocation, so no copy is left behind.
std::optional<std::string> readLine(int fd) {
    std::string line;
    line.reserve(PasswordReader::maxLength);
    bool any = false;
    for (;;) {
        char letter = 0;
        const ssize_t count = ::read(fd, &letter, 1);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        any = true;
        if (letter == '\n') {
            break;
        }
        if (line.size() < PasswordReader::maxLength) {
            line.push_back(letter);
        }
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    if (!any) {
        wipeSecret(line);
        return std::nullopt;
    }
    return line;
}

} // namespace

std::optional<std::string> PasswordReader::read(int inputFd, int promptFd) {
    termios terminal{};
    if (isatty(inputFd) == 0 || tcgetattr(inputFd, &terminal) != 0) {
        return readLine(inputFd);
    }
    writeAll(promptFd, "Master password: ");
    g_savedTerminal = terminal;
    g_terminalFd = inputFd;
    struct sigaction action {};
    action.sa_handler = restoreTerminalAndReraise;
    sigemptyset(&action.sa_mask);
    struct sigaction previous[3]{};
    const int signals[3] = {SIGINT, SIGTERM, SIGQUIT};
    for (int index = 0; index < 3; ++index) {
        sigaction(signals[index], &action, &previous[index]);
    }
    termios silent = terminal;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
    silent.c_lflag |= ICANON;
    tcsetattr(inputFd, TCSAFLUSH, &silent);
    auto line = readLine(inputFd);
    tcsetattr(inputFd, TCSAFLUSH, &terminal);
    g_terminalFd = -1;
    for (int index = 0; index < 3; ++index) {
        sigaction(signals[index], &previous[index], nullptr);
    }
    // The Return typed was not echoed either.
    writeAll(promptFd, "\n");
    return line;
}
