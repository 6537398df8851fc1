// Vault::authenticate over raw bytes of the key file, written into a vault folder on tmpfs: file
// reading, JSON parsing, the key file and key entry parsers and the unwrap, end to end.

#include "agilekeychain/EncryptionKeys.h"
#include "agilekeychain/Vault.h"
#include "fuzz/FuzzSupport.h"
#include "vault/JsonParser.h"

#include <cstdlib>
#include <filesystem>

namespace {

// Whether the entry that an unlock of this key file would unwrap asks for more iterations than a
// fuzzer can afford. Mirrors the first steps of authenticate.
bool tooCostly(std::string_view keyFile) {
    const auto json = JsonParser::parse(keyFile);
    if (!json) {
        return false;
    }
    const auto keys = EncryptionKeys::initWithDictionary(*json);
    if (!keys) {
        return false;
    }
    const auto entry = (*keys)->SL5EncryptionKey();
    return entry && entry->iterations() > fuzzsupport::kMaxIterations;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::silenceStandardOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view keyFile = fuzzsupport::asText(data, size);
    if (tooCostly(keyFile)) {
        return 0;
    }
    fuzzsupport::writeFile(
        fuzzsupport::scratchVaultFolder() / "data" / "default" / "encryptionKeys.js", keyFile);
    const auto vault =
        Vault::initWithPath(fuzzsupport::scratchVaultFolder().string(), Vault::Host::Dropbox);
    const auto result = vault->authenticate(fuzzsupport::kPassword);
    // Unlocked exactly when the unlock succeeded.
    if (result.has_value() != vault->unlocked()) {
        std::abort();
    }
    return 0;
}
