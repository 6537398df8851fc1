#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// What a JSON reader must know of a text before it parses, found in one pass over it: whether it
// holds a raw NUL, and where every backslash stands. Backslashes stand only inside strings, so
// their places tell at once which strings have escapes, and where the escapes are to be checked.
struct TextScan {
    bool hasNul = false;
    // Places of the backslashes, in order.
    std::vector<std::uint32_t> backslashes;

    // `text` must be shorter than 4 GiB.
    static TextScan of(std::string_view text);
};
