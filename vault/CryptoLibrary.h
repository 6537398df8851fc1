#pragma once

#include <string>

// The cryptography library the vault code runs with, named for the About box without letting
// any of its types out of this library.
class CryptoLibrary {
public:
    // The running library's own name and version, such as "OpenSSL 3.0.15 3 Sep 2024".
    static std::string version();
};
