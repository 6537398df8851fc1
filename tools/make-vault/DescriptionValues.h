#pragma once

#include "tools/make-vault/RandomSource.h"
#include "tools/make-vault/WriterCrypto.h"

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How the writers of both formats read a description's members and write their JSON files. Every
// check that fails throws DescriptionError, naming the member by its path ("items[2].title").
namespace makevault {

using OrderedJson = nlohmann::ordered_json;
using Bytes = WriterCrypto::Bytes;

inline constexpr std::uint64_t countLimit = std::uint64_t{1} << 32;

[[noreturn]] void reject(const std::string& where, const std::string& what);
std::string memberPath(const std::string& where, std::string_view name);
// Rejects a non-object and any member not in `known`.
void checkMembers(const nlohmann::json& object, std::initializer_list<std::string_view> known,
                  const std::string& where);
const nlohmann::json* member(const nlohmann::json& object, std::string_view name);
std::optional<std::string> optionalString(const nlohmann::json& object, std::string_view name,
                                          const std::string& where);
std::string stringOr(const nlohmann::json& object, std::string_view name, const std::string& where,
                     std::string fallback);
bool boolOr(const nlohmann::json& object, std::string_view name, const std::string& where,
            bool fallback);
// The member when it is absent or of `type`; rejected with `expected` otherwise.
const nlohmann::json* typedMember(const nlohmann::json& object, std::string_view name,
                                  const std::string& where, nlohmann::json::value_t type,
                                  const char* expected);
std::vector<std::string> namesMember(const nlohmann::json& object, std::string_view name,
                                     const std::string& where);
// The value as a count when it is a non-negative integer below `limit` (an integral float too,
// since a reader takes the number's integer value either way).
std::optional<std::uint64_t> asCount(const nlohmann::json& value, std::uint64_t limit);
// Compact UTF-8 JSON with "/" escaped as "\/", as the real application writes it.
std::string serialise(const OrderedJson& value);
// Base64 text of a blob, optionally broken into lines and ended by a NUL.
std::string blobText(const Bytes& blob, bool lineBreaks, bool trailingNul);
Bytes bytesOf(std::string_view text);
// The description's "members" set into `object` (raw values, any type), and its "omit" taken out.
void applyMembers(OrderedJson& object, const nlohmann::json& description, const std::string& where);
void applyOmit(OrderedJson& object, const nlohmann::json& description, const std::string& where);
// Seeded by the description's "seed", else the system's generator.
RandomSource randomSourceOf(const nlohmann::json& description);

} // namespace makevault
