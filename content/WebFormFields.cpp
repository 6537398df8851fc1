/*
 * Picks the username, the password and the first website out of a decrypted web-form payload. One
 * pass over the "fields" elements stores exact name matches in the result at once and sets
 * designation matches aside. The latter fill in only after the loop, so that a name wins wherever
 * it stands in the array.
 */
#include "content/WebFormFields.h"

#include "vault/JsonMember.h"

WebFormFields readWebFormFields(const nlohmann::json& payload) {
    WebFormFields result;
    std::optional<std::string> designatedUsername;
    std::optional<std::string> designatedPassword;
    if (const nlohmann::json* fields = arrayMember(payload, "fields")) {
        for (const auto& element : *fields) {
            const std::string* name = stringMember(element, "name");
            const std::string* value = stringMember(element, "value");
            if (name == nullptr || value == nullptr) {
                continue;
            }
            if (*name == "password") {
                result.password = *value;
            } else if (*name == "username") {
                result.username = *value;
            }
            if (const std::string* designation = stringMember(element, "designation")) {
                if (*designation == "password") {
                    designatedPassword = *value;
                } else if (*designation == "username") {
                    designatedUsername = *value;
                }
            }
        }
    }
    // An optional that holds an empty string counts as filled, so a stored empty username keeps
    // the designated one out.
    if (!result.username) {
        result.username = std::move(designatedUsername);
    }
    if (!result.password) {
        result.password = std::move(designatedPassword);
    }

    if (const nlohmann::json* urls = arrayMember(payload, "URLs")) {
        result.hasURLs = true;
        // front() is undefined on an empty array; an empty "URLs" therefore sets hasURLs and
        // leaves the website absent.
        if (!urls->empty()) {
            if (const std::string* url = stringMember(urls->front(), "url")) {
                result.website = *url;
            }
        }
    }
    return result;
}
