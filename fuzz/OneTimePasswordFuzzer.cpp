// A field's one-time password (an otpauth URI or a Base32 secret), as readItemContent hands it
// to the panes, `show --totp` and the exports: parsing never fails in any way but a Problem, and
// what it accepts always makes a code of the digits it asks for.

#include "content/OneTimePassword.h"
#include "content/OneTimePasswordField.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzzsupport::asText(data, size);
    auto parsed = OneTimePassword::parse(text);
    const std::string uri = oneTimePasswordUri(text, "fuzz");
    if (parsed) {
        const auto code = parsed->codeAt(59);
        if (!code || static_cast<int>(code->size()) != parsed->digits || parsed->period == 0 ||
            parsed->secret.empty() || uri.empty()) {
            std::abort();
        }
        const std::uint32_t left = parsed->secondsLeft(59);
        if (left < 1 || left > parsed->period) {
            std::abort();
        }
        parsed->wipe();
    }
    return 0;
}
