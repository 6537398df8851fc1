#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

// The one place where vault files become JSON values. Any top-level value is accepted (a bare
// number or string as well as an object or array). Every parser failure becomes an empty result:
// no exception leaves here.
class JsonParser {
public:
    // Nesting deeper than this is refused before parsing: copying, comparing or printing a value
    // recurses once per level, and real vault files nest a handful of levels.
    static constexpr std::size_t kMaxDepth = 512;

    JsonParser() = delete;

    static std::optional<nlohmann::json> parse(std::string_view text);

    // For text whose top-level value is an array: checks and parses it exactly as parse() does,
    // but hands each element of the array to `element` as soon as the element is complete,
    // instead of building the array (the item index holds a row per item, and its rows are wanted
    // one by one). False when parse() would fail or the top-level value is not an array; the
    // elements handed over before that was found are then to be discarded. An exception from
    // `element` counts as a failure too.
    static bool parseArrayElements(std::string_view text,
                                   const std::function<void(nlohmann::json&&)>& element);

    // Whether the arrays and objects of `text` nest at most `maxDepth` levels. Brackets inside
    // strings do not count. Meant for text about to be parsed; on malformed text the answer only
    // has to be safe, since the parser rejects that text anyway.
    static bool nestingWithin(std::string_view text, std::size_t maxDepth);
};
