/*
 * Builds a set of encryption keys from a parsed JSON object and picks the entry that serves as the
 * SL5 key. The set is returned only once the whole dictionary has passed, so a caller gets either
 * a filled set or a parsing error.
 */
#include "vault/EncryptionKeys.h"

EncryptionKeys::~EncryptionKeys() = default;

// A lone entry is returned whatever its level. Among several, the first wins if its level is
// "SL5"; otherwise the last is taken without looking at its level.
std::shared_ptr<EncryptionKey> EncryptionKeys::SL5EncryptionKey() const {
    const auto& entries = list();
    if (entries.empty()) {
        return nullptr;
    }
    if (entries.size() == 1) {
        return entries.front();
    }
    if (entries.front() && entries.front()->level() == "SL5") {
        return entries.front();
    }
    return entries.back();
}

std::expected<std::shared_ptr<EncryptionKeys>, EncryptionKeys::ParsingError>
EncryptionKeys::initWithDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) {
        return std::unexpected(EncryptionKeysParsingError::MissingSL5);
    }
    const auto sl5 = dictionary.find("SL5");
    if (sl5 == dictionary.end() || !sl5->is_string()) {
        return std::unexpected(EncryptionKeysParsingError::MissingSL5);
    }

    auto keys = std::make_shared<EncryptionKeys>(Token{});
    const auto sl3 = dictionary.find("SL3");
    // SL3 is optional: a missing or non-string value is passed over, whereas SL5 is required.
    if (sl3 != dictionary.end() && sl3->is_string()) {
        keys->setSL3(sl3->get<std::string>());
    }
    keys->setSL5(sl5->get<std::string>());

    const auto list = dictionary.find("list");
    if (list == dictionary.end() || !list->is_array()) {
        return std::unexpected(EncryptionKeysParsingError::MissingList);
    }
    std::vector<std::shared_ptr<EncryptionKey>> entries;
    entries.reserve(list->size());
    // One bad element fails the whole list, but an empty array passes and makes SL5EncryptionKey
    // return null.
    for (const nlohmann::json& element : *list) {
        if (!element.is_object()) {
            return std::unexpected(EncryptionKeysParsingError::MissingList);
        }
        auto entry = EncryptionKey::initWithDictionary(element);
        if (!entry) {
            return std::unexpected(entry.error());
        }
        entries.push_back(std::move(*entry));
    }
    keys->setList(std::move(entries));
    return keys;
}
