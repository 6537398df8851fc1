/*
 * Extracts username, password and website from a web form's JSON without failing on malformed
 * input: members that are absent or of the wrong type are treated as not there. Two lookup helpers
 * return pointers into the JSON, and readWebFormFields copies out the values it keeps.
 */
#include "detail/WebFormFields.h"

#include <string_view>

namespace {

// Null covers a non-object, an absent member and a non-string alike. The pointer refers into
// `object` and is valid only while that stays alive and unchanged.
const std::string* stringMember(const nlohmann::json& object, std::string_view name) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(name);
    if (found == object.end() || !found->is_string()) {
        return nullptr;
    }
    return &found->get_ref<const std::string&>();
}

const nlohmann::json* arrayMember(const nlohmann::json& object, std::string_view name) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(name);
    if (found == object.end() || !found->is_array()) {
        return nullptr;
    }
    return &*found;
}

} // namespace

WebFormFields readWebFormFields(const nlohmann::json& payload) {
    WebFormFields result;
    std::optional<std::string> designatedUsername;
    std::optional<std::string> designatedPassword;
    if (const nlohmann::json* fields = arrayMember(payload, "fields")) {
        for (const auto& element : *fields) {
            const std::string* name = stringMember(element, "name");
            const std::string* value = stringMember(element, "value");
            // A field needs both a string name and a string value; otherwise its designation is
            // ignored as well.
            if (name == nullptr || value == nullptr) {
                continue;
            }
            if (*name == "password") {
                result.password = *value;
            } else if (*name == "username") {
                result.username = *value;
            }
            // Collected apart from the names, because a field named "password" must win even if a
            // designated one comes later. Among several matches of the same kind, the last one
            // wins.
            if (const std::string* designation = stringMember(element, "designation")) {
                if (*designation == "password") {
                    designatedPassword = *value;
                } else if (*designation == "username") {
                    designatedUsername = *value;
                }
            }
        }
    }
    // Tests for presence, not for text: a field named "username" with an empty value still keeps
    // the designated one out.
    if (!result.username) {
        result.username = std::move(designatedUsername);
    }
    if (!result.password) {
        result.password = std::move(designatedPassword);
    }

    if (const nlohmann::json* urls = arrayMember(payload, "URLs")) {
        // Records that the array exists, even an empty one. Only its first entry can supply the
        // website; if that has no string "url", later entries are not tried.
        result.hasURLs = true;
        if (!urls->empty()) {
            if (const std::string* url = stringMember(urls->front(), "url")) {
                result.website = *url;
            }
        }
    }
    return result;
}
