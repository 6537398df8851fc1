// Base64::decode over any text, checked against what the decoder promises: characters outside the
// alphabet are skipped, the first "=" ends the data, and every 6 bits of data make 6/8 of a byte.

#include "fuzz/FuzzSupport.h"
#include "vault/Base64.h"

#include <cstdlib>
#include <string>

namespace {

bool inAlphabet(char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           (character >= '0' && character <= '9') || character == '+' || character == '/';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzzsupport::asText(data, size);
    const Bytes decoded = Base64::decode(text);

    std::string clean;
    for (const char character : text) {
        if (character == '=') {
            break;
        }
        if (inAlphabet(character)) {
            clean += character;
        }
    }
    if (decoded.size() != clean.size() * 6 / 8 || Base64::decode(clean) != decoded) {
        std::abort();
    }
    return 0;
}
