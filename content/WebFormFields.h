#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// What the login pane shows of a decrypted web-form payload. Needs nothing but the standard
// library and nlohmann/json, so that it can be exercised on arbitrary input without a GUI.
struct WebFormFields {
    // The value of the last "fields" element named exactly "username" (resp. "password"); when
    // no element has that name, of the last element whose "designation" is exactly "username"
    // (resp. "password"), as the real application marks fields it names otherwise ("Email",
    // "login_email", "Passwd"). Absent when no element qualifies.
    std::optional<std::string> username;
    std::optional<std::string> password;
    // Whether the payload has a "URLs" array. Without one the pane says "no specified".
    bool hasURLs = false;
    // The first "URLs" element's "url"; absent when that element is missing or has no string
    // "url".
    std::optional<std::string> website;
};

// Reads the payload leniently: members of other types than expected ("fields" or "URLs" not an
// array, an element that is not an object, a "name", "value", "designation" or "url" that is not
// a string) count as absent. Never throws for any JSON value.
WebFormFields readWebFormFields(const nlohmann::json& payload);
