/*
 * Reads typed values out of a JSON description and prepares the text that is written back out. The
 * readers look a member up through member() and tell three cases apart: absent gives a null
 * pointer, an empty value or the caller's fallback; the right type gives the value; a wrong type
 * ends in reject(), which throws. The `where` path is handed down by the callers and only serves
 * the error text. On the output side, applyMembers() and applyOmit() patch a finished object
 * before serialise() turns it into text.
 */
#include "tools/make-vault/DescriptionValues.h"

#include "tools/make-vault/VaultWriter.h"
#include "tools/make-vault/WriterCrypto.h"

#include <algorithm>
#include <cmath>

namespace makevault {

using nlohmann::json;

[[noreturn]] void reject(const std::string& where, const std::string& what) {
    throw DescriptionError(where + ": " + what);
}

std::string memberPath(const std::string& where, std::string_view name) {
    // The root has an empty path, so its members read "seed" and not ".seed".
    return where.empty() ? std::string(name) : where + "." + std::string(name);
}

void checkMembers(const json& object, std::initializer_list<std::string_view> known,
                  const std::string& where) {
    if (!object.is_object()) {
        reject(where.empty() ? "description" : where, "expected an object");
    }
    for (const auto& [name, value] : object.items()) {
        if (std::ranges::find(known, std::string_view(name)) == known.end()) {
            reject(where.empty() ? "description" : where, "unknown member \"" + name + "\"");
        }
    }
}

const json* member(const json& object, std::string_view name) {
    const auto found = object.find(std::string(name));
    // The pointer refers into `object` and is valid only while that stays alive and unchanged. A
    // value that is not an object gives nullptr as well, because find() then returns end().
    return found == object.end() ? nullptr : &*found;
}

std::optional<std::string> optionalString(const json& object, std::string_view name,
                                          const std::string& where) {
    const json* value = member(object, name);
    if (value == nullptr) {
        return std::nullopt;
    }
    // An explicit null counts as present and is rejected here; only leaving the member out gives
    // nullopt.
    if (!value->is_string()) {
        reject(memberPath(where, name), "expected a string");
    }
    return value->get<std::string>();
}

std::string stringOr(const json& object, std::string_view name, const std::string& where,
                     std::string fallback) {
    return optionalString(object, name, where).value_or(std::move(fallback));
}

bool boolOr(const json& object, std::string_view name, const std::string& where, bool fallback) {
    const json* value = member(object, name);
    if (value == nullptr) {
        return fallback;
    }
    if (!value->is_boolean()) {
        reject(memberPath(where, name), "expected true or false");
    }
    return value->get<bool>();
}

const json* typedMember(const json& object, std::string_view name, const std::string& where,
                        json::value_t type, const char* expected) {
    const json* value = member(object, name);
    // The comparison is exact, and the library keeps signed and unsigned integers as separate
    // types: a parsed 5 is number_unsigned and would not match number_integer. That makes this fit
    // for arrays and objects, not for numbers.
    if (value != nullptr && value->type() != type) {
        reject(memberPath(where, name), expected);
    }
    return value;
}

std::vector<std::string> namesMember(const json& object, std::string_view name,
                                     const std::string& where) {
    std::vector<std::string> names;
    const json* value =
        typedMember(object, name, where, json::value_t::array, "expected an array of member names");
    if (value == nullptr) {
        return names;
    }
    for (const json& entry : *value) {
        if (!entry.is_string()) {
            reject(memberPath(where, name), "expected an array of member names");
        }
        names.push_back(entry.get<std::string>());
    }
    return names;
}

std::optional<std::uint64_t> asCount(const json& value, std::uint64_t limit) {
    // Unsigned goes first because is_number_integer() is true for it too, and a value above the
    // signed 64-bit maximum would not survive the int64 read below.
    if (value.is_number_unsigned()) {
        const auto count = value.get<std::uint64_t>();
        return count < limit ? std::optional(count) : std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto count = value.get<std::int64_t>();
        return count >= 0 && static_cast<std::uint64_t>(count) < limit
                   ? std::optional(static_cast<std::uint64_t>(count))
                   : std::nullopt;
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // The range is checked before the cast, since converting a double that does not fit is
        // undefined. 3.0 gives 3, while 3.5, -1.0 and 1e300 give nullopt.
        if (std::isfinite(number) && number >= 0 && std::trunc(number) == number &&
            number < static_cast<double>(limit)) {
            return static_cast<std::uint64_t>(number);
        }
    }
    return std::nullopt;
}

// Compact JSON holds "/" only inside strings, so escaping every one keeps the text valid.
std::string serialise(const OrderedJson& value) {
    // The strict handler throws a JSON exception on invalid UTF-8 instead of replacing the bytes.
    // An indent of -1 selects the compact form, and false keeps non-ASCII characters unescaped.
    const std::string text = value.dump(-1, ' ', false, OrderedJson::error_handler_t::strict);
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        if (c == '/') {
            out += "\\/";
        } else {
            out += c;
        }
    }
    return out;
}

std::string blobText(const Bytes& blob, bool lineBreaks, bool trailingNul) {
    std::string text = WriterCrypto::base64(blob, lineBreaks);
    if (trailingNul) {
        text.push_back('\0');
    }
    return text;
}

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

void applyMembers(OrderedJson& object, const json& description, const std::string& where) {
    const json* members =
        typedMember(description, "members", where, json::value_t::object, "expected an object");
    if (members == nullptr) {
        return;
    }
    for (const auto& [name, value] : members->items()) {
        // An existing member is replaced in its place, a new one goes to the end.
        object[name] = OrderedJson(value);
    }
}

void applyOmit(OrderedJson& object, const json& description, const std::string& where) {
    for (const std::string& name : namesMember(description, "omit", where)) {
        // Erasing a name that is absent does nothing. Called after applyMembers(), this also
        // removes what that has just set.
        object.erase(name);
    }
}

RandomSource randomSourceOf(const json& description) {
    const json* seed = member(description, "seed");
    if (seed == nullptr) {
        return RandomSource::system();
    }
    if (seed->is_number_unsigned()) {
        return RandomSource::seeded(seed->get<std::uint64_t>());
    }
    if (seed->is_number_integer()) {
        // A negative seed wraps modulo 2^64, so -1 becomes 18446744073709551615.
        return RandomSource::seeded(static_cast<std::uint64_t>(seed->get<std::int64_t>()));
    }
    reject("seed", "expected an integer");
}

} // namespace makevault
