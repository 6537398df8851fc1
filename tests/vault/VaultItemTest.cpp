#include "agilekeychain/VaultItem.h"

#include "agilekeychain/Vault.h"
#include "tests/support/StdoutCapture.h"
#include "tests/support/TempDir.h"
#include "tests/vault/TestBytes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

namespace {

using testsupport::StdoutCapture;
using testsupport::TempDir;
using vaulttest::base64Encode;
using vaulttest::bytesOf;
using vaulttest::patternBytes;
using vaulttest::saltedBlob;
using json = nlohmann::json;
using vaulttest::expectError;
using LoadContentError = VaultItem::VaultItemError::LoadContentError;
using DecryptError = VaultItem::VaultItemError::DecryptError;

TEST(VaultItem, TakesTheFirstFourElementsOfARow) {
    // No folder is needed at this path: making a vault or an item from a row reads no file.
    const auto vault = Vault::initWithPath("/v", Vault::Host::Dropbox);
    const auto item = VaultItem::initWithVault(
        vault, json::array({"ID", "webforms.WebForm", "Title", "", 1352324451, "", 0, "N"}));
    ASSERT_TRUE(item);
    EXPECT_EQ((*item)->vault(), vault);
    EXPECT_EQ((*item)->identifier(), "ID");
    EXPECT_EQ((*item)->type(), "webforms.WebForm");
    EXPECT_EQ((*item)->title(), "Title");
    EXPECT_EQ((*item)->urlString(), "");
}

TEST(VaultItem, ElementFiveNamesTheFolderWhenItIsAString) {
    const auto vault = Vault::initWithPath("/v", Vault::Host::Dropbox);
    // The folder is the element at index 5, the sixth. When it is missing or no string, the folder
    // is empty and the row is still accepted; four elements are enough.
    const std::pair<json, std::string> rows[] = {
        {json::array({"ID", "t", "x", "", 0, "F1", 0, "N"}), "F1"},
        {json::array({"ID", "t", "x", "", 0, ""}), ""},
        {json::array({"ID", "t", "x", "", 0, 7}), ""},
        {json::array({"ID", "t", "x", "", 0}), ""},
        {json::array({"ID", "t", "x", ""}), ""},
    };
    for (const auto& [row, folder] : rows) {
        const auto item = VaultItem::initWithVault(vault, row);
        ASSERT_TRUE(item) << row.dump();
        EXPECT_EQ((*item)->folderIdentifier(), folder) << row.dump();
    }
}

TEST(VaultItem, ElementSevenYMarksTheItemTrashed) {
    const auto vault = Vault::initWithPath("/v", Vault::Host::Dropbox);
    const struct {
        json row;
        bool trashed;
    } cases[] = {
        {json::array({"ID", "t", "x", "", 1352324451, "", 0, "Y"}), true},
        {json::array({"ID", "t", "x", "", 1352324451, "", 0, "N"}), false},
        {json::array({"ID", "t", "x", "", 1352324451, "", 0, "y"}), false},
        {json::array({"ID", "t", "x", "", 1352324451, "", 0, "YES"}), false},
        {json::array({"ID", "t", "x", "", 1352324451, "", 0, true}), false},
        {json::array({"ID", "t", "x", "", 1352324451, "", "Y"}), false},
        {json::array({"ID", "t", "x", ""}), false},
    };
    for (const auto& tested : cases) {
        const auto item = VaultItem::initWithVault(vault, tested.row);
        ASSERT_TRUE(item) << tested.row.dump();
        EXPECT_EQ((*item)->trashed(), tested.trashed) << tested.row.dump();
    }
}

TEST(VaultItem, RefusesMalformedRows) {
    const auto vault = Vault::initWithPath("/v", Vault::Host::Dropbox);
    // The first rows have too few elements, a wrong type among the first four, or are no array at
    // all. The rest fail on the identifier, which becomes a file name: it may not be empty, be "."
    // or "..", or hold a slash or a NUL.
    const json rows[] = {
        json::array({"ID", "t", "x"}),
        json::array({"ID", "t", "x", nullptr}),
        json::array({"ID", 1, "x", ""}),
        json::array({true, "t", "x", ""}),
        json::object({{"ID", "t"}}),
        "ID",
        nullptr,
        json::array({"", "t", "x", ""}),
        json::array({".", "t", "x", ""}),
        json::array({"..", "t", "x", ""}),
        json::array({"a/b", "t", "x", ""}),
        json::array({std::string("a\0b", 3), "t", "x", ""}),
    };
    for (const json& row : rows) {
        const auto item = VaultItem::initWithVault(vault, row);
        ASSERT_FALSE(item) << row.dump();
        EXPECT_EQ(item.error(), LoadContentError::InvalidFile);
    }
}

TEST(VaultItem, DataPathIsTheMainDirectoryAndTheIdentifier) {
    const auto vault = Vault::initWithPath("/home/u/v.agilekeychain/", Vault::Host::Dropbox);
    // Dots within a longer name are fine; just the whole names "." and ".." are refused. The
    // trailing slash of the vault path is kept, hence the doubled one in the result.
    const auto item = VaultItem::initWithVault(vault, json::array({"X..Y", "t", "x", ""}));
    ASSERT_TRUE(item);
    EXPECT_EQ((*item)->dataPath(), "/home/u/v.agilekeychain//data/default/X..Y.1password");
}

// A vault folder with an item index written by hand and a vault key the test chooses.
class ItemFiles : public testing::Test {
protected:
    // m_directory is used here, so it must be declared before m_vault: members are initialised in
    // the order of their declaration.
    ItemFiles() : m_vault(Vault::initWithPath((m_directory.path() / "v").string(), 2)) {}

    std::shared_ptr<VaultItem> item(const std::string& identifier = "ITEM") const {
        auto made = VaultItem::initWithVault(m_vault, json::array({identifier, "t", "x", ""}));
        return made ? *made : nullptr;
    }
    void writeItemFile(const std::string& contents, const std::string& identifier = "ITEM") const {
        m_directory.write("v/data/default/" + identifier + ".1password", contents);
    }
    void unlock() const { m_vault->setEncryptionKey(secretCopy(m_key)); }
    // The item file of a well-formed item whose payload is `payload`, byte for byte.
    json itemFile(std::string_view payload, std::uint8_t salt = 1) const {
        const Bytes blob = saltedBlob(m_key, patternBytes(8, salt), bytesOf(payload));
        return {{"uuid", "ITEM"},         {"title", "x"},    {"typeName", "t"},
                {"securityLevel", "SL5"}, {"updatedAt", 12}, {"encrypted", base64Encode(blob)}};
    }

    TempDir m_directory;
    std::shared_ptr<Vault> m_vault;
    // Has the 1024 bytes of an unwrapped vault key. A test that needs the vault unlocked has to
    // set it; the fixture starts out locked.
    const Bytes m_key = patternBytes(1024, 99);
};

TEST_F(ItemFiles, LoadContentsReturnsTheFilesObject) {
    writeItemFile(R"({"uuid":"ITEM","n":[1,2]})");
    // The vault is still locked here: loading the file takes no key, and the object has no
    // encrypted member to miss.
    const auto contents = item()->loadContents();
    ASSERT_TRUE(contents);
    EXPECT_EQ(*contents, json({{"uuid", "ITEM"}, {"n", {1, 2}}}));
}

TEST_F(ItemFiles, UnreadableOrNonObjectFilesFailInEveryVaultState) {
    const struct {
        const char* name;
        std::optional<std::string> file;
        LoadContentError error;
    } cases[] = {
        {"missing", std::nullopt, LoadContentError::FailLoadFile},
        {"not JSON", "{\"encrypted\":", LoadContentError::InvalidFile},
        {"array", "[{\"encrypted\":\"U2FsdGVkX18AAAAAAAAAAA==\"}]", LoadContentError::InvalidFile},
        {"string", "\"U2FsdGVkX18AAAAAAAAAAA==\"", LoadContentError::InvalidFile},
        {"deeply nested", "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
         LoadContentError::InvalidFile},
    };
    for (const bool unlocked : {false, true}) {
        m_vault->setEncryptionKey(unlocked ? std::optional(secretCopy(m_key)) : std::nullopt);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (unlocked ? ", unlocked" : ", locked"));
            std::filesystem::remove(item()->dataPath());
            if (c.file) {
                writeItemFile(*c.file);
            }
            const auto contents = item()->loadContents();
            ASSERT_FALSE(contents);
            EXPECT_EQ(contents.error(), c.error);
            expectError(item()->info(), c.error);
        }
    }
}

TEST_F(ItemFiles, ABadEncryptedMemberIsInvalidEvenWhileLocked) {
    const json values[] = {
        // absent: the null json below stands for no member at all
        json(),
        5,
        json::array({"U2FsdGVkX18AAAAAAAAAAA=="}),
        "",
        "QUJD",               // 3 bytes
        "U2FsdGVkX18AAAAAAA", // 13 bytes
        "!!!!\n",
    };
    for (const bool unlocked : {false, true}) {
        m_vault->setEncryptionKey(unlocked ? std::optional(secretCopy(m_key)) : std::nullopt);
        for (std::size_t i = 0; i < std::size(values); ++i) {
            SCOPED_TRACE(testing::Message() << "case " << i << (unlocked ? ", unlocked" : ""));
            json file = {{"uuid", "ITEM"}};
            if (i == 0) {
                file["decrypted"] = "no encrypted member";
            } else {
                file["encrypted"] = values[i];
            }
            writeItemFile(file.dump());
            StdoutCapture capture;
            expectError(item()->info(), LoadContentError::InvalidFile);
            EXPECT_EQ(capture.release(), "") << "nothing may be decrypted";
        }
    }
    // A null value is present but no string.
    writeItemFile(R"({"encrypted":null})");
    expectError(item()->info(), LoadContentError::InvalidFile);
}

TEST_F(ItemFiles, AWellFormedItemOfALockedVaultReportsVaultLocked) {
    writeItemFile(itemFile(R"({"password":"secret"})").dump());
    StdoutCapture capture;
    // File and member are sound, so the lock is the first thing that stops info.
    expectError(item()->info(), DecryptError::VaultLocked);
    EXPECT_EQ(capture.release(), "");
}

TEST_F(ItemFiles, InfoAddsTheDecryptedPayloadToTheFilesMembers) {
    const std::string payload = R"({"fields":[{"name":"password","value":"p\u00e4ss"}],"n":1})";
    json file = itemFile(payload);
    // A decrypted member already in the file gives way to the real payload, while other members
    // such as keyID come through unchanged.
    file["decrypted"] = "replaced";
    file["keyID"] = "not consulted";
    writeItemFile(file.dump());
    unlock();

    StdoutCapture capture;
    const auto info = item()->info();
    const std::string log = capture.release();
    ASSERT_TRUE(info) << log;
    json expected = file;
    expected["decrypted"] = json::parse(payload);
    EXPECT_EQ(*info, expected);
    // The padding adds 1 to 16 bytes, a full block when the length is already a multiple of 16.
    // The 58 bytes of this payload give (58 / 16 + 1) * 16 = 64. The 16 bytes of marker and salt
    // are not part of the logged length.
    const std::size_t padded = (payload.size() / 16 + 1) * 16;
    EXPECT_EQ(log, "encrypted length: " + std::to_string(padded) +
                       " decrypted length: " + std::to_string(payload.size()) + "\n");
}

TEST_F(ItemFiles, DecodesBase64BrokenByLineBreaksAndEndedByNul) {
    json file = itemFile(R"({"a":"b"})");
    std::string text = file["encrypted"];
    // Characters, not strings, are inserted: g++ 12 at -O3 sees overlapping copies in the latter.
    text.insert(20, 1, '\n');
    // Working from back to front keeps the positions simple. The two insertions at 10 end up as a
    // carriage return and line feed there, and push the line feed from 20 to 22.
    text.insert(10, 1, '\n');
    text.insert(10, 1, '\r');
    text.push_back('\0');
    file["encrypted"] = text;
    writeItemFile(file.dump());
    unlock();
    const auto info = item()->info();
    ASSERT_TRUE(info);
    EXPECT_EQ((*info)["decrypted"], json({{"a", "b"}}));
}

TEST_F(ItemFiles, PayloadsThatAreNoJsonObjectAreInvalid) {
    unlock();
    // The last payload is an object followed by a NUL. Unlike the NUL after the base64 text, this
    // one is not dropped, so the payload is no valid JSON.
    const std::string payloads[] = {
        "",
        "not json",
        "[1,2]",
        "\"text\"",
        "42",
        "null",
        std::string(100000, '[') + std::string(100000, ']'),
        std::string("{}\0", 3),
    };
    for (const std::string& payload : payloads) {
        // Cut to 20 characters, since one payload is 200000 long.
        SCOPED_TRACE(payload.substr(0, 20));
        writeItemFile(itemFile(payload).dump());
        StdoutCapture capture;
        expectError(item()->info(), LoadContentError::InvalidFile);
        // Shows that the cipher did run, so the refusal comes from parsing the payload and not
        // from an earlier check.
        EXPECT_NE(capture.release().find("encrypted length: "), std::string::npos);
    }
}

TEST_F(ItemFiles, ACiphertextThatDoesNotDecryptCleanlyIsInvalid) {
    unlock();
    // Two blocks of valid JSON, then a block whose padding cannot verify: the payload must not be
    // taken from what the cipher let through before it gave up.
    const Bytes salt = patternBytes(8, 2);
    // The text is exactly 16 bytes; spaces fill the second block and zeros the third. Padding must
    // end in a byte from 1 to 16, so a final 0 cannot verify.
    Bytes plaintext = bytesOf(R"({"looks":"fine"})");
    plaintext.resize(32, ' ');
    plaintext.resize(48, 0x00);
    unsigned char key[16];
    unsigned char iv[16];
    // The derivation has to match the one info uses, or the first two blocks would come out as
    // noise and the test would miss its point. The blob is put together by hand because saltedBlob
    // would add valid padding.
    EVP_BytesToKey(EVP_aes_128_cbc(), EVP_md5(), salt.data(), m_key.data(),
                   static_cast<int>(m_key.size()), 1, key, iv);
    Bytes blob = bytesOf("Salted__");
    blob.insert(blob.end(), salt.begin(), salt.end());
    const Bytes ciphertext = vaulttest::encryptCbcRaw(key, iv, plaintext);
    blob.insert(blob.end(), ciphertext.begin(), ciphertext.end());
    writeItemFile(json({{"encrypted", base64Encode(blob)}}).dump());
    expectError(item()->info(), LoadContentError::InvalidFile);

    // A salt and no ciphertext at all.
    writeItemFile(json({{"encrypted", base64Encode(patternBytes(16))}}).dump());
    expectError(item()->info(), LoadContentError::InvalidFile);
}

TEST_F(ItemFiles, EveryInfoReadsTheFileAgain) {
    unlock();
    // One item is kept for both reads, so a result cached inside it would show up as a second 1.
    const auto shown = item();
    writeItemFile(itemFile(R"({"v":1})").dump());
    const auto first = shown->info();
    writeItemFile(itemFile(R"({"v":2})", 3).dump());
    const auto second = shown->info();
    ASSERT_TRUE(first && second);
    EXPECT_EQ((*first)["decrypted"]["v"], 1);
    EXPECT_EQ((*second)["decrypted"]["v"], 2);
}

TEST_F(ItemFiles, AnItemWhoseVaultIsGoneReportsVaultLocked) {
    writeItemFile(itemFile(R"({"a":"b"})").dump());
    unlock();
    const auto orphan = item();
    ASSERT_TRUE(orphan->info());
    // Drops the last owner of the vault. The file is still on disk, but without a vault the path
    // is empty, so loadContents fails to load. Info reports the missing vault as locked instead of
    // passing that load error on.
    m_vault.reset();
    EXPECT_EQ(orphan->vault(), nullptr);
    EXPECT_EQ(orphan->dataPath(), "");
    expectError(orphan->info(), DecryptError::VaultLocked);
    const auto contents = orphan->loadContents();
    ASSERT_FALSE(contents);
    EXPECT_EQ(contents.error(), LoadContentError::FailLoadFile);
}

// dataPath is the overridable entry that loadContents and info read through.
class RedirectedItem : public VaultItem {
public:
    // Calls the base constructor directly, so the row checks of initWithVault do not run.
    RedirectedItem(std::shared_ptr<Vault> vault, std::string path)
        : VaultItem(Token{}, std::move(vault), "ITEM", "t", "x", ""), m_path(std::move(path)) {}
    std::string dataPath() const override { return m_path; }

private:
    std::string m_path;
};

TEST_F(ItemFiles, LoadingAndDecryptingGoThroughDataPath) {
    unlock();
    // The file lies outside the vault folder and no ITEM file exists inside it, so success means
    // that the path came from the override. The key still comes from the vault.
    const auto elsewhere =
        m_directory.write("elsewhere.json", itemFile(R"({"moved":true})").dump());
    const auto redirected = std::make_shared<RedirectedItem>(m_vault, elsewhere.string());
    const auto info = redirected->info();
    ASSERT_TRUE(info);
    EXPECT_EQ((*info)["decrypted"], json({{"moved", true}}));
}

} // namespace
