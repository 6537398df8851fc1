#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

// The text a platform dictionary's description prints for `value`, in the old-style (ASCII)
// property-list notation:
//
//     {
//         key = value;
//         list = (
//             1,
//             "two words"
//         );
//     }
//
// Dictionaries in braces, one `key = value;` per line, keys in ascending byte order; arrays in
// parentheses, one element per line, separated by commas; every level indented by four spaces.
// Keys and strings stand bare when they consist of ASCII letters, digits and "_" only, and are
// quoted otherwise (the empty string too), with backslash escapes for `"`, `\` and control
// characters; other bytes (UTF-8) pass through. Integers print plainly, other numbers in their
// shortest round-trip form, booleans as 1 and 0, null as <null>.
//
// Containers nested deeper than `propertyListDepthLimit` levels print as
// `propertyListDepthMarker`, which bounds both the recursion and the indentation of hostile input.
// Needs nothing but the standard library and nlohmann/json.
std::string describePropertyList(const nlohmann::json& value);

inline constexpr std::size_t propertyListDepthLimit = 100;
inline constexpr const char* propertyListDepthMarker = "<nested too deeply>";
