/*
 * Overwrites secrets in strings and, recursively, in JSON values.
 */
#include "content/SecretWipe.h"

#include <openssl/crypto.h>

void wipeSecret(std::string& secret) {
    // Growing to the capacity never reallocates, so the old buffer itself is overwritten, spare
    // bytes included.
    secret.resize(secret.capacity());
    OPENSSL_cleanse(secret.data(), secret.size());
    secret.clear();
}

void wipeJson(nlohmann::json& value) {
    if (value.is_string()) {
        wipeSecret(value.get_ref<std::string&>());
    } else if (value.is_structured()) {
        for (auto& element : value) {
            wipeJson(element);
        }
    }
    value = nullptr;
}
