#pragma once

#include <string_view>

namespace opvault {

// The three-digit categories of the format, and the agile-keychain type identifiers the rest of
// the program knows items by, so that a login here is a login there.
class Category {
public:
    static constexpr std::string_view kTombstone = "099";

    Category() = delete;

    // The type identifier of a category; empty for a category this reader does not know (the item
    // is still listed, and shown as an item of unknown type). A tombstone has none: it is never
    // listed.
    static std::string_view typeIdentifier(std::string_view category);

    // Three decimal digits.
    static bool wellFormed(std::string_view category);
};

} // namespace opvault
