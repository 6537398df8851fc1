/*
 * Reads optional integer members of a JSON object so that callers can tell an absent member from a
 * malformed one.
 */
#include "opvault/JsonValues.h"

#include "vault/JsonMember.h"

#include <limits>

namespace opvault {

std::optional<std::int64_t> integerMember(const nlohmann::json& object, std::string_view name) {
    const nlohmann::json* value = member(object, name);
    if (value == nullptr) {
        return std::nullopt;
    }
    // nlohmann parses non-negative numbers as unsigned, so this is the usual branch.
    // 9223372036854775807 passes; one more is out of range and gives empty.
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(number);
    }
    if (value->is_number_integer()) {
        return value->get<std::int64_t>();
    }
    // Floating-point numbers end here too, even whole ones such as 3.0.
    return std::nullopt;
}

bool absentOrInteger(const nlohmann::json& object, std::string_view name) {
    return member(object, name) == nullptr || integerMember(object, name).has_value();
}

} // namespace opvault
