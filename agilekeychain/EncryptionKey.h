#pragma once

#include "vault/Bytes.h"
#include "vault/Crypto.h"
#include "vault/SecretBytes.h"

#include <cstdint>
#include <expected>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

enum class EncryptionKeyParsingError {
    MissingData,
    DataLengthNotMatch,
    MissingValidation,
    MissingLevel,
    MissingIterations,
    MissingIdentifier,
};

enum class EncryptionKeyValidationError {
    InvalidKey,
};

struct KeyDerivationControl;

// One key entry of the key file: the vault key wrapped under the master password, and the blob
// that proves an unwrapped key right.
class EncryptionKey {
protected:
    // Only initWithDictionary (and subclasses) make entries.
    struct Token {
        explicit Token() = default;
    };

public:
    // Decoded length of "data": 8 header bytes, 8 salt bytes, 1040 bytes of ciphertext.
    static constexpr std::size_t kDataLength = 1056;

    explicit EncryptionKey(Token) {}
    EncryptionKey(const EncryptionKey&) = default;
    EncryptionKey& operator=(const EncryptionKey&) = default;
    virtual ~EncryptionKey();

    virtual const Bytes& data() const { return m_data; }
    virtual void setData(Bytes data) { m_data = std::move(data); }
    virtual const Bytes& validation() const { return m_validation; }
    virtual void setValidation(Bytes validation) { m_validation = std::move(validation); }
    virtual const std::string& level() const { return m_level; }
    virtual void setLevel(std::string level) { m_level = std::move(level); }
    virtual const std::string& identifier() const { return m_identifier; }
    virtual void setIdentifier(std::string identifier) { m_identifier = std::move(identifier); }
    virtual std::int64_t iterations() const { return m_iterations; }
    virtual void setIterations(std::int64_t iterations) { m_iterations = iterations; }

    // `data` and `validation` split as salted blobs; empty when the blob is shorter than 16 bytes.
    virtual std::optional<SaltAndCiphertext> dataSaltAndCiphertext() const;
    virtual std::optional<SaltAndCiphertext> validationSaltAndCiphertext() const;

    // Unwraps the vault key with the master password (UTF-8) and validates it. Writes the length
    // line of each AES decryption. The entry is not changed.
    virtual std::expected<SecretBytes, EncryptionKeyValidationError>
    getDecryptedEncryptionKey(std::string_view password) const;
    // The same, with the key derivation watched and stoppable through `control`; empty when the
    // control stopped it (nothing is decrypted then). Safe on any thread while no other thread
    // changes the entry.
    virtual std::optional<std::expected<SecretBytes, EncryptionKeyValidationError>>
    getDecryptedEncryptionKey(std::string_view password, KeyDerivationControl& control) const;

    // Parses one key entry object. Members are looked up in the order data, level, validation,
    // identifier, iterations; a member that is absent or of the wrong JSON type (null included)
    // reports its Missing... case. "iterations" must be a number from 1 to 2^32 - 1 (a PBKDF2 with
    // no iteration derives nothing, and a key wrapped under nothing opens with any password); a
    // fractional one counts by its integer part.
    static std::expected<std::shared_ptr<EncryptionKey>, EncryptionKeyParsingError>
    initWithDictionary(const nlohmann::json& dictionary);

private:
    Bytes m_data;
    Bytes m_validation;
    std::string m_level;
    std::string m_identifier;
    std::int64_t m_iterations = 0;
};
