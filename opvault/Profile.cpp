/*
 * Turns the text of profile.js into a Profile, or into the error of the first check that fails.
 * The text goes through ScriptWrapper and then JsonParser, and the resulting object is read member
 * by member. Salt, iteration count and both key blobs are required; the other members are optional
 * and fall back to empty or 0.
 */
#include "opvault/Profile.h"

#include "opvault/JsonValues.h"
#include "opvault/Opdata01.h"
#include "opvault/ScriptWrapper.h"
#include "vault/Base64.h"
#include "vault/JsonMember.h"
#include "vault/JsonParser.h"

#include <limits>

namespace opvault {
namespace {

std::string stringOrEmpty(const nlohmann::json& object, std::string_view name) {
    const std::string* value = stringMember(object, name);
    return value != nullptr ? *value : std::string();
}

// Empty when the member is missing or its decoded bytes fail the structure checks, as anything
// under 64 bytes does. The MAC is not verified here, so a blob that passes can still fail to open.
std::optional<Bytes> keyBlob(const nlohmann::json& object, std::string_view name) {
    const std::string* text = stringMember(object, name);
    if (text == nullptr) {
        return std::nullopt;
    }
    Bytes blob = Base64::decode(*text);
    if (!Opdata01::split(blob)) {
        return std::nullopt;
    }
    return blob;
}

} // namespace

std::expected<Profile, Profile::Error> Profile::parse(std::string_view text) {
    const auto json =
        ScriptWrapper::unwrap(text, ScriptWrapper::kProfileOpening, ScriptWrapper::kProfileClosing);
    if (!json) {
        return std::unexpected(Error::NotWrapped);
    }
    const auto object = JsonParser::parse(*json);
    if (!object || !object->is_object()) {
        return std::unexpected(Error::NotJson);
    }

    Profile profile;
    const std::string* salt = stringMember(*object, "salt");
    if (salt == nullptr) {
        return std::unexpected(Error::BadSalt);
    }
    profile.salt = Base64::decode(*salt);
    // The limits count decoded bytes, not Base64 characters, and are inclusive: 8 and 256 both
    // pass.
    if (profile.salt.size() < kMinimumSaltSize || profile.salt.size() > kMaximumSaltSize) {
        return std::unexpected(Error::BadSalt);
    }

    const auto iterations = integerMember(*object, "iterations");
    // Checked before the narrowing cast below, where 2^32 would wrap to 0 and 2^32 + 1 to a single
    // iteration.
    if (!iterations || *iterations < 1 ||
        *iterations > std::int64_t{std::numeric_limits<std::uint32_t>::max()}) {
        return std::unexpected(Error::BadIterations);
    }
    profile.iterations = static_cast<std::uint32_t>(*iterations);

    auto masterKey = keyBlob(*object, "masterKey");
    if (!masterKey) {
        return std::unexpected(Error::BadMasterKey);
    }
    profile.masterKey = std::move(*masterKey);
    auto overviewKey = keyBlob(*object, "overviewKey");
    if (!overviewKey) {
        return std::unexpected(Error::BadOverviewKey);
    }
    profile.overviewKey = std::move(*overviewKey);

    // An empty hint counts as none, so a hint that is set has text.
    if (const std::string* hint = stringMember(*object, "passwordHint"); hint && !hint->empty()) {
        profile.passwordHint = *hint;
    }
    profile.uuid = stringOrEmpty(*object, "uuid");
    profile.profileName = stringOrEmpty(*object, "profileName");
    profile.lastUpdatedBy = stringOrEmpty(*object, "lastUpdatedBy");
    profile.createdAt = integerMember(*object, "createdAt").value_or(0);
    profile.updatedAt = integerMember(*object, "updatedAt").value_or(0);
    return profile;
}

} // namespace opvault
