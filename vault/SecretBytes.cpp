/*
 * Overwrites secret memory through OpenSSL, skipping null pointers and empty ranges.
 */
#include "vault/SecretBytes.h"

#include <openssl/crypto.h>

void wipeMemory(void* data, std::size_t size) noexcept {
    if (data != nullptr && size != 0) {
        OPENSSL_cleanse(data, size);
    }
}
