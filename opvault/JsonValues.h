#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace opvault {

// A member that is an integer (signed or not) in the range of std::int64_t; empty when it is
// absent, of another type or out of range.
std::optional<std::int64_t> integerMember(const nlohmann::json& object, std::string_view name);

// Whether the member is absent, or an integer as integerMember reads it.
bool absentOrInteger(const nlohmann::json& object, std::string_view name);

} // namespace opvault
