#pragma once

#include <string>
#include <string_view>

// Which fields hold a one-time password's seed, whatever the item: a value that is an otpauth
// URI; a field the vault names as one (1Password names them "TOTP_" and an identifier); a field
// labelled as one ("one-time password", "TOTP", "OTP") whose value is a Base32 secret.
bool isOneTimePasswordField(std::string_view name, std::string_view label, std::string_view value);

// The seed as an otpauth URI, for formats that carry one (KeePassXC's "otp" attribute,
// Bitwarden's "totp"): a URI as it stands, a bare Base32 secret as "otpauth://totp/TITLE?secret=…"
// (the title percent-encoded, the secret without spaces or padding). Empty for a value that is
// neither.
std::string oneTimePasswordUri(std::string_view value, std::string_view title);
