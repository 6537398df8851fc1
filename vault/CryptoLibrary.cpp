#include "vault/CryptoLibrary.h"

#include <openssl/crypto.h>

std::string CryptoLibrary::version() {
    // The version of the shared library loaded, not of the headers built against.
    return OpenSSL_version(OPENSSL_VERSION);
}
