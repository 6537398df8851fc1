#include "vault/CryptoLibrary.h"

#include <openssl/crypto.h>

std::string CryptoLibrary::version() {
    // The version of the shared library loaded, not of the headers built against; its number
    // alone (OPENSSL_VERSION would add the build date).
    return std::string("OpenSSL ") + OpenSSL_version(OPENSSL_VERSION_STRING);
}
