// JsonParser::parseArrayElements, which builds the item index's rows from the parser's events,
// against JsonParser::parse, which builds the whole tree: for any text both accept the same, and
// the elements handed over one by one are the elements of the array parse() makes.

#include "fuzz/FuzzSupport.h"
#include "vault/JsonParser.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzzsupport::asText(data, size);
    const auto tree = JsonParser::parse(text);
    nlohmann::json elements = nlohmann::json::array();
    const bool parsed = JsonParser::parseArrayElements(
        text, [&elements](nlohmann::json&& element) { elements.push_back(std::move(element)); });
    const bool isArray = tree && tree->is_array();
    if (parsed != isArray || (parsed && elements != *tree)) {
        std::abort();
    }
    return 0;
}
