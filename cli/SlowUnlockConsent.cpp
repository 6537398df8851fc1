/*
 * Decides whether an unlock with a high iteration count may go ahead, asking the user only when it
 * was not allowed beforehand, the count is above the limit and the input is a terminal.
 */
#include "cli/SlowUnlockConsent.h"

#include "vault/UnlockStep.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <unistd.h>

namespace {

std::string grouped(std::uint64_t number) {
    std::string digits = std::to_string(number);
    // 1234567 becomes 1234,567 and then 1,234,567. The position is signed, so that numbers of
    // three digits or fewer end the loop at once.
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), 1, ',');
    }
    return digits;
}

std::string duration(double seconds) {
    // Infinity must be caught first, as lround has no meaningful result for it. Further down, 89
    // stays in seconds while 90 rounds from 1.5 to 2 minutes, so "1 minutes" never appears.
    if (!std::isfinite(seconds) || seconds > 48 * 3600.0) {
        return "more than two days";
    }
    if (seconds < 90) {
        return "about " + std::to_string(std::lround(seconds)) + " seconds";
    }
    if (seconds < 90 * 60) {
        return "about " + std::to_string(std::lround(seconds / 60)) + " minutes";
    }
    return "about " + std::to_string(std::lround(seconds / 3600)) + " hours";
}

void writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(fd, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return;
        }
        written += static_cast<std::size_t>(count);
    }
}

// One line from `fd`, byte by byte, so that nothing after it (the password) is taken.
std::string readLine(int fd) {
    std::string line;
    char letter = 0;
    // At 64 characters reading stops and the rest of the line stays in the input. Letters are
    // lowered, so "Y" and "YES" count too.
    while (line.size() < 64) {
        const ssize_t count = ::read(fd, &letter, 1);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0 || letter == '\n') {
            break;
        }
        line += static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
    return line;
}

} // namespace

std::string SlowUnlockConsent::description(const UnlockStep& step) {
    const double perSecond = step.iterationsPerSecond();
    // A rate of zero or less gives infinity, which duration words as more than two days.
    const double seconds =
        perSecond > 0 ? static_cast<double>(step.iterations()) / perSecond : INFINITY;
    return "asks for " + grouped(step.iterations()) + " key-derivation iterations, " +
           duration(seconds) + " of work on this computer";
}

SlowUnlockConsent::Answer SlowUnlockConsent::ask(const UnlockStep& step, bool allowed, int inputFd,
                                                 int promptFd) {
    if (allowed || step.iterations() <= maxUnasked) {
        return Answer::Go;
    }
    if (::isatty(inputFd) == 0) {
        return Answer::Refused;
    }
    writeAll(promptFd, "The vault's key file " + description(step) + ". Unlock anyway? [y/N] ");
    // An empty line or the end of the input counts as no.
    const std::string answer = readLine(inputFd);
    return answer == "y" || answer == "yes" ? Answer::Go : Answer::Declined;
}
