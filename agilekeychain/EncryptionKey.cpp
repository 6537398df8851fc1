/*
 * Parses one key entry from JSON and unwraps the vault key it holds. Parsing stops at the first
 * member that fails, so a caller gets either a filled entry or one error. Unwrapping derives an
 * AES key and IV from the password, decrypts the data blob, then uses the result to decrypt the
 * validation blob. The unwrapped key is handed out only when that second decryption yields the
 * same bytes.
 */
#include "agilekeychain/EncryptionKey.h"

#include "vault/Base64.h"
#include "vault/JsonMember.h"
#include "vault/KeyDerivationControl.h"

#include <cmath>
#include <openssl/crypto.h>

namespace {

constexpr std::size_t kDerivedKeyLength = 16;
constexpr std::int64_t kIterationLimit = std::int64_t{1} << 32;

// The iteration count as stored, or empty when it is no usable count: not a number, below 1, or
// not below 2^32.
std::optional<std::int64_t> iterationCount(const nlohmann::json& object) {
    const nlohmann::json* found = member(object, "iterations");
    if (found == nullptr) {
        return std::nullopt;
    }
    const nlohmann::json& value = *found;
    // is_number_integer also holds for unsigned values, so they are taken first and compared in
    // their own type, with no cast of a count above the int64 range.
    if (value.is_number_unsigned()) {
        const auto count = value.get<std::uint64_t>();
        if (count < 1 || count >= static_cast<std::uint64_t>(kIterationLimit)) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(count);
    }
    if (value.is_number_integer()) {
        const auto count = value.get<std::int64_t>();
        if (count < 1 || count >= kIterationLimit) {
            return std::nullopt;
        }
        return count;
    }
    if (value.is_number_float()) {
        const double count = value.get<double>();
        // The negated test also refuses NaN, which fails every comparison. The range is checked
        // before the cast because converting an out-of-range double to an integer is undefined.
        // For example, 1000.7 passes and becomes 1000, while 0.9 is refused.
        if (!(count >= 1.0) || count >= static_cast<double>(kIterationLimit)) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(std::trunc(count));
    }
    return std::nullopt;
}

bool sameBytes(const DecryptedBytes& first, const DecryptedBytes& second) {
    // A decryption whose padding did not verify is no key at all, whatever bytes it left.
    if (!first.paddingVerified || !second.paddingVerified) {
        return false;
    }
    if (first.bytes.size() != second.bytes.size()) {
        return false;
    }
    // The sizes must be equal by now, since one length is used to read both buffers. CRYPTO_memcmp
    // takes the same time wherever the bytes differ.
    return CRYPTO_memcmp(first.bytes.data(), second.bytes.data(), first.bytes.size()) == 0;
}

} // namespace

EncryptionKey::~EncryptionKey() = default;

std::optional<SaltAndCiphertext> EncryptionKey::dataSaltAndCiphertext() const {
    return Crypto::splitSalted(data());
}

std::optional<SaltAndCiphertext> EncryptionKey::validationSaltAndCiphertext() const {
    return Crypto::splitSalted(validation());
}

std::expected<SecretBytes, EncryptionKeyValidationError>
EncryptionKey::getDecryptedEncryptionKey(std::string_view password) const {
    // No other code holds this local control to request a stop, and the dereference below relies
    // on that: an empty result stands for a stopped derivation.
    KeyDerivationControl unwatched;
    return *getDecryptedEncryptionKey(password, unwatched);
}

std::optional<std::expected<SecretBytes, EncryptionKeyValidationError>>
EncryptionKey::getDecryptedEncryptionKey(std::string_view password,
                                         KeyDerivationControl& control) const {
    const auto wrapped = dataSaltAndCiphertext();
    if (!wrapped) {
        return std::unexpected(EncryptionKeyValidationError::InvalidKey);
    }
    const auto derived = Crypto::deriveKeyPBKDF2(password, wrapped->salt, iterations(), control);
    if (!derived) {
        return std::nullopt;
    }
    // Bytes 0 to 15 of the derivation become the AES key and bytes 16 to 31 the IV, so it must
    // yield at least 32 bytes.
    const std::span<const std::uint8_t> derivedBytes(*derived);
    DecryptedBytes key =
        Crypto::decryptAES(derivedBytes.first(kDerivedKeyLength), wrapped->ciphertext,
                           derivedBytes.subspan(kDerivedKeyLength, kDerivedKeyLength));

    const auto check = validationSaltAndCiphertext();
    if (!check) {
        return std::unexpected(EncryptionKeyValidationError::InvalidKey);
    }
    // The validation blob has its own salt, and its key and IV come from the key just unwrapped,
    // not from the password. A wrong password therefore shows up here, as a mismatch or as failed
    // padding in either decryption.
    const KeyAndIV checkKey = Crypto::deriveOpenSSLKey(key.bytes, check->salt);
    DecryptedBytes validated = Crypto::decryptAES(checkKey.key, check->ciphertext, checkKey.iv);

    if (!sameBytes(key, validated)) {
        return std::unexpected(EncryptionKeyValidationError::InvalidKey);
    }
    return std::move(key.bytes);
}

std::expected<std::shared_ptr<EncryptionKey>, EncryptionKeyParsingError>
EncryptionKey::initWithDictionary(const nlohmann::json& dictionary) {
    auto entry = std::make_shared<EncryptionKey>(Token{});

    const std::string* data = stringMember(dictionary, "data");
    if (data == nullptr) {
        return std::unexpected(EncryptionKeyParsingError::MissingData);
    }
    entry->setData(Base64::decode(*data));
    if (entry->data().size() != kDataLength) {
        return std::unexpected(EncryptionKeyParsingError::DataLengthNotMatch);
    }

    const std::string* level = stringMember(dictionary, "level");
    if (level == nullptr) {
        return std::unexpected(EncryptionKeyParsingError::MissingLevel);
    }
    entry->setLevel(*level);

    const std::string* validation = stringMember(dictionary, "validation");
    if (validation == nullptr) {
        return std::unexpected(EncryptionKeyParsingError::MissingValidation);
    }
    // The length is not checked here, unlike that of the data blob. A blob too short to split is
    // reported as InvalidKey when the entry is unlocked.
    entry->setValidation(Base64::decode(*validation));

    const std::string* identifier = stringMember(dictionary, "identifier");
    if (identifier == nullptr) {
        return std::unexpected(EncryptionKeyParsingError::MissingIdentifier);
    }
    entry->setIdentifier(*identifier);

    const auto iterations = iterationCount(dictionary);
    if (!iterations) {
        return std::unexpected(EncryptionKeyParsingError::MissingIterations);
    }
    entry->setIterations(*iterations);

    return entry;
}
