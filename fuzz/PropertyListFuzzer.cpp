// The property-list renderer of the unsupported-item pane over JSON text parsed by the vault's
// parser, as a decrypted payload reaches it.

#include "content/DictionaryDescription.h"
#include "fuzz/FuzzSupport.h"
#include "vault/JsonParser.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto json = JsonParser::parse(fuzzsupport::asText(data, size));
    if (!json) {
        return 0;
    }
    if (describePropertyList(*json).empty()) {
        std::abort(); // every value has a description
    }
    return 0;
}
