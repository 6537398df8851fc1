/*
 * Builds the key list from the key file's JSON and picks the entry to unlock with. Parsing is all
 * or nothing: one bad element discards the entries already read.
 */
#include "agilekeychain/EncryptionKeys.h"

#include "vault/JsonMember.h"

EncryptionKeys::~EncryptionKeys() = default;

std::shared_ptr<EncryptionKey> EncryptionKeys::SL5EncryptionKey() const {
    const auto& entries = list();
    if (entries.empty()) {
        return nullptr;
    }
    if (entries.size() == 1) {
        return entries.front();
    }
    // The null test is needed because setList takes any pointers. With levels SL3 and SL5 in that
    // order, the first does not match and the last is returned.
    if (entries.front() && entries.front()->level() == "SL5") {
        return entries.front();
    }
    return entries.back();
}

std::expected<std::shared_ptr<EncryptionKeys>, EncryptionKeys::ParsingError>
EncryptionKeys::initWithDictionary(const nlohmann::json& dictionary) {
    const std::string* sl5 = stringMember(dictionary, "SL5");
    if (sl5 == nullptr) {
        return std::unexpected(EncryptionKeysParsingError::MissingSL5);
    }

    auto keys = std::make_shared<EncryptionKeys>(Token{});
    if (const std::string* sl3 = stringMember(dictionary, "SL3")) {
        keys->setSL3(*sl3);
    }
    keys->setSL5(*sl5);

    const nlohmann::json* list = arrayMember(dictionary, "list");
    if (list == nullptr) {
        return std::unexpected(EncryptionKeysParsingError::MissingList);
    }
    std::vector<std::shared_ptr<EncryptionKey>> entries;
    entries.reserve(list->size());
    for (const nlohmann::json& element : *list) {
        if (!element.is_object()) {
            return std::unexpected(EncryptionKeysParsingError::MissingList);
        }
        auto entry = EncryptionKey::initWithDictionary(element);
        if (!entry) {
            // The entry's error converts to the second alternative of the ParsingError variant, so
            // callers can tell it from a fault in the list itself.
            return std::unexpected(entry.error());
        }
        entries.push_back(std::move(*entry));
    }
    keys->setList(std::move(entries));
    return keys;
}
