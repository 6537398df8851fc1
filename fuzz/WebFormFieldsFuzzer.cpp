// The login pane's reading of a decrypted payload (readWebFormFields) over JSON text parsed by the
// vault's parser, as the payload reaches the pane.

#include "content/WebFormFields.h"
#include "fuzz/FuzzSupport.h"
#include "vault/JsonParser.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto json = JsonParser::parse(fuzzsupport::asText(data, size));
    if (!json) {
        return 0;
    }
    const WebFormFields fields = readWebFormFields(*json);
    // A website comes only from a "URLs" array, and only an object has members at all.
    if ((fields.website && !fields.hasURLs) ||
        (!json->is_object() && (fields.username || fields.password || fields.hasURLs))) {
        std::abort();
    }
    return 0;
}
