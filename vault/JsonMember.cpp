/*
 * Finds members by name; the typed lookups add a type check to the untyped one. Results point into
 * the caller's object and copy nothing.
 */
#include "vault/JsonMember.h"

const nlohmann::json* member(const nlohmann::json& object, std::string_view name) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(name);
    // A member whose value is JSON null still gives a non-null pointer.
    return found == object.end() ? nullptr : &*found;
}

const std::string* stringMember(const nlohmann::json& object, std::string_view name) {
    const nlohmann::json* found = member(object, name);
    // get_ref throws on another type, so is_string is tested first.
    return found != nullptr && found->is_string() ? &found->get_ref<const std::string&>() : nullptr;
}

const nlohmann::json* arrayMember(const nlohmann::json& object, std::string_view name) {
    const nlohmann::json* found = member(object, name);
    return found != nullptr && found->is_array() ? found : nullptr;
}

const nlohmann::json* objectMember(const nlohmann::json& object, std::string_view name) {
    const nlohmann::json* found = member(object, name);
    return found != nullptr && found->is_object() ? found : nullptr;
}
