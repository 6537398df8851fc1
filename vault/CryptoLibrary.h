#pragma once

#include <string>

// The cryptography library the vault code runs with, named for the About box without letting
// any of its types out of this library.
class CryptoLibrary {
public:
    // The running library's name and version number, such as "OpenSSL 3.0.15" (no build date).
    static std::string version();
};
