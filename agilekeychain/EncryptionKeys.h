#pragma once

#include "agilekeychain/EncryptionKey.h"

#include <expected>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

enum class EncryptionKeysParsingError {
    MissingSL5,
    MissingList,
};

// The parsed key file: the identifiers of the SL3 and SL5 keys and the key entries, plus the rule
// that picks the entry to unlock with.
class EncryptionKeys {
protected:
    struct Token {
        explicit Token() = default;
    };

public:
    // A failing key entry reports its own error unchanged.
    using ParsingError = std::variant<EncryptionKeysParsingError, EncryptionKeyParsingError>;

    explicit EncryptionKeys(Token) {}
    EncryptionKeys(const EncryptionKeys&) = default;
    EncryptionKeys& operator=(const EncryptionKeys&) = default;
    virtual ~EncryptionKeys();

    virtual const std::optional<std::string>& SL3() const { return m_SL3; }
    virtual void setSL3(std::optional<std::string> SL3) { m_SL3 = std::move(SL3); }
    virtual const std::string& SL5() const { return m_SL5; }
    virtual void setSL5(std::string SL5) { m_SL5 = std::move(SL5); }
    virtual const std::vector<std::shared_ptr<EncryptionKey>>& list() const { return m_list; }
    virtual void setList(std::vector<std::shared_ptr<EncryptionKey>> list) {
        m_list = std::move(list);
    }

    // The only entry when there is one; else the first if its level is exactly "SL5"; else the
    // last. Null for an empty list, which has no entry to unlock with.
    virtual std::shared_ptr<EncryptionKey> SL5EncryptionKey() const;

    // Parses the key file's top-level object: "SL5" (a string, else MissingSL5), "SL3" (kept when
    // a string), then "list" (an array of objects, else MissingList) whose elements must all
    // parse as key entries.
    static std::expected<std::shared_ptr<EncryptionKeys>, ParsingError>
    initWithDictionary(const nlohmann::json& dictionary);

private:
    std::optional<std::string> m_SL3;
    std::string m_SL5;
    std::vector<std::shared_ptr<EncryptionKey>> m_list;
};
