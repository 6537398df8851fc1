/*
 * Checks one item of a band file and turns it into a record whose blobs are decoded from Base64
 * but still encrypted. Reading and authenticating are separate: read looks at identifier, presence
 * and types, while hmacVerifies works on the raw JSON, because its MAC covers every member,
 * including those a record does not keep. A caller that wants both must call both, since read
 * never reports HmacMismatch.
 */
#include "opvault/ItemRecord.h"

#include "opvault/Category.h"
#include "opvault/HmacSha256.h"
#include "opvault/JsonValues.h"
#include "vault/Base64.h"
#include "vault/JsonMember.h"

#include <span>

namespace opvault {
namespace {

// A view, not a copy: the text must outlive the span.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

bool isIdentifier(std::string_view text) {
    return text.size() == 32 &&
           text.find_first_not_of("0123456789ABCDEF") == std::string_view::npos;
}

bool ItemRecord::isTombstone() const {
    return category == Category::kTombstone;
}

bool ItemRecord::hmacVerifies(const nlohmann::json& item, const HmacSha256& overviewMac) {
    const std::string* hmac = stringMember(item, "hmac");
    if (hmac == nullptr) {
        return false;
    }
    // nlohmann's objects keep their members sorted by name, byte by byte.
    std::string message;
    // The order of this walk is part of the MAC. Members category "001", fave 3 and trashed true
    // give the message "category001fave3trashed1", with nothing between them.
    for (const auto& [name, value] : item.items()) {
        if (name == "hmac") {
            continue;
        }
        message += name;
        if (value.is_string()) {
            message += value.get_ref<const std::string&>();
        } else if (value.is_boolean()) {
            // Unsigned comes before integer because is_number_integer holds for unsigned values
            // too, and reading those as signed would change numbers above the signed range.
            message += value.get<bool>() ? '1' : '0';
        } else if (value.is_number_unsigned()) {
            message += std::to_string(value.get<std::uint64_t>());
        } else if (value.is_number_integer()) {
            message += std::to_string(value.get<std::int64_t>());
        } else {
            // A floating-point number, null, array or object has no agreed text here, so the item
            // fails.
            return false;
        }
    }
    return overviewMac.verify({bytesOf(message)}, Base64::decode(*hmac));
}

std::expected<ItemRecord, ItemRecord::Error> ItemRecord::read(std::string_view uuid,
                                                              const nlohmann::json& item) {
    if (!isIdentifier(uuid)) {
        return std::unexpected(Error::BadIdentifier);
    }
    // The inner `uuid` is optional, but one that is present must agree with the name the item is
    // filed under.
    if (const std::string* own = stringMember(item, "uuid"); own != nullptr && *own != uuid) {
        return std::unexpected(Error::BadIdentifier);
    }
    ItemRecord record;
    record.uuid = uuid;
    const std::string* category = stringMember(item, "category");
    if (category == nullptr || !Category::wellFormed(*category)) {
        return std::unexpected(Error::BadMember);
    }
    record.category = *category;
    // Must come before the checks below, which would reject a tombstone that has no `o`, `k` or
    // `d`.
    if (record.isTombstone()) {
        return record;
    }

    const std::string* overview = stringMember(item, "o");
    const std::string* key = stringMember(item, "k");
    const std::string* details = stringMember(item, "d");
    const nlohmann::json* folder = member(item, "folder");
    const nlohmann::json* trashed = member(item, "trashed");
    if (overview == nullptr || key == nullptr || details == nullptr ||
        (folder != nullptr && !folder->is_string()) ||
        (trashed != nullptr && !trashed->is_boolean()) || !absentOrInteger(item, "fave") ||
        !absentOrInteger(item, "created") || !absentOrInteger(item, "updated") ||
        !absentOrInteger(item, "tx")) {
        return std::unexpected(Error::BadMember);
    }
    record.overview = Base64::decode(*overview);
    record.wrappedKey = Base64::decode(*key);
    record.details = Base64::decode(*details);
    if (folder != nullptr) {
        record.folder = folder->get<std::string>();
    }
    record.trashed = trashed != nullptr && trashed->get<bool>();
    // Stays optional, unlike the times: an absent `fave` differs from a `fave` of 0.
    record.favourite = integerMember(item, "fave");
    record.created = integerMember(item, "created").value_or(0);
    record.updated = integerMember(item, "updated").value_or(0);
    record.changed = integerMember(item, "tx").value_or(0);
    return record;
}

} // namespace opvault
