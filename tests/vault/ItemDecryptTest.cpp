#include "agilekeychain/Vault.h"
#include "tests/support/StdoutCapture.h"
#include "tests/support/TestVault.h"
#include "tests/vault/TestBytes.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <variant>

namespace {

using testsupport::StdoutCapture;
using testsupport::TestVault;
using json = nlohmann::json;
using vaulttest::expectError;
using LoadContentError = VaultItem::VaultItemError::LoadContentError;
using DecryptError = VaultItem::VaultItemError::DecryptError;

constexpr const char* kPassword = "vault";

// Serves both as the payload written for LOGIN and as the value expected back, so the two cannot
// drift apart. The non-ASCII character in the password makes the round trip cover multi-byte text.
const json kLogin = {
    {"fields",
     {{{"name", "username"}, {"value", "me@example.com"}, {"designation", "username"}},
      {{"name", "password"}, {"value", "s\u00e9cret"}, {"designation", "password"}}}}};

// Row order and count matter: the index test expects LOGIN first and 12 rows in total. A new row
// therefore needs that count changed, and an entry in the well-formed or the damaged case table if
// its result is to be checked.
json itemsVault() {
    return {
        {"password", kPassword},
        {"iterations", 2},
        {"seed", 11},
        {"keys", {{{"level", "SL5"}}, {{"level", "SL3"}}}},
        {"items",
         {
             {{"identifier", "LOGIN"},
              {"title", "Bank"},
              {"location", "https://bank.example"},
              {"payload", kLogin}},
             {{"identifier", "NOTE"},
              {"type", "securenotes.SecureNote"},
              {"title", "Note"},
              {"payload", {{"notesPlain", "line\nline"}}},
              {"lineBreaks", true}},
             {{"identifier", "PLAIN"}, {"payload", {{"a", 1}}}, {"trailingNul", false}},
             {{"identifier", "SL3KEY"}, {"payload", {{"a", 1}}}, {"key", 1}},
             {{"identifier", "NOFILE"}, {"noFile", true}},
             {{"identifier", "NOTOBJECT"}, {"fileRaw", "[1,2,3]"}},
             {{"identifier", "NOTJSON"}, {"fileRaw", "{\"encrypted\":"}},
             {{"identifier", "NUMBER"}, {"encryptedRaw", 5}},
             {{"identifier", "NOENCRYPTED"}, {"members", {{"encrypted", nullptr}}}},
             {{"identifier", "BADPAYLOAD"}, {"payloadRaw", "not json"}},
             {{"identifier", "ARRAYPAYLOAD"}, {"payloadRaw", "[{}]"}},
             {{"identifier", "STRINGPAYLOAD"}, {"payload", "text"}},
         }},
    };
}

class ItemDecrypt : public testing::Test {
protected:
    // Relies on `m_folder` being declared before `m_vault`: members initialize in declaration
    // order, so the folder exists when its path is read, and it is destroyed after the vault.
    ItemDecrypt() : m_vault(Vault::initWithPath(m_folder.path(), Vault::Host::Dropbox)) {}

    void SetUp() override {
        // Loading sits here rather than in the constructor because a fatal assertion needs a void
        // function; if it fails, the test body is skipped.
        ASSERT_TRUE(m_vault->loadContents());
        for (const auto& item : m_vault->items()) {
            m_items[std::string(item->identifier())] = item;
        }
    }

    // `at` throws for an identifier that is not in the map, so a mistyped name fails the test
    // instead of passing a null item to `info()`.
    std::expected<json, VaultItem::InfoError> info(const std::string& identifier) const {
        return m_items.at(identifier)->info();
    }

    TestVault m_folder{itemsVault()};
    std::shared_ptr<Vault> m_vault;
    std::map<std::string, std::shared_ptr<VaultItem>> m_items;
};

// Runs without `authenticate`, so these values must be readable while the vault is locked.
TEST_F(ItemDecrypt, TheIndexListsEveryRowWithItsValues) {
    ASSERT_EQ(m_vault->items().size(), 12U);
    const auto& login = *m_vault->items().front();
    EXPECT_EQ(login.identifier(), "LOGIN");
    EXPECT_EQ(login.type(), "webforms.WebForm");
    EXPECT_EQ(login.title(), "Bank");
    EXPECT_EQ(login.urlString(), "https://bank.example");
    EXPECT_EQ(m_items.at("NOTE")->type(), "securenotes.SecureNote");
}

TEST_F(ItemDecrypt, DecryptsEveryWellFormedItemOnceUnlocked) {
    ASSERT_TRUE(m_vault->authenticate(kPassword));
    const std::pair<const char*, json> cases[] = {
        {"LOGIN", kLogin},
        {"NOTE", {{"notesPlain", "line\nline"}}},
        {"PLAIN", {{"a", 1}}},
    };
    for (const auto& [identifier, payload] : cases) {
        SCOPED_TRACE(identifier);
        // Capture starts just before `info()` and is released before the assertions, so the log
        // holds only what that one call printed.
        StdoutCapture capture;
        const auto result = info(identifier);
        const std::string log = capture.release();
        ASSERT_TRUE(result);
        EXPECT_EQ((*result)["decrypted"], payload);
        EXPECT_EQ((*result)["uuid"], identifier);
        EXPECT_TRUE(result->contains("encrypted"));
        EXPECT_TRUE(result->contains("typeName"));
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        // `rfind` with position 0 can match only at the start, so this is a prefix check; with the
        // newline count it demands exactly one line.
        EXPECT_EQ(log.rfind("encrypted length: ", 0), 0U) << log;
    }
}

TEST_F(ItemDecrypt, DamagedItemsFailWithTheirCase) {
    ASSERT_TRUE(m_vault->authenticate(kPassword));
    const std::pair<const char*, LoadContentError> cases[] = {
        {"NOFILE", LoadContentError::FailLoadFile},
        {"NOTOBJECT", LoadContentError::InvalidFile},
        {"NOTJSON", LoadContentError::InvalidFile},
        {"NUMBER", LoadContentError::InvalidFile},
        {"NOENCRYPTED", LoadContentError::InvalidFile},
        {"BADPAYLOAD", LoadContentError::InvalidFile},
        {"ARRAYPAYLOAD", LoadContentError::InvalidFile},
        {"STRINGPAYLOAD", LoadContentError::InvalidFile},
        // Encrypted with the other entry's vault key: only the selected key decrypts.
        {"SL3KEY", LoadContentError::InvalidFile},
    };
    for (const auto& [identifier, error] : cases) {
        SCOPED_TRACE(identifier);
        expectError(info(identifier), error);
    }
}

// NOFILE gives the same error locked or unlocked, whereas BADPAYLOAD changes from `InvalidFile`
// when unlocked to `VaultLocked` here.
TEST_F(ItemDecrypt, ALockedVaultReadsTheFileBeforeItSaysLocked) {
    expectError(info("LOGIN"), DecryptError::VaultLocked);
    expectError(info("NOFILE"), LoadContentError::FailLoadFile);
    expectError(info("NOTOBJECT"), LoadContentError::InvalidFile);
    expectError(info("NUMBER"), LoadContentError::InvalidFile);
    // The payload is never reached while locked.
    expectError(info("BADPAYLOAD"), DecryptError::VaultLocked);
}

// The second attempt uses the same vault object, so a failed password must not block a later
// correct one.
TEST_F(ItemDecrypt, AWrongPasswordLeavesItemsLocked) {
    ASSERT_FALSE(m_vault->authenticate("wrong"));
    expectError(info("LOGIN"), DecryptError::VaultLocked);
    ASSERT_TRUE(m_vault->authenticate(kPassword));
    EXPECT_TRUE(info("LOGIN"));
}

} // namespace
