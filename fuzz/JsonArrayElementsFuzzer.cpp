// The two readers of the item index against JsonParser::parse, which builds the whole tree: for
// any text, JsonParser::parseArrayElements (nlohmann's events) and ItemIndexParser (simdjson's
// on-demand parser, padded copy and padded in place) accept the same texts as parse() does with an
// array, parseArrayElements hands over the array's elements, and ItemIndexParser the same rows
// with the same four leading strings.

#include "fuzz/FuzzSupport.h"
#include "vault/ItemIndexParser.h"
#include "vault/JsonParser.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// An element's four leading strings, or nothing when it has no such four.
std::vector<std::string> leadingStrings(const nlohmann::json& element) {
    std::vector<std::string> strings;
    for (std::size_t index = 0;
         index < 4 && element.is_array() && index < element.size() && element[index].is_string();
         ++index) {
        strings.push_back(element[index].get<std::string>());
    }
    return strings.size() == 4 ? strings : std::vector<std::string>{};
}

void checkIndexParser(std::string_view text, const nlohmann::json* tree, bool padded) {
    std::vector<std::vector<std::string>> rows;
    const auto add = [&rows](const ItemIndexParser::Row& row) {
        rows.push_back(row.fourStrings
                           ? std::vector<std::string>(row.strings.begin(), row.strings.end())
                           : std::vector<std::string>{});
    };
    std::string buffer;
    bool parsed = false;
    if (padded) {
        buffer.assign(text);
        buffer.append(ItemIndexParser::kPadding, '\xFF');
        parsed = ItemIndexParser::parsePadded(std::string_view(buffer).substr(0, text.size()), add);
    } else {
        parsed = ItemIndexParser::parse(text, add);
    }
    if (parsed != (tree != nullptr)) {
        std::abort();
    }
    if (!parsed) {
        return;
    }
    if (rows.size() != tree->size()) {
        std::abort();
    }
    for (std::size_t index = 0; index < rows.size(); ++index) {
        if (rows[index] != leadingStrings((*tree)[index])) {
            std::abort();
        }
    }
}

} // namespace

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
    checkIndexParser(text, isArray ? &*tree : nullptr, false);
    checkIndexParser(text, isArray ? &*tree : nullptr, true);
    return 0;
}
