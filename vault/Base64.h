#pragma once

#include "vault/Bytes.h"

#include <string_view>

// Base64 with the standard alphabet (RFC 4648). Characters outside the alphabet (line breaks,
// blanks, the NUL that ends the texts of real vault files) are skipped, not rejected.
class Base64 {
public:
    Base64() = delete;

    // Never fails. The first "=" ends the data; whatever follows it is ignored. Bits left over
    // at the end that do not fill a whole byte are dropped, so a text with stray or missing
    // characters decodes to fewer bytes and callers notice by the length.
    static Bytes decode(std::string_view text);
};
