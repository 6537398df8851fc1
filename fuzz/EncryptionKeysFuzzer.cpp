// The key file's object: JSON text parsed by the vault's parser, then
// EncryptionKeys::initWithDictionary and the choice of the entry to unlock with.

#include "agilekeychain/EncryptionKeys.h"
#include "fuzz/FuzzSupport.h"
#include "vault/JsonParser.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto json = JsonParser::parse(fuzzsupport::asText(data, size));
    if (!json) {
        return 0;
    }
    const auto keys = EncryptionKeys::initWithDictionary(*json);
    if (!keys) {
        return 0;
    }
    const auto& list = (*keys)->list();
    const auto chosen = (*keys)->SL5EncryptionKey();
    // The chosen entry is one of the list, and only an empty list has none.
    if (list.empty() != (chosen == nullptr) ||
        (chosen && std::ranges::find(list, chosen) == list.end())) {
        std::abort();
    }
    return 0;
}
