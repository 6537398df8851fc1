/*
 * Tests unlocking a vault with a password, from the key file on disk to the decrypted vault key.
 * Each test describes a folder, lets TestVault write it, opens it and then authenticates.
 * Authentication picks one key entry, derives a key from the password, decrypts the vault key and
 * compares it with the entry's validation, a copy of that key encrypted under itself. Decryptions
 * log a line to standard output, so captured output shows how far an attempt got. The later tests
 * use the entry directly, without the vault, with a changed iteration count, on a second thread
 * and with a stop flag.
 */
#include "agilekeychain/EncryptionKeys.h"
#include "agilekeychain/Vault.h"
#include "tests/support/StdoutCapture.h"
#include "tests/support/TestVault.h"
#include "tests/vault/TestBytes.h"
#include "vault/KeyDerivationControl.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace {

using testsupport::StdoutCapture;
using testsupport::TestVault;
using vaulttest::base64Encode;
using vaulttest::patternBytes;
using vaulttest::saltedBlob;
using json = nlohmann::json;
using vaulttest::expectError;
using AuthenticationError = Vault::VaultError::AuthenticationError;

constexpr const char* kPassword = "correct horse";
// The line one decryption logs. The 1024-byte key is a whole number of AES blocks, so PKCS#7 adds
// a full block of 16 bytes, which makes 1040.
const std::string kKeyLine = "encrypted length: 1040 decrypted length: 1024\n";

// By default the key file gets one entry without settings of its own. Tests pass other objects in
// `keys` to change or damage single entries.
json description(json keys = json::array({json::object()})) {
    return {{"password", kPassword}, {"iterations", 3}, {"seed", 7}, {"keys", std::move(keys)}};
}

// Builds a new vault each time, so a test that has rewritten a file calls this again to have the
// change read.
std::shared_ptr<Vault> open(const TestVault& folder) {
    return Vault::initWithPath(folder.path(), Vault::Host::Dropbox);
}

TEST(Unlock, TheRightPasswordUnlocksAndLogsBothDecryptions) {
    const TestVault folder(description());
    const auto vault = open(folder);
    StdoutCapture capture;
    ASSERT_TRUE(vault->authenticate(kPassword));
    // Two equal lines: one for the vault key, one for its validation, which has the same length.
    EXPECT_EQ(capture.release(), kKeyLine + kKeyLine);
    EXPECT_TRUE(vault->unlocked());
    ASSERT_TRUE(vault->encryptionKey());
    EXPECT_EQ(vault->encryptionKey()->size(), 1024U);
}

TEST(Unlock, AWrongPasswordFailsAndLeavesTheKeyAlone) {
    const TestVault folder(description());
    const auto vault = open(folder);

    StdoutCapture capture;
    expectError(vault->authenticate("wrong horse"), EncryptionKeyValidationError::InvalidKey);
    const std::string log = capture.release();
    // Two lines here as well: a wrong password still goes through both decryptions before it is
    // refused. Only their number is checked, not their text.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    EXPECT_FALSE(vault->unlocked());

    ASSERT_TRUE(vault->authenticate(kPassword));
    // A copy, so the comparison at the end is with the key as it was before the failed attempt.
    const SecretBytes key = *vault->encryptionKey();
    expectError(vault->authenticate(""), EncryptionKeyValidationError::InvalidKey);
    EXPECT_TRUE(vault->unlocked());
    EXPECT_EQ(vault->encryptionKey(), key);
}

TEST(Unlock, PasswordsCountByTheirUtf8Bytes) {
    // Holds characters of two and of three UTF-8 bytes, so a conversion to another encoding on the
    // way to the derivation would change the key.
    const std::string utf8 = "p\xC3\xA4ssw\xC3\xB6rd \xE2\x82\xAC";
    json withUnicode = description();
    withUnicode["password"] = utf8;
    const TestVault folder(withUnicode);
    const auto vault = open(folder);
    // The same characters in Latin-1 are other bytes.
    expectError(vault->authenticate("p\xE4ssw\xF6rd \x80"),
                EncryptionKeyValidationError::InvalidKey);
    EXPECT_TRUE(vault->authenticate(utf8));
}

TEST(Unlock, ADamagedValidationRejectsEvenTheRightPassword) {
    const TestVault folder(description(json::array({{{"damagedValidation", true}}})));
    expectError(open(folder)->authenticate(kPassword), EncryptionKeyValidationError::InvalidKey);
}

TEST(Unlock, AValidationTooShortForASaltRejectsWithOneDecryption) {
    // "Salted__" and its 8-byte salt take 16 bytes, so 15 cannot hold both. The vault key is still
    // decrypted, hence one logged line, but there is nothing to validate it with.
    const std::string shortValidation = base64Encode(patternBytes(15));
    const TestVault folder(
        description(json::array({{{"members", {{"validation", shortValidation}}}}})));
    StdoutCapture capture;
    expectError(open(folder)->authenticate(kPassword), EncryptionKeyValidationError::InvalidKey);
    EXPECT_EQ(capture.release(), kKeyLine);
}

// Rewrites the validation of the only key entry as the vault key encrypted under itself, with
// `extra` bytes after it.
void rewriteValidation(const TestVault& folder, const Bytes& vaultKey, std::size_t extra) {
    // Changes only the file on disk. The caller has to open the folder again for the new
    // validation to count.
    json keyFile = json::parse(folder.readFile("encryptionKeys.js"));
    Bytes plaintext = vaultKey;
    const Bytes tail = patternBytes(extra, 5);
    plaintext.insert(plaintext.end(), tail.begin(), tail.end());
    keyFile["list"][0]["validation"] =
        base64Encode(saltedBlob(vaultKey, patternBytes(8), plaintext));
    folder.writeFile("encryptionKeys.js", keyFile.dump());
}

TEST(Unlock, AValidationThatOnlyStartsWithTheKeyIsAMismatch) {
    const TestVault folder(description());
    const auto vault = open(folder);
    ASSERT_TRUE(vault->authenticate(kPassword));
    const Bytes vaultKey(vault->encryptionKey()->begin(), vault->encryptionKey()->end());

    // With no extra bytes the rewritten validation must still unlock. This ties the failures below
    // to the added bytes and not to the rewriting.
    rewriteValidation(folder, vaultKey, 0);
    ASSERT_TRUE(open(folder)->authenticate(kPassword)) << "the rewritten validation must be sound";

    // With 1 extra byte the 1025 bytes are padded to 1040, the same encrypted size as a correct
    // validation, so only the decrypted content differs. With 16 the 1040 bytes are padded to
    // 1056, one block more.
    for (const std::size_t extra : {1U, 16U}) {
        rewriteValidation(folder, vaultKey, extra);
        expectError(open(folder)->authenticate(kPassword),
                    EncryptionKeyValidationError::InvalidKey);
    }
}

TEST(Unlock, UnlocksWithTheEntryTheSelectionRulePicks) {
    // The third of {"SL3", "SL5", "SL3"} is picked, so the rule is not simply the first "SL5". A
    // lone "SL3" is accepted, and lower-case "sl5" does not win over "SL3".
    const struct {
        std::vector<std::string> levels;
        std::size_t selected;
    } cases[] = {
        {{"SL3"}, 0},        {{"SL3", "SL5"}, 1}, {{"SL5", "SL3"}, 0}, {{"SL3", "SL5", "SL3"}, 2},
        {{"sl5", "SL3"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.levels));
        json keys = json::array();
        for (std::size_t i = 0; i < c.levels.size(); ++i) {
            // Each entry is wrapped under its own password, so the password that unlocks tells
            // which entry was picked.
            keys.push_back({{"level", c.levels[i]}, {"password", "pw" + std::to_string(i)}});
        }
        json withKeys = description(keys);
        // make-vault leaves "SL5" out when no entry has that level; the selection ignores it.
        withKeys["SL5"] = "ANY";
        const TestVault folder(withKeys);
        for (std::size_t i = 0; i < c.levels.size(); ++i) {
            const auto vault = open(folder);
            // A new vault for each password keeps an earlier success out of the result. Exactly
            // one password may unlock.
            EXPECT_EQ(bool(vault->authenticate("pw" + std::to_string(i))), i == c.selected) << i;
        }
    }
}

TEST(Unlock, OneBadEntryMakesTheKeyFileInvalidWhicheverItIs) {
    // The data of 1055 bytes is one short of the 16 header bytes plus 1040 encrypted ones.
    // 4294967296 is 2^32, one more than an unsigned 32-bit count can hold.
    const json badEntries[] = {
        {{"level", "SL3"}, {"omit", {"iterations"}}},
        {{"level", "SL3"}, {"members", {{"data", base64Encode(patternBytes(1055))}}}},
        {{"level", "SL3"}, {"members", {{"identifier", nullptr}}}},
        {{"level", "SL3"}, {"iterations", -1}},
        {{"level", "SL3"}, {"iterations", -0.5}},
        {{"level", "SL3"}, {"iterations", 4294967296LL}},
    };
    for (const json& bad : badEntries) {
        SCOPED_TRACE(bad.dump());
        // The first entry is sound and would unlock by itself, so the refusal can only come from
        // the bad one after it.
        const TestVault folder(description(json::array({json::object(), bad})));
        expectError(open(folder)->authenticate(kPassword),
                    AuthenticationError::InvalidEncryptionKeyFile);
    }
}

TEST(Unlock, KeyFileMembersAreCheckedBeforeTheEntries) {
    // In turn: "SL5" missing, "SL5" a number, "list" missing, and a list without entries. The
    // password is right in each, so the error must concern the file and not the key.
    const json files[] = {
        {{"password", kPassword}, {"iterations", 3}, {"omit", {"SL5"}}},
        {{"password", kPassword}, {"iterations", 3}, {"SL5", 17}},
        {{"password", kPassword}, {"iterations", 3}, {"omit", {"list"}}},
        {{"password", kPassword}, {"iterations", 3}, {"keys", json::array()}, {"SL5", "X"}},
    };
    for (const json& file : files) {
        SCOPED_TRACE(file.dump());
        const TestVault folder(file);
        const auto vault = open(folder);
        expectError(vault->authenticate(kPassword), AuthenticationError::InvalidEncryptionKeyFile);
        EXPECT_FALSE(vault->unlocked());
    }
}

TEST(Unlock, AFractionalIterationCountCountsByItsIntegerPart) {
    // make-vault encrypts with one iteration whenever the count is no whole number.
    const TestVault folder(description(json::array({{{"iterations", 1.9}}})));
    // 1.9 has to be read as 1 to match that single iteration; rounding up to 2 would derive
    // another key and fail.
    EXPECT_TRUE(open(folder)->authenticate(kPassword));
}

TEST(Unlock, BrokenAndNulEndedBase64UnlocksAsWell) {
    const TestVault folder(
        description(json::array({{{"lineBreaks", true}, {"trailingNul", true}}})));
    // The raw JSON text is searched for the escapes as written, a backslash and a letter, to make
    // sure the file really has the line breaks and the NUL before unlocking is tried.
    const std::string text = folder.readFile("encryptionKeys.js");
    ASSERT_NE(text.find("\\n"), std::string::npos);
    ASSERT_NE(text.find("\\u0000"), std::string::npos);
    EXPECT_TRUE(open(folder)->authenticate(kPassword));
}

// Unwrapping reads the count through the overridable getter.
class CountOverride : public EncryptionKey {
public:
    // Copies a real entry and changes nothing but the count that the getter returns.
    CountOverride(const EncryptionKey& entry, std::int64_t count)
        : EncryptionKey(entry), m_count(count) {}
    std::int64_t iterations() const override { return m_count; }

private:
    std::int64_t m_count;
};

TEST(Unlock, UnwrappingGoesThroughTheOverridableCount) {
    const TestVault folder(description());
    const auto keys =
        EncryptionKeys::initWithDictionary(json::parse(folder.readFile("encryptionKeys.js")));
    ASSERT_TRUE(keys);
    const auto entry = (*keys)->SL5EncryptionKey();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->iterations(), 3);
    const auto unwrapped = entry->getDecryptedEncryptionKey(kPassword);
    ASSERT_TRUE(unwrapped);

    // The stored count is set to 4 while the getter still answers 3, so an equal result shows that
    // the getter is what unwrapping reads. The plain entry set to 4 derives another key and fails.
    CountOverride overridden(*entry, 3);
    overridden.setIterations(4);
    EXPECT_EQ(overridden.getDecryptedEncryptionKey(kPassword), unwrapped);
    entry->setIterations(4);
    EXPECT_FALSE(entry->getDecryptedEncryptionKey(kPassword));
}

// make-vault wraps the key of a count of 0 under the 32 zero bytes that no derivation leaves:
// were the count accepted, any password would unwrap it.
TEST(Unlock, AKeyFileAskingForNoIterationIsRefusedWhateverThePassword) {
    json noIterations = description();
    noIterations["iterations"] = 0;
    noIterations["items"] = {{{"title", "Mail"}, {"payload", {{"notesPlain", "secret"}}}}};
    const TestVault folder(noIterations);
    for (const char* password : {"", "anything", kPassword}) {
        SCOPED_TRACE(password);
        const auto vault = open(folder);
        StdoutCapture quiet;
        expectError(vault->authenticate(password), AuthenticationError::InvalidEncryptionKeyFile);
        EXPECT_FALSE(vault->unlocked());
        // The entry is refused as well, so a caller that splits reading and deriving gets no
        // further than authenticate.
        EXPECT_FALSE(vault->unlockEntry());
    }
}

// The two halves of authenticate: the entry read on one thread, the key derived on another.
TEST(Unlock, TheEntryUnwrapsOnAnotherThreadAndAStoppedOneGivesNothing) {
    const TestVault folder(description());
    const auto vault = open(folder);
    const auto entry = vault->unlockEntry();
    ASSERT_TRUE(entry);
    // Stays empty until the worker has run, which keeps a missing result apart from a failed one.
    std::optional<std::expected<SecretBytes, EncryptionKeyValidationError>> unwrapped;
    {
        StdoutCapture quiet;
        std::thread worker([&] {
            KeyDerivationControl control;
            unwrapped = (*entry)->getDecryptedEncryptionKey(kPassword, control);
        });
        // The join makes the worker's write visible here; `unwrapped` must not be read before it.
        worker.join();
    }
    ASSERT_TRUE(unwrapped);
    ASSERT_TRUE(*unwrapped);
    EXPECT_EQ((*unwrapped)->size(), 1024U);
    EXPECT_FALSE(vault->unlocked()) << "the vault is not touched by the unwrap";

    KeyDerivationControl stopped;
    stopped.cancelled = true;
    StdoutCapture capture;
    EXPECT_FALSE((*entry)->getDecryptedEncryptionKey(kPassword, stopped));
    EXPECT_EQ(capture.release(), "") << "nothing is decrypted after a stop";
}

} // namespace
