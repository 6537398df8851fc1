/*
 * Turns zxcvbn's entropy estimate into a score and a crack time, and words that time for display.
 * An empty password skips the library and keeps the zero defaults, which count as weak.
 */
#include "content/PasswordStrength.h"

#include "content/SecretWipe.h"

#include <cmath>
#include <zxcvbn.h>

namespace {

constexpr double guessesPerSecond = 1e4;

} // namespace

PasswordStrength PasswordStrength::of(std::string_view password) {
    PasswordStrength strength;
    if (password.empty()) {
        return strength;
    }
    // The library wants a terminated string; the copy is overwritten after.
    std::string terminated(password);
    // The two null arguments mean no extra user dictionary and no list of the matched parts.
    strength.entropyBits = ZxcvbnMatch(terminated.c_str(), nullptr, nullptr);
    wipeSecret(terminated);
    const double guesses = std::exp2(strength.entropyBits);
    // zxcvbn's thresholds on the guesses (with its margin of 5).
    constexpr double thresholds[] = {1e3 + 5, 1e6 + 5, 1e8 + 5, 1e10 + 5};
    // The first threshold above the guesses gives the score, and 4 stands when there is none. For
    // example, 20 bits are 1,048,576 guesses: not below 1e6 + 5 but below 1e8 + 5, so the score is
    // 2 and the time about 105 seconds, worded "2 minutes".
    strength.score = 4;
    for (int score = 0; score < 4; ++score) {
        if (guesses < thresholds[score]) {
            strength.score = score;
            break;
        }
    }
    strength.crackSeconds = guesses / guessesPerSecond;
    return strength;
}

std::string PasswordStrength::crackTimeWords(double seconds) {
    // A month counts 31 days and a year twelve of those, so 372 days.
    constexpr double minute = 60, hour = 60 * minute, day = 24 * hour, month = 31 * day,
                     year = 12 * month, century = 100 * year;
    const auto count = [](double value, const char* unit) {
        const auto whole = static_cast<long long>(std::round(value));
        return std::to_string(whole) + " " + unit + (whole == 1 ? "" : "s");
    };
    if (seconds < 1) {
        return "less than a second";
    }
    if (seconds < minute) {
        return count(seconds, "second");
    }
    if (seconds < hour) {
        return count(seconds / minute, "minute");
    }
    if (seconds < day) {
        return count(seconds / hour, "hour");
    }
    if (seconds < month) {
        return count(seconds / day, "day");
    }
    if (seconds < year) {
        return count(seconds / month, "month");
    }
    if (seconds < century) {
        return count(seconds / year, "year");
    }
    return "centuries";
}
