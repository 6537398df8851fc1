#pragma once

#include "content/OathCodes.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

// A time-based one-time password (RFC 6238) as a field holds it: an "otpauth://totp/…" URI
// (Key URI format: secret, issuer, algorithm SHA1, SHA256 or SHA512, 6 to 8 digits, the period
// in seconds) or a bare Base32 secret, which means SHA-1, 6 digits and 30 seconds.
struct OneTimePassword {
    // Why a value yields no code. Each one is a sentence for the user (the panes translate it);
    // a value that has one never shows a code, so that no wrong code is ever offered.
    enum class Problem {
        NotOneTimePassword, // neither an otpauth URI nor Base32 text
        NotTimeBased,       // otpauth://hotp or another kind of counter
        MalformedUri,       // a broken percent escape, a parameter given twice
        MissingSecret,
        InvalidSecret, // not Base32, or no bytes
        UnsupportedAlgorithm,
        UnsupportedDigits,
        InvalidPeriod,
    };

    static constexpr std::uint32_t defaultPeriod = 30;
    static constexpr int defaultDigits = 6;

    // The key's bytes (a secret: wipe() it).
    std::string secret;
    OathCodes::Hash hash = OathCodes::Hash::SHA1;
    int digits = defaultDigits;
    std::uint32_t period = defaultPeriod;
    // From the URI's "issuer" parameter, else the part of its label before ':'.
    std::string issuer;
    std::string account;

    // Reads a field's value: an otpauth URI (scheme and type in any letter case) or bare Base32
    // (any letter case, spaces and '=' padding allowed).
    static std::expected<OneTimePassword, Problem> parse(std::string_view value);

    // The code at Unix time `unixTime` (digits only); empty only if the library refuses.
    std::optional<std::string> codeAt(std::int64_t unixTime) const;
    // Seconds until the code at `unixTime` is replaced: 1 to period.
    std::uint32_t secondsLeft(std::int64_t unixTime) const;

    // The digits in two groups for reading aloud: "123 456", "123 4567", "1234 5678".
    static std::string grouped(std::string_view code);

    // A sentence in English for `problem` (the command line's words; the panes have their own).
    static std::string describe(Problem problem);

    void wipe();
};
