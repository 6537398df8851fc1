// One key entry: JSON text parsed by the vault's parser, then EncryptionKey::initWithDictionary
// and, for a parsed entry with an affordable count, the unwrap with the fuzz password.

#include "agilekeychain/EncryptionKey.h"
#include "fuzz/FuzzSupport.h"
#include "vault/JsonParser.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::silenceStandardOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto json = JsonParser::parse(fuzzsupport::asText(data, size));
    if (!json) {
        return 0;
    }
    const auto entry = EncryptionKey::initWithDictionary(*json);
    if (!entry) {
        return 0;
    }
    const EncryptionKey& key = **entry;
    if (key.data().size() != EncryptionKey::kDataLength || key.iterations() < 1) {
        std::abort(); // a parsed entry breaks the rules it was parsed by
    }
    if (key.iterations() > fuzzsupport::kMaxIterations) {
        return 0;
    }
    const auto unwrapped = key.getDecryptedEncryptionKey(fuzzsupport::kPassword);
    // The 1040 bytes of wrapped key lose 1 to 16 bytes of padding, whatever the password.
    constexpr std::size_t kCiphertextLength = EncryptionKey::kDataLength - 16;
    if (unwrapped &&
        (unwrapped->size() >= kCiphertextLength || unwrapped->size() < kCiphertextLength - 16)) {
        std::abort();
    }
    return 0;
}
