// The two readers of the item index against JsonParser::parse, which builds the whole tree: for
// any text, JsonParser::parseArrayElements (nlohmann's events) and ItemIndexParser (simdjson's
// on-demand parser, padded copy and padded in place) accept the same texts as parse() does with an
// array, parseArrayElements hands over the array's elements, and ItemIndexParser the same rows
// with the same four leading strings.

#include "agilekeychain/ItemIndexParser.h"
#include "fuzz/FuzzSupport.h"
#include "vault/JsonParser.h"

#include <array>
#include <cstdlib>
#include <span>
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

enum class Reading { Copy, Padded, InPlace };

void checkIndexParser(std::string_view text, const nlohmann::json* tree, Reading reading) {
    // In place, the views are read once the parse is over: they must last as long as the text.
    std::vector<std::array<std::string_view, 4>> views;
    std::vector<std::vector<std::string>> rows;
    const auto add = [&](const ItemIndexParser::Row& row) {
        if (reading == Reading::InPlace) {
            views.push_back(row.fourStrings ? row.strings : std::array<std::string_view, 4>{});
            rows.emplace_back(row.fourStrings ? 4 : 0);
            return;
        }
        rows.push_back(row.fourStrings
                           ? std::vector<std::string>(row.strings.begin(), row.strings.end())
                           : std::vector<std::string>{});
    };
    std::string buffer;
    bool parsed = false;
    if (reading == Reading::Copy) {
        parsed = ItemIndexParser::parse(text, add);
    } else {
        buffer.assign(text);
        buffer.append(ItemIndexParser::kPadding, '\xFF');
        const std::span<char> padded(buffer.data(), text.size());
        parsed =
            reading == Reading::Padded
                ? ItemIndexParser::parsePadded(std::string_view(buffer).substr(0, text.size()), add)
                : ItemIndexParser::parseInPlace(padded, add);
    }
    for (std::size_t index = 0; index < views.size(); ++index) {
        if (!rows[index].empty()) {
            rows[index].assign(views[index].begin(), views[index].end());
        }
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
    for (const Reading reading : {Reading::Copy, Reading::Padded, Reading::InPlace}) {
        checkIndexParser(text, isArray ? &*tree : nullptr, reading);
    }
    return 0;
}
