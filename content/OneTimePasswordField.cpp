/*
 * Decides whether a field carries a one-time password seed and turns such a seed into an otpauth
 * URI. Both entry points look for the URI scheme first and leave other text to
 * OneTimePassword::parse, whose result serves as a yes or no and is then wiped. The URI is built
 * from the text itself, not from the parsed bytes.
 */
#include "content/OneTimePasswordField.h"

#include "content/OneTimePassword.h"
#include "content/SecretWipe.h"

#include <algorithm>
#include <array>

namespace {

// Changes ASCII letters alone, whatever the locale, so the bytes of UTF-8 sequences pass through
// unaltered.
std::string folded(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), [](char letter) {
        return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
    });
    return result;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Tests the scheme only: nothing after the colon is looked at, and substr() clamps, so a value
// shorter than eight characters simply compares unequal.
bool isUri(std::string_view value) {
    return folded(trimmed(value).substr(0, 8)) == "otpauth:";
}

bool labelledAsOne(std::string_view label) {
    static constexpr std::array<std::string_view, 7> labels{
        "one-time password", "one time password", "one-time code", "totp", "otp",
        "totp secret",       "otp secret",
    };
    const std::string text = folded(trimmed(label));
    return std::ranges::find(labels, text) != labels.end();
}

std::string percentEncoded(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string result;
    for (const char letter : text) {
        // Without the unsigned cast a byte above 0x7F could be negative and index outside hex; "é"
        // in UTF-8 (C3 A9) becomes "%C3%A9".
        const auto byte = static_cast<unsigned char>(letter);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
            byte == '~') {
            result += letter;
        } else {
            result += '%';
            result += hex[byte >> 4];
            result += hex[byte & 0x0F];
        }
    }
    return result;
}

} // namespace

bool isOneTimePasswordField(std::string_view name, std::string_view label, std::string_view value) {
    // Either sign suffices without parsing, so a "TOTP_" field counts even when its value yields
    // no code.
    if (isUri(value) || folded(name.substr(0, 5)) == "totp_") {
        return true;
    }
    // A label proves little by itself, so here the value must parse as well.
    if (!labelledAsOne(label) && !labelledAsOne(name)) {
        return false;
    }
    auto parsed = OneTimePassword::parse(value);
    if (!parsed) {
        return false;
    }
    parsed->wipe();
    return true;
}

std::string oneTimePasswordUri(std::string_view value, std::string_view title) {
    const std::string_view text = trimmed(value);
    if (isUri(text)) {
        return std::string(text);
    }
    auto parsed = OneTimePassword::parse(text);
    if (!parsed) {
        return {};
    }
    parsed->wipe();
    std::string secret;
    // The text has already parsed, so only separators and padding are dropped and letters raised:
    // "gezd gnbv" becomes "GEZDGNBV".
    for (const char letter : text) {
        if (letter == ' ' || letter == '\t' || letter == '-' || letter == '=') {
            continue;
        }
        secret += letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
    }
    std::string uri = "otpauth://totp/" + percentEncoded(title) + "?secret=" + secret;
    wipeSecret(secret);
    return uri;
}
