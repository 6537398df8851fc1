#include "cli/PasswordReader.h"

#include "content/SecretWipe.h"

#include <cerrno>
#include <csignal>
#include <iterator>
#include <string_view>
#include <termios.h>
#include <unistd.h>

namespace {

// Every signal that ends or stops the process by default and can be caught, besides the faults
// (which the sanitizers report): echo comes back before any of them takes effect.
constexpr int endingSignals[] = {SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,
                                 SIGALRM,   SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ,
                                 SIGVTALRM, SIGPROF, SIGTSTP, SIGTTIN, SIGTTOU};
constexpr std::size_t signalCount = std::size(endingSignals);

// The terminal's settings before the prompt and while it is silent, so that a signal can put
// them back and a continue (SIGCONT) can silence it again.
int g_terminalFd = -1;
termios g_savedTerminal{};
termios g_silentTerminal{};
struct sigaction g_action{};

void onSignal(int signalNumber) {
    const int savedErrno = errno;
    if (g_terminalFd < 0) {
        errno = savedErrno;
        return;
    }
    if (signalNumber == SIGCONT) {
        tcsetattr(g_terminalFd, TCSANOW, &g_silentTerminal);
        errno = savedErrno;
        return;
    }
    // Nothing half typed is left for the shell to read either.
    tcsetattr(g_terminalFd, TCSAFLUSH, &g_savedTerminal);
    // The default action, now: the process ends, or stops until it is continued.
    struct sigaction byDefault{};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signalNumber, &byDefault, nullptr);
    raise(signalNumber);
    sigset_t justThis;
    sigemptyset(&justThis);
    sigaddset(&justThis, signalNumber);
    sigprocmask(SIG_UNBLOCK, &justThis, nullptr);
    // Continued after a stop: still at the prompt, silent again.
    sigaction(signalNumber, &g_action, nullptr);
    tcsetattr(g_terminalFd, TCSANOW, &g_silentTerminal);
    errno = savedErrno;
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
    g_silentTerminal = terminal;
    g_silentTerminal.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
    g_silentTerminal.c_lflag |= ICANON;
    g_terminalFd = inputFd;
    // Every one of them blocked while the handler runs: a second signal cannot interrupt the
    // restore, and a stopped process in the background may still set the terminal (SIGTTOU).
    g_action = {};
    g_action.sa_handler = onSignal;
    sigemptyset(&g_action.sa_mask);
    for (const int signalNumber : endingSignals) {
        sigaddset(&g_action.sa_mask, signalNumber);
    }
    sigaddset(&g_action.sa_mask, SIGCONT);
    struct sigaction previous[signalCount]{};
    struct sigaction previousContinue{};
    for (std::size_t index = 0; index < signalCount; ++index) {
        sigaction(endingSignals[index], &g_action, &previous[index]);
    }
    sigaction(SIGCONT, &g_action, &previousContinue);
    tcsetattr(inputFd, TCSAFLUSH, &g_silentTerminal);
    auto line = readLine(inputFd);
    tcsetattr(inputFd, TCSAFLUSH, &terminal);
    g_terminalFd = -1;
    for (std::size_t index = 0; index < signalCount; ++index) {
        sigaction(endingSignals[index], &previous[index], nullptr);
    }
    sigaction(SIGCONT, &previousContinue, nullptr);
    // The Return typed was not echoed either.
    writeAll(promptFd, "\n");
    return line;
}
