/*
 * Tests how a key entry is built from JSON and how its wrapped key is opened with a password. The
 * parsing cases start from one complete entry, spoil it in a chosen way and name the error that
 * must come back. The tests after them read the accepted values back: the decoded bytes, the salt
 * split and the iteration count. The last ones replace the blobs of a parsed entry through its
 * setters, which lets them reach unwrapping failures that parsing would stop earlier.
 */
#include "agilekeychain/EncryptionKey.h"

#include "tests/support/StdoutCapture.h"
#include "tests/vault/TestBytes.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace {

using testsupport::StdoutCapture;
using vaulttest::base64Encode;
using vaulttest::patternBytes;
using json = nlohmann::json;

// kDataLength is 1056 bytes: the cases below refuse 1055 and 1057, and the split into salt and
// ciphertext leaves 1056 - 16 = 1040 bytes of ciphertext.
const Bytes kData = patternBytes(EncryptionKey::kDataLength, 21);
const Bytes kValidation = patternBytes(EncryptionKey::kDataLength, 22);

// The baseline that must parse; each spoiled case differs from it only where its name says. "data"
// ends in a NUL byte that the decoder has to pass over, while "validation" has none. The NUL is
// appended as a std::string because a plain literal would end at it.
json completeEntry() {
    return {
        {"data", base64Encode(kData) + std::string(1, '\0')},
        {"validation", base64Encode(kValidation)},
        {"level", "SL5"},
        {"identifier", "0123456789ABCDEF0123456789ABCDEF"},
        {"iterations", 1000},
    };
}

// Works on its own copy of the entry. Erasing a name that is not there does nothing, so a misspelt
// name would leave the entry complete.
json without(json entry, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        entry.erase(name);
    }
    return entry;
}

// Replaces the member, or adds it if absent, in a copy of the entry.
json with(json entry, const char* name, json value) {
    entry[name] = std::move(value);
    return entry;
}

// The name becomes part of the test's name, so within one suite it must be unique and made of
// letters, digits and underscores.
struct ParseCase {
    const char* name;
    json entry;
    EncryptionKeyParsingError error;
};

class EncryptionKeyParsing : public testing::TestWithParam<ParseCase> {};

// The error is read only once the result is known to hold no value.
TEST_P(EncryptionKeyParsing, ReportsTheFirstFailureInLookupOrder) {
    const auto parsed = EncryptionKey::initWithDictionary(GetParam().entry);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error(), GetParam().error);
}

using E = EncryptionKeyParsingError;
// Built from kData, so it has to stay below it: objects at namespace scope are initialised in the
// order they are defined.
const std::string kEncodedData = base64Encode(kData);

// Entries with more than one fault show which check comes first. Data of 1055 bytes is reported
// for its length although the level is missing too, a missing level comes before a missing
// validation, and a missing identifier before missing iterations. An array is no object, so even
// one that holds a complete entry has no data.
INSTANTIATE_TEST_SUITE_P(
    Order, EncryptionKeyParsing,
    testing::Values(
        ParseCase{"EmptyObject", json::object(), E::MissingData},
        ParseCase{"NotAnObject", json::array({completeEntry()}), E::MissingData},
        ParseCase{"DataOnly", json{{"data", kEncodedData}}, E::MissingLevel},
        ParseCase{"ShortDataBeforeAnythingElse", json{{"data", base64Encode(patternBytes(1055))}},
                  E::DataLengthNotMatch},
        ParseCase{"LongDataBeforeAnythingElse", json{{"data", base64Encode(patternBytes(1057))}},
                  E::DataLengthNotMatch},
        ParseCase{"LevelBeforeValidation", without(completeEntry(), {"level", "validation"}),
                  E::MissingLevel},
        ParseCase{"NoValidation", without(completeEntry(), {"validation"}), E::MissingValidation},
        ParseCase{"IdentifierBeforeIterations",
                  without(completeEntry(), {"identifier", "iterations"}), E::MissingIdentifier},
        ParseCase{"NoIdentifier", without(completeEntry(), {"identifier"}), E::MissingIdentifier},
        ParseCase{"NoIterations", without(completeEntry(), {"iterations"}), E::MissingIterations}),
    [](const auto& test) { return std::string(test.param.name); });

// A member present with the wrong JSON type counts as missing; null counts as present but wrong.
INSTANTIATE_TEST_SUITE_P(
    WrongTypes, EncryptionKeyParsing,
    testing::Values(
        ParseCase{"DataNumber", with(completeEntry(), "data", 1056), E::MissingData},
        ParseCase{"DataNull", with(completeEntry(), "data", nullptr), E::MissingData},
        ParseCase{"DataArray", with(completeEntry(), "data", json::array({kEncodedData})),
                  E::MissingData},
        ParseCase{"LevelNumber", with(completeEntry(), "level", 5), E::MissingLevel},
        ParseCase{"LevelNull", with(completeEntry(), "level", nullptr), E::MissingLevel},
        ParseCase{"ValidationObject", with(completeEntry(), "validation", json::object()),
                  E::MissingValidation},
        ParseCase{"ValidationNull", with(completeEntry(), "validation", nullptr),
                  E::MissingValidation},
        ParseCase{"IdentifierBool", with(completeEntry(), "identifier", true),
                  E::MissingIdentifier},
        ParseCase{"IdentifierNull", with(completeEntry(), "identifier", nullptr),
                  E::MissingIdentifier},
        ParseCase{"IterationsText", with(completeEntry(), "iterations", "1000"),
                  E::MissingIterations},
        ParseCase{"IterationsBool", with(completeEntry(), "iterations", true),
                  E::MissingIterations},
        ParseCase{"IterationsNull", with(completeEntry(), "iterations", nullptr),
                  E::MissingIterations}),
    [](const auto& test) { return std::string(test.param.name); });

// Counts that are no PBKDF2 count at all.
INSTANTIATE_TEST_SUITE_P(
    UnusableIterations, EncryptionKeyParsing,
    testing::Values(
        ParseCase{"Negative", with(completeEntry(), "iterations", -1), E::MissingIterations},
        ParseCase{"NegativeFraction", with(completeEntry(), "iterations", -0.5),
                  E::MissingIterations},
        // PBKDF2 with no iteration derives nothing: a key wrapped under nothing would open with
        // any password.
        ParseCase{"Zero", with(completeEntry(), "iterations", 0), E::MissingIterations},
        ParseCase{"ZeroFloat", with(completeEntry(), "iterations", 0.0), E::MissingIterations},
        ParseCase{"BelowOne", with(completeEntry(), "iterations", 0.999), E::MissingIterations},
        ParseCase{"TwoToThe32", with(completeEntry(), "iterations", 4294967296LL),
                  E::MissingIterations},
        ParseCase{"HugeUnsigned", with(completeEntry(), "iterations", 18446744073709551615ULL),
                  E::MissingIterations},
        ParseCase{"HugeFloat", with(completeEntry(), "iterations", 1e300), E::MissingIterations},
        ParseCase{"AboveTwoToThe32WithFraction", with(completeEntry(), "iterations", 4294967296.5),
                  E::MissingIterations}),
    [](const auto& test) { return std::string(test.param.name); });

// Whatever stray characters "data" holds, only its decoded length decides.
INSTANTIATE_TEST_SUITE_P(
    DataText, EncryptionKeyParsing,
    testing::Values(
        ParseCase{"OneByteMoreAfterJunk", with(completeEntry(), "data", kEncodedData + "!!QQ"),
                  E::DataLengthNotMatch},
        ParseCase{"OnlyJunk", with(completeEntry(), "data", "!!!! \n\t"), E::DataLengthNotMatch},
        ParseCase{"Empty", with(completeEntry(), "data", ""), E::DataLengthNotMatch},
        ParseCase{"CutByPadding", with(completeEntry(), "data", "QQ==" + kEncodedData),
                  E::DataLengthNotMatch}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(EncryptionKey, ParsesACompleteEntry) {
    json entry = completeEntry();
    // Members the parser does not know must not make it fail.
    entry["extra"] = {{"ignored", true}};
    const auto parsed = EncryptionKey::initWithDictionary(entry);
    ASSERT_TRUE(parsed);
    const EncryptionKey& key = **parsed;
    EXPECT_EQ(key.data(), kData);
    EXPECT_EQ(key.validation(), kValidation);
    EXPECT_EQ(key.level(), "SL5");
    EXPECT_EQ(key.identifier(), "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(key.iterations(), 1000);

    const auto data = key.dataSaltAndCiphertext();
    ASSERT_TRUE(data);
    // The salt is bytes 8 to 15 of the blob; the first 8 bytes belong to neither part, and the
    // ciphertext starts at byte 16.
    EXPECT_EQ(data->salt, Bytes(kData.begin() + 8, kData.begin() + 16));
    EXPECT_EQ(data->ciphertext.size(), 1040U);
    const auto validation = key.validationSaltAndCiphertext();
    ASSERT_TRUE(validation);
    EXPECT_EQ(validation->salt, Bytes(kValidation.begin() + 8, kValidation.begin() + 16));
}

TEST(EncryptionKey, DecodesDataBrokenByStrayCharacters) {
    std::string text = kEncodedData;
    // The step is 78 because each break adds two characters to the 76 of a line: the breaks go in
    // at 76, 154, 232 and so on, and the bound follows the growing text.
    for (std::size_t at = 76; at < text.size(); at += 78) {
        text.insert(at, "\r\n");
    }
    const auto parsed = EncryptionKey::initWithDictionary(with(completeEntry(), "data", text));
    ASSERT_TRUE(parsed);
    EXPECT_EQ((*parsed)->data(), kData);
}

// Only "data" has a fixed length at parsing. An empty validation still counts as present, and one
// too short to use is refused later, on unwrapping.
TEST(EncryptionKey, AcceptsAValidationOfAnyLength) {
    for (const std::size_t length : {0U, 5U, 16U, 2000U}) {
        const auto parsed = EncryptionKey::initWithDictionary(
            with(completeEntry(), "validation", base64Encode(patternBytes(length))));
        ASSERT_TRUE(parsed) << length;
        EXPECT_EQ((*parsed)->validation().size(), length);
    }
}

// Fractions are cut, not rounded: 1000.9 gives 1000. The accepted range runs from 1 to 4294967295,
// and 4294967295.5 still falls inside it after the cut, while 0.999 and 4294967296 are refused
// above. The largest count does not fit a signed 32-bit integer, hence the 64-bit type.
TEST(EncryptionKey, KeepsTheIntegerValueOfTheIterationCount) {
    const std::pair<json, std::int64_t> cases[] = {
        {1, 1},         {100000, 100000}, {4294967295LL, 4294967295LL}, {1000.0, 1000},
        {1000.9, 1000}, {1.5, 1},         {4294967295.5, 4294967295LL},
    };
    for (const auto& [value, count] : cases) {
        const auto parsed =
            EncryptionKey::initWithDictionary(with(completeEntry(), "iterations", value));
        ASSERT_TRUE(parsed) << value;
        EXPECT_EQ((*parsed)->iterations(), count) << value;
    }
}

TEST(EncryptionKey, UnwrappingABlobTooShortForASaltFailsWithInvalidKey) {
    // 15 bytes is one short of the 16 that come before the ciphertext, so no salt and ciphertext
    // can be split off. Parsing still accepts the entry.
    const auto parsed = EncryptionKey::initWithDictionary(
        with(completeEntry(), "validation", base64Encode(patternBytes(15))));
    ASSERT_TRUE(parsed);
    (*parsed)->setIterations(1);
    const auto unwrapped = (*parsed)->getDecryptedEncryptionKey("password");
    ASSERT_FALSE(unwrapped);
    EXPECT_EQ(unwrapped.error(), EncryptionKeyValidationError::InvalidKey);

    (*parsed)->setData(patternBytes(10));
    // The setter takes a length that parsing would refuse, so now both blobs are too short.
    EXPECT_FALSE((*parsed)->getDecryptedEncryptionKey("password"));
}

// Blob "Salted__" ‖ salt ‖ one block that decrypts under (key, iv) to a last byte of 0, which is
// no PKCS#7 padding: the cipher lets no byte through.
Bytes blobWithBadPadding(const Bytes& salt, std::span<const std::uint8_t> key,
                         std::span<const std::uint8_t> iv) {
    Bytes block = patternBytes(16, 43);
    // PKCS#7 padding ends in its own length, 1 to 16, so a last byte of 0 can never be valid.
    block.back() = 0x00;
    static constexpr std::string_view header = "Salted__";
    // Encrypted without added padding: the 16-byte block stays 16 bytes, and its last byte is what
    // the decryption will take for the padding length.
    const Bytes ciphertext = vaulttest::encryptCbcRaw(key, iv, block);
    // Filled in place: appending to the header trips g++ 12's bounds warnings at -O3.
    Bytes blob(header.size() + salt.size() + ciphertext.size());
    // Each copy returns the position after its last byte, where the next part goes: header at 0,
    // salt at 8, ciphertext at 16, 32 bytes in all.
    auto next = std::ranges::copy(header, blob.begin()).out;
    std::ranges::copy(ciphertext, std::ranges::copy(salt, next).out);
    return blob;
}

// Two empty results are equal, so a bare comparison of the unwrapped key with the decrypted
// validation would accept this entry. The test builds both blobs so that each decryption comes out
// empty, and expects a refusal.
TEST(EncryptionKey, DecryptionsWhosePaddingFailsNeverMatchEvenWhenBothAreEmpty) {
    const auto parsed = EncryptionKey::initWithDictionary(completeEntry());
    ASSERT_TRUE(parsed);
    EncryptionKey& entry = **parsed;
    // Must equal the count given to deriveKeyPBKDF2 below; otherwise the entry derives another key
    // and the block no longer decrypts to the prepared bytes.
    entry.setIterations(1);

    const Bytes salt1 = patternBytes(8, 44);
    // The first 16 bytes serve as the key and the rest as the IV, the same split the unwrapping
    // has to make for the prepared block to come out.
    const SecretBytes derived = Crypto::deriveKeyPBKDF2("password", salt1, 1);
    entry.setData(
        blobWithBadPadding(salt1, std::span(derived).first(16), std::span(derived).subspan(16)));
    // The unwrapped "key" is then empty, and so is the validation decrypted under it.
    const Bytes salt2 = patternBytes(8, 45);
    // Derived from an empty key, because that is what the failed first decryption leaves to open
    // the validation with.
    const KeyAndIV checkKey = Crypto::deriveOpenSSLKey({}, salt2);
    entry.setValidation(blobWithBadPadding(salt2, checkKey.key, checkKey.iv));

    StdoutCapture capture;
    const auto unwrapped = entry.getDecryptedEncryptionKey("password");
    // Two lines of length 0 show that both decryptions ran and came out empty, so the refusal
    // below is not an early exit after the first.
    EXPECT_EQ(capture.release(), "encrypted length: 16 decrypted length: 0\n"
                                 "encrypted length: 16 decrypted length: 0\n");
    ASSERT_FALSE(unwrapped);
    EXPECT_EQ(unwrapped.error(), EncryptionKeyValidationError::InvalidKey);
}

} // namespace
