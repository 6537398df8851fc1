#include "content/OathCodes.h"

#include <cstdlib>
#include <cstring>
#include <liboath/oath.h>

namespace {

// liboath wants its one-time set-up before the first call; it is never undone, so that codes
// may be made from any thread until the process ends.
bool initialised() {
    static const bool ready = [] {
        return oath_init() == OATH_OK;
    }();
    return ready;
}

} // namespace

namespace OathCodes {

std::optional<std::string> decodeBase32(std::string_view text) {
    if (!initialised() || text.empty()) {
        return std::nullopt;
    }
    char* bytes = nullptr;
    std::size_t length = 0;
    if (oath_base32_decode(text.data(), text.size(), &bytes, &length) != OATH_OK ||
        bytes == nullptr) {
        std::free(bytes);
        return std::nullopt;
    }
    std::string decoded(bytes, length);
    // The key leaves no copy behind in the library's buffer.
    volatile char* wiped = bytes;
    for (std::size_t index = 0; index < length; ++index) {
        wiped[index] = 0;
    }
    std::free(bytes);
    return decoded;
}

std::optional<std::string> totp(std::string_view secret, std::int64_t unixTime,
                                std::uint32_t period, int digits, Hash hash) {
    if (!initialised() || period == 0 || digits < 6 || digits > 8 || unixTime < 0) {
        return std::nullopt;
    }
    int flags = 0;
    if (hash == Hash::SHA256) {
        flags = OATH_TOTP_HMAC_SHA256;
    } else if (hash == Hash::SHA512) {
        flags = OATH_TOTP_HMAC_SHA512;
    }
    char code[16] = {};
    const int status =
        oath_totp_generate2(secret.data(), secret.size(), static_cast<time_t>(unixTime), period, 0,
                            static_cast<unsigned>(digits), flags, code);
    if (status != OATH_OK) {
        return std::nullopt;
    }
    std::string result(code, std::strlen(code));
    std::memset(code, 0, sizeof code);
    return result;
}

} // namespace OathCodes
