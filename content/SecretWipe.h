#pragma once

#include <nlohmann/json.hpp>
#include <string>

// Overwrites a string's characters (and its spare capacity, which may hold an earlier, longer
// value) before it is freed.
void wipeSecret(std::string& secret);

// The same for every string (and object key's value) inside a JSON value, which is then null.
void wipeJson(nlohmann::json& value);
