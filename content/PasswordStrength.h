#pragma once

#include <string>
#include <string_view>

// How hard a password is to guess, by zxcvbn (libzxcvbn: dictionaries, keyboard patterns,
// dates, repeats), on its scale: a score from 0 (too guessable) to 4 (very unguessable) by the
// guesses an attacker needs, and the time those take at 10,000 guesses a second (an offline
// attack on a slow hash).
struct PasswordStrength {
    // log2 of the guesses.
    double entropyBits = 0;
    int score = 0;
    double crackSeconds = 0;

    static PasswordStrength of(std::string_view password);

    // Scores up to this one are weak.
    static constexpr int weakScore = 2;
    bool isWeak() const { return score <= weakScore; }

    // The crack time in English words, rounded as zxcvbn rounds it: "less than a second",
    // "3 minutes", "1 day", "centuries".
    static std::string crackTimeWords(double seconds);
};
