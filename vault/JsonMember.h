#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// Typed lookups of a JSON object's members, for the readers of vault files and decrypted payloads
// that take a member of another type for an absent one. Each gives null when `object` is not an
// object, has no member `name`, or (for the typed ones) that member holds another type.
const nlohmann::json* member(const nlohmann::json& object, std::string_view name);
const std::string* stringMember(const nlohmann::json& object, std::string_view name);
const nlohmann::json* arrayMember(const nlohmann::json& object, std::string_view name);
const nlohmann::json* objectMember(const nlohmann::json& object, std::string_view name);
