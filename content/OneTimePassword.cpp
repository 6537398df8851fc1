/*
 * Turns a field's text into the parameters of a time-based one-time password and makes codes from
 * them. OneTimePassword::parse trims the text and sends an otpauth address to parseUri and
 * anything else to base32Secret; both ways end with the secret as raw key bytes, which is the form
 * codeAt hands to OathCodes::totp. Failures travel as Problem values, which describe puts into
 * words. Text forms of the secret are wiped once they have been decoded, while the decoded key
 * stays in the object until wipe is called.
 */
#include "content/OneTimePassword.h"

#include "content/SecretWipe.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace {

using Problem = OneTimePassword::Problem;

// Folds ASCII only and ignores the locale, so scheme and parameter names compare the same on every
// system.
char asciiLower(char letter) {
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

// The size test comes first so that the cut piece and the prefix have equal length.
bool startsWithFolded(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::ranges::equal(text.substr(0, prefix.size()), prefix,
                              [](char a, char b) { return asciiLower(a) == asciiLower(b); });
}

bool equalsFolded(std::string_view text, std::string_view other) {
    return text.size() == other.size() && startsWithFolded(text, other);
}

std::optional<int> hexDigit(char letter) {
    if (letter >= '0' && letter <= '9') {
        return letter - '0';
    }
    const char lower = asciiLower(letter);
    if (lower >= 'a' && lower <= 'f') {
        return lower - 'a' + 10;
    }
    return std::nullopt;
}

// An escape needs two hex digits after the '%': "%3A" gives 3 * 16 + 10 = 58, a colon, while "%4"
// or "%zz" fails the whole text. A '+' stays a plus and is not read as a space.
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '%') {
            decoded += text[at];
            continue;
        }
        if (at + 2 >= text.size()) {
            return std::nullopt;
        }
        const auto high = hexDigit(text[at + 1]);
        const auto low = hexDigit(text[at + 2]);
        if (!high || !low) {
            return std::nullopt;
        }
        decoded += static_cast<char>(*high * 16 + *low);
        at += 2;
    }
    return decoded;
}

// Base32 as people paste it: letters of either case, spaces between groups, padding or none.
std::expected<std::string, Problem> base32Secret(std::string_view text) {
    std::string normal;
    for (const char letter : text) {
        if (letter == ' ' || letter == '\t' || letter == '-') {
            continue;
        }
        normal += letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
    }
    // Padding is dropped and rebuilt below, so missing or surplus '=' at the end does no harm. One
    // in the middle stays and fails the alphabet test.
    while (!normal.empty() && normal.back() == '=') {
        normal.pop_back();
    }
    const bool alphabet = std::ranges::all_of(normal, [](char letter) {
        return (letter >= 'A' && letter <= 'Z') || (letter >= '2' && letter <= '7');
    });
    // A last group of 1, 3 or 6 characters encodes no whole byte.
    const std::size_t rest = normal.size() % 8;
    if (normal.empty() || !alphabet || rest == 1 || rest == 3 || rest == 6) {
        wipeSecret(normal);
        return std::unexpected(Problem::InvalidSecret);
    }
    // The decoder wants full groups of eight: ten characters leave a rest of 2 and get six '='.
    // The outer modulo keeps a rest of 0 from adding eight.
    normal.append((8 - rest) % 8, '=');
    auto bytes = OathCodes::decodeBase32(normal);
    wipeSecret(normal);
    if (!bytes || bytes->empty()) {
        return std::unexpected(Problem::InvalidSecret);
    }
    return std::move(*bytes);
}

// The entire text must be a decimal number within both bounds, inclusive. "30s" stops before the
// end, "-5" has a sign that an unsigned number may not have, and an overflowing number sets the
// error; each gives nullopt. Leading zeros are accepted.
std::optional<std::uint32_t> wholeNumber(std::string_view text, std::uint32_t low,
                                         std::uint32_t high) {
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || number < low ||
        number > high) {
        return std::nullopt;
    }
    return number;
}

// The longest period anyone uses is a few minutes; a day is the most that reads as a countdown.
constexpr std::uint32_t longestPeriod = 86400;

std::expected<OneTimePassword, Problem> parseUri(std::string_view uri) {
    constexpr std::string_view scheme = "otpauth://";
    std::string_view rest = uri.substr(scheme.size());
    const std::size_t typeEnd = rest.find_first_of("/?");
    const std::string_view type = rest.substr(0, typeEnd);
    if (!equalsFolded(type, "totp")) {
        return std::unexpected(Problem::NotTimeBased);
    }
    rest = typeEnd == std::string_view::npos ? std::string_view() : rest.substr(typeEnd);
    std::string_view label;
    std::string_view query;
    if (rest.starts_with('/')) {
        const std::size_t queryStart = rest.find('?');
        // For "/Site:bob?secret=…" the question mark is at 9, so the label is the 8 characters
        // from index 1, "Site:bob". Without a query the label runs to the end.
        label = rest.substr(1, queryStart == std::string_view::npos ? rest.npos : queryStart - 1);
        query =
            queryStart == std::string_view::npos ? std::string_view() : rest.substr(queryStart + 1);
    } else if (rest.starts_with('?')) {
        query = rest.substr(1);
    }
    // A fragment is no part of the parameters.
    query = query.substr(0, query.find('#'));

    OneTimePassword result;
    const auto decodedLabel = percentDecoded(label);
    if (!decodedLabel) {
        return std::unexpected(Problem::MalformedUri);
    }
    // The label is split after decoding, so an escaped "%3A" separates issuer and account just
    // like a plain colon. Without a colon all of it is the account.
    if (const std::size_t colon = decodedLabel->find(':'); colon != std::string::npos) {
        result.issuer = decodedLabel->substr(0, colon);
        result.account = decodedLabel->substr(colon + 1);
        while (result.account.starts_with(' ')) {
            result.account.erase(0, 1);
        }
    } else {
        result.account = *decodedLabel;
    }

    std::vector<std::string> seen;
    std::optional<std::string> secret;
    while (!query.empty()) {
        const std::size_t end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        if (pair.empty()) {
            continue;
        }
        // Only the first '=' separates, so a secret's own padding stays in the value. A name
        // without '=' has an empty value, which "digits" and "period" then refuse.
        const std::size_t equals = pair.find('=');
        auto name = percentDecoded(pair.substr(0, equals));
        auto value = percentDecoded(equals == std::string_view::npos ? std::string_view()
                                                                     : pair.substr(equals + 1));
        if (!name || !value) {
            if (value) {
                wipeSecret(*value);
            }
            return std::unexpected(Problem::MalformedUri);
        }
        // Names are decoded and lowered before the duplicate check, so "Secret" and "secret" count
        // as the same. Unknown names are recorded too, and repeating one also makes the address
        // malformed.
        std::ranges::transform(*name, name->begin(), asciiLower);
        if (std::ranges::find(seen, *name) != seen.end()) {
            wipeSecret(*value);
            if (secret) {
                wipeSecret(*secret);
            }
            return std::unexpected(Problem::MalformedUri);
        }
        seen.push_back(*name);
        if (*name == "secret") {
            secret = std::move(*value);
        } else if (*name == "issuer") {
            // Replaces an issuer taken from the label, because the parameters are read after it.
            result.issuer = std::move(*value);
        } else if (*name == "algorithm") {
            if (equalsFolded(*value, "SHA1")) {
                result.hash = OathCodes::Hash::SHA1;
            } else if (equalsFolded(*value, "SHA256")) {
                result.hash = OathCodes::Hash::SHA256;
            } else if (equalsFolded(*value, "SHA512")) {
                result.hash = OathCodes::Hash::SHA512;
            } else {
                return std::unexpected(Problem::UnsupportedAlgorithm);
            }
        } else if (*name == "digits") {
            const auto digits = wholeNumber(*value, 6, 8);
            if (!digits) {
                return std::unexpected(Problem::UnsupportedDigits);
            }
            result.digits = static_cast<int>(*digits);
        } else if (*name == "period") {
            const auto period = wholeNumber(*value, 1, longestPeriod);
            if (!period) {
                return std::unexpected(Problem::InvalidPeriod);
            }
            result.period = *period;
        }
        // Other parameters (image, lock, …) change nothing about the code.
    }
    // Checked after the loop because parameters may come in any order. An empty "secret=" counts
    // as missing, not as invalid.
    if (!secret || secret->empty()) {
        return std::unexpected(Problem::MissingSecret);
    }
    auto bytes = base32Secret(*secret);
    wipeSecret(*secret);
    if (!bytes) {
        return std::unexpected(bytes.error());
    }
    result.secret = std::move(*bytes);
    return result;
}

} // namespace

// Surrounding blanks and line ends are removed first, since the prefix tests look at the very
// first character.
std::expected<OneTimePassword, Problem> OneTimePassword::parse(std::string_view value) {
    while (!value.empty() && (value.front() == ' ' || value.front() == '\n')) {
        value.remove_prefix(1);
    }
    while (!value.empty() &&
           (value.back() == ' ' || value.back() == '\n' || value.back() == '\r')) {
        value.remove_suffix(1);
    }
    if (startsWithFolded(value, "otpauth://")) {
        return parseUri(value);
    }
    // Reached only when the slashes are missing. Base32 has no colon, so the text would fail below
    // anyway, but this names the better reason.
    if (startsWithFolded(value, "otpauth:")) {
        return std::unexpected(Problem::MalformedUri);
    }
    // With a bare secret every failure means that the field is something else, so InvalidSecret is
    // replaced. On success period, digits and hash keep the defaults of OneTimePassword.
    auto bytes = base32Secret(value);
    if (!bytes) {
        return std::unexpected(Problem::NotOneTimePassword);
    }
    OneTimePassword result;
    result.secret = std::move(*bytes);
    return result;
}

// Empty for a negative time, a zero period or digits outside 6 to 8, which totp refuses.
std::optional<std::string> OneTimePassword::codeAt(std::int64_t unixTime) const {
    return OathCodes::totp(secret, unixTime, period, digits, hash);
}

std::uint32_t OneTimePassword::secondsLeft(std::int64_t unixTime) const {
    if (period == 0) {
        return 0;
    }
    // The second modulo keeps the remainder non-negative for times before 1970. With a period of
    // 30, time 59 is 29 seconds in and leaves 1; time 60 starts a new step and leaves 30, so a
    // valid period never yields 0.
    const std::int64_t into = ((unixTime % period) + period) % period;
    return static_cast<std::uint32_t>(period - into);
}

// For display only, as the space is not part of the code. An odd length puts the longer half last:
// "1234567" becomes "123 4567".
std::string OneTimePassword::grouped(std::string_view code) {
    if (code.size() < 6) {
        return std::string(code);
    }
    const std::size_t first = code.size() / 2;
    std::string result(code.substr(0, first));
    result += ' ';
    result += code.substr(first);
    return result;
}

std::string OneTimePassword::describe(Problem problem) {
    switch (problem) {
    case Problem::NotOneTimePassword:
        return "the field holds neither an otpauth:// address nor a Base32 secret";
    case Problem::NotTimeBased:
        return "only time-based codes (otpauth://totp) are supported";
    case Problem::MalformedUri:
        return "the otpauth:// address is malformed";
    case Problem::MissingSecret:
        return "the otpauth:// address has no secret";
    case Problem::InvalidSecret:
        return "the secret is not valid Base32";
    case Problem::UnsupportedAlgorithm:
        return "the algorithm is not SHA1, SHA256 or SHA512";
    case Problem::UnsupportedDigits:
        return "the number of digits is not 6, 7 or 8";
    case Problem::InvalidPeriod:
        return "the period is not a whole number of seconds from 1 to 86400";
    }
    // Reached only by a value that is none of the enumerators.
    return "the one-time password cannot be read";
}

// Clears the key alone; issuer and account remain. Call it once no more codes are needed, since
// codeAt reads this key.
void OneTimePassword::wipe() {
    wipeSecret(secret);
}
