#include "agilekeychain/Vault.h"

#include "tests/support/TempDir.h"
#include "tests/vault/TestBytes.h"

#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using testsupport::TempDir;
using vaulttest::patternBytes;
using AuthenticationError = Vault::VaultError::AuthenticationError;
using LoadContentError = Vault::VaultError::LoadContentError;

TEST(Vault, PathsAreConcatenatedWithoutNormalising) {
    // The path is taken as text: a trailing slash gives a doubled one, "./" stays, and an empty
    // path gives "/data/default".
    const std::pair<std::string, std::string> cases[] = {
        {"/home/u/1Password.agilekeychain", "/home/u/1Password.agilekeychain/data/default"},
        {"/home/u/1Password.agilekeychain/", "/home/u/1Password.agilekeychain//data/default"},
        {"relative/./v", "relative/./v/data/default"},
        {"", "/data/default"},
    };
    for (const auto& [path, main] : cases) {
        const auto vault = Vault::initWithPath(path, Vault::Host::Dropbox);
        EXPECT_EQ(vault->path(), path);
        EXPECT_EQ(vault->mainDirectoryPath(), main);
        EXPECT_EQ(vault->encryptionKeyPath(), main + "/encryptionKeys.js");
        EXPECT_EQ(vault->contentHubPath(), main + "/contents.js");
    }
}

TEST(Vault, StartsLockedAndEmptyWithTheGivenHost) {
    const auto dropbox = Vault::initWithPath("/v", Vault::Host::Dropbox);
    EXPECT_EQ(dropbox->host(), Vault::Host::Dropbox);
    // The numbers matter because initWithPath also takes a raw host value, so renumbering the enum
    // would change what a stored number means.
    EXPECT_EQ(std::to_underlying(dropbox->host()), 2);
    EXPECT_FALSE(dropbox->unlocked());
    EXPECT_FALSE(dropbox->encryptionKey());
    EXPECT_TRUE(dropbox->items().empty());
    EXPECT_EQ(Vault::initWithPath("/v", Vault::Host::iCloud)->host(), Vault::Host::iCloud);
    EXPECT_EQ(std::to_underlying(Vault::Host::iCloud), 1);
}

TEST(Vault, RawHostValuesOtherThanOneTwoAndThreeMakeNoVault) {
    const auto iCloud = Vault::initWithPath("/v", 1);
    ASSERT_TRUE(iCloud);
    EXPECT_EQ(iCloud->host(), Vault::Host::iCloud);
    const auto dropbox = Vault::initWithPath("/v", 2);
    ASSERT_TRUE(dropbox);
    EXPECT_EQ(dropbox->host(), Vault::Host::Dropbox);
    EXPECT_EQ(dropbox->path(), "/v");
    const auto local = Vault::initWithPath("/v", 3);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->host(), Vault::Host::LocalFolder);
    // The negatives of the valid values and both ends of int are tried too. An unknown number
    // gives a null pointer, so callers of this overload must check the result.
    for (const int raw : {0, 4, -1, -2, -3, INT_MAX, INT_MIN}) {
        EXPECT_EQ(Vault::initWithPath("/v", raw), nullptr) << raw;
    }
}

TEST(Vault, UnlockedFollowsTheKey) {
    const auto vault = Vault::initWithPath("/v", Vault::Host::Dropbox);
    // An empty key still counts as a key: unlocked asks whether one is set, not how long it is.
    vault->setEncryptionKey(SecretBytes{});
    EXPECT_TRUE(vault->unlocked());
    vault->setEncryptionKey(std::nullopt);
    EXPECT_FALSE(vault->unlocked());
}

// --- Unlocking: failures that come before any key is unwrapped ---

class VaultFolder : public testing::Test {
protected:
    // Names a folder that does not exist until writeMain puts something below it.
    std::string folder() const { return (m_directory.path() / "1Password.agilekeychain").string(); }
    void writeMain(const std::string& name, std::string_view contents) const {
        m_directory.write(std::filesystem::path("1Password.agilekeychain/data/default") / name,
                          contents);
    }
    // Returns a new, locked vault on the same folder each time. A test that looks at the state
    // after a call has to keep the pointer.
    std::shared_ptr<Vault> vault() const { return Vault::initWithPath(folder(), 2); }

private:
    TempDir m_directory;
};

// A depth of 3 gives "[[[]]]". The text is valid JSON at any depth from 1 up, so a refusal is
// about the nesting.
std::string deepArray(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// An entry that is right in form, with lengths taken from kDataLength, but filled with pattern
// bytes and not a wrapped key. It stands before a bad element, so that element alone can be what
// spoils the list.
std::string validEntryText() {
    const nlohmann::json entry = {
        {"data", vaulttest::base64Encode(patternBytes(EncryptionKey::kDataLength))},
        {"validation", vaulttest::base64Encode(patternBytes(EncryptionKey::kDataLength))},
        {"level", "SL5"},
        {"identifier", "A"},
        {"iterations", 1},
    };
    return entry.dump();
}

TEST(Vault, KeyFileProblemsAreReportedAsTheVaultsOwnCases) {
    const struct {
        const char* name;
        std::optional<std::string> keyFile; // empty: no key file at all
        AuthenticationError error;
    } cases[] = {
        {"missing", std::nullopt, AuthenticationError::FailLoadEncryptionKeyFile},
        {"not JSON", "SL5: yes", AuthenticationError::InvalidEncryptionKeyFile},
        {"empty", "", AuthenticationError::InvalidEncryptionKeyFile},
        {"deeply nested", deepArray(100000), AuthenticationError::InvalidEncryptionKeyFile},
        {"array", "[]", AuthenticationError::InvalidEncryptionKeyFile},
        {"string", "\"SL5\"", AuthenticationError::InvalidEncryptionKeyFile},
        {"no SL5", "{\"list\":[]}", AuthenticationError::InvalidEncryptionKeyFile},
        {"SL5 not text", "{\"SL5\":1,\"list\":[]}", AuthenticationError::InvalidEncryptionKeyFile},
        {"no list", "{\"SL5\":\"A\"}", AuthenticationError::InvalidEncryptionKeyFile},
        {"list not an array", "{\"SL5\":\"A\",\"list\":{}}",
         AuthenticationError::InvalidEncryptionKeyFile},
        {"element not an object", "{\"SL5\":\"A\",\"list\":[" + validEntryText() + ",true]}",
         AuthenticationError::InvalidEncryptionKeyFile},
        {"bad entry", "{\"SL5\":\"A\",\"list\":[{\"data\":\"QUJD\"}]}",
         AuthenticationError::InvalidEncryptionKeyFile},
        {"empty list", "{\"SL5\":\"A\",\"list\":[]}",
         AuthenticationError::InvalidEncryptionKeyFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own directory, so the missing case cannot find a key file left by
        // another.
        TempDir directory;
        const std::string path = (directory.path() / "v.agilekeychain").string();
        if (c.keyFile) {
            directory.write("v.agilekeychain/data/default/encryptionKeys.js", *c.keyFile);
        }
        // Locked, and also unlocked with an earlier key: neither state changes.
        for (const bool unlockedBefore : {false, true}) {
            const auto vault = Vault::initWithPath(path, Vault::Host::Dropbox);
            // Differs from anything the key file could supply, so the comparison below notices a
            // replaced key as well as a cleared one.
            const Bytes earlierKey = patternBytes(1024, 7);
            if (unlockedBefore) {
                vault->setEncryptionKey(secretCopy(earlierKey));
            }
            const auto result = vault->authenticate("password");
            ASSERT_FALSE(result);
            // The error is a variant that can also hold a key validation error. Checking the
            // alternative first keeps std::get from throwing.
            ASSERT_TRUE(std::holds_alternative<AuthenticationError>(result.error()));
            EXPECT_EQ(std::get<AuthenticationError>(result.error()), c.error);
            EXPECT_EQ(vault->unlocked(), unlockedBefore);
            if (unlockedBefore) {
                EXPECT_EQ(vault->encryptionKey(), earlierKey);
            }
        }
    }
}

TEST_F(VaultFolder, AKeyFileThatIsADirectoryCannotBeLoaded) {
    // Writing a file below encryptionKeys.js makes that name a directory. It exists but cannot be
    // read as a file, so the result is the load error and not the one for bad contents.
    writeMain("encryptionKeys.js/placeholder", "");
    const auto result = vault()->authenticate("password");
    ASSERT_FALSE(result);
    EXPECT_EQ(std::get<AuthenticationError>(result.error()),
              AuthenticationError::FailLoadEncryptionKeyFile);
}

// --- Loading the item index ---

std::vector<std::string> identifiers(const Vault& vault) {
    std::vector<std::string> result;
    for (const auto& item : vault.items()) {
        result.emplace_back(item->identifier());
    }
    return result;
}

TEST_F(VaultFolder, LoadsAcceptedRowsInOrderAndSkipsTheRest) {
    writeMain("contents.js", R"([
        ["A", "webforms.WebForm", "First", "https:\/\/a.example", 1352324451, "", 0, "N"],
        ["B", "webforms.WebForm", 7, ""],
        ["C", "wallet.financial.CreditCard", "Third", ""]
    ])");
    // The pointer is held for the whole test because the items do not keep their vault alive; with
    // a temporary, first.vault() would be null.
    const auto loaded = vault();
    ASSERT_TRUE(loaded->loadContents());
    EXPECT_EQ(identifiers(*loaded), (std::vector<std::string>{"A", "C"}));
    const auto& first = *loaded->items()[0];
    EXPECT_EQ(first.type(), "webforms.WebForm");
    EXPECT_EQ(first.title(), "First");
    EXPECT_EQ(first.urlString(), "https://a.example");
    EXPECT_EQ(first.vault(), loaded);
    EXPECT_EQ(loaded->items()[1]->urlString(), "");
    // Loading touches no item file and needs no key.
    EXPECT_FALSE(loaded->unlocked());

    // The second load appends to the first, which gives A, C, A, C. Code that wants a fresh list
    // has to start from a new vault.
    ASSERT_TRUE(loaded->loadContents());
    EXPECT_EQ(identifiers(*loaded), (std::vector<std::string>{"A", "C", "A", "C"}));
}

// The items of one index share its text and its vault: a setter gives the item it is called on
// strings of its own, and changes nothing of the others.
TEST_F(VaultFolder, ASetterChangesTheLoadedItemItIsCalledOnAlone) {
    writeMain("contents.js", R"([
        ["A", "webforms.WebForm", "First", "https:\/\/a.example", 1, "F1", 0, "Y"],
        ["B", "wallet.financial.CreditCard", "Second", "", 2, "F2", 0, "N"]
    ])");
    const auto loaded = vault();
    ASSERT_TRUE(loaded->loadContents());
    const auto items = loaded->items();
    ASSERT_EQ(items.size(), 2U);
    VaultItem& first = *items[0];
    const VaultItem& second = *items[1];
    const std::string_view typeBefore = first.type();

    first.setTitle("Renamed");
    EXPECT_EQ(first.title(), "Renamed");
    EXPECT_EQ(first.identifier(), "A");
    EXPECT_EQ(first.type(), "webforms.WebForm");
    EXPECT_EQ(first.urlString(), "https://a.example");
    EXPECT_EQ(first.folderIdentifier(), "F1");
    EXPECT_TRUE(first.trashed());
    EXPECT_EQ(first.vault(), loaded);
    // A view handed out before lasts as long as the item, but for the field that was set.
    EXPECT_EQ(typeBefore, "webforms.WebForm");

    first.setVault(std::weak_ptr<Vault>());
    EXPECT_EQ(first.vault(), nullptr);
    first.setFolderIdentifier("");
    EXPECT_EQ(first.folderIdentifier(), "");
    EXPECT_EQ(first.title(), "Renamed");

    EXPECT_EQ(second.identifier(), "B");
    EXPECT_EQ(second.type(), "wallet.financial.CreditCard");
    EXPECT_EQ(second.title(), "Second");
    EXPECT_EQ(second.urlString(), "");
    EXPECT_EQ(second.folderIdentifier(), "F2");
    EXPECT_FALSE(second.trashed());
    EXPECT_EQ(second.vault(), loaded);
}

TEST_F(VaultFolder, SkipsEveryRowThatCannotBecomeAnItem) {
    // Good rows stand first and last, so the result shows that skipping goes on to the end of the
    // index. The last row has more elements than needed, one of them an array, and is accepted all
    // the same.
    writeMain("contents.js", R"([
        ["first", "t", "x", ""],
        ["short", "t", "x"],
        [],
        ["null title", "t", null, ""],
        ["number location", "t", "x", 5],
        [1, "t", "x", ""],
        {"0": "object", "1": "t", "2": "x", "3": ""},
        "a string",
        42,
        null,
        ["", "t", "empty identifier", ""],
        [".", "t", "dot", ""],
        ["..", "t", "dot dot", ""],
        ["../../etc/passwd", "t", "escape", ""],
        ["a/b", "t", "slash", ""],
        ["/absolute", "t", "slash", ""],
        ["nul\u0000inside", "t", "NUL", ""],
        ["last", "t", "x", "", "more", ["elements"]]
    ])");
    const auto loaded = vault();
    ASSERT_TRUE(loaded->loadContents());
    EXPECT_EQ(identifiers(*loaded), (std::vector<std::string>{"first", "last"}));
}

TEST_F(VaultFolder, AnEmptyIndexLoadsNoItems) {
    writeMain("contents.js", "[]");
    const auto loaded = vault();
    // An index without rows is a success with nothing in it, which callers can tell from a failed
    // load.
    ASSERT_TRUE(loaded->loadContents());
    EXPECT_TRUE(loaded->items().empty());
}

// A hostile index of millions of minimal rows would cost gigabytes of items: past the row limit
// (rows that make no item count too) the index is refused.
TEST_F(VaultFolder, AnIndexOfMoreRowsThanTheLimitIsRefused) {
    // The closing bracket is left off so that the same text serves both files: once closed at the
    // limit, once with a further row.
    std::string rows = "[";
    for (std::size_t row = 0; row < Vault::kMaxIndexRows; ++row) {
        rows += row == 0 ? "[]" : ",[]";
    }
    writeMain("contents.js", rows + "]");
    const auto atTheLimit = vault();
    ASSERT_TRUE(atTheLimit->loadContents());
    // The limit itself is still allowed. The empty rows make no items, so the list stays empty
    // although the load succeeds.
    EXPECT_TRUE(atTheLimit->items().empty());

    // The added row would make a good item, so its absence shows that the index is refused as a
    // whole and not cut off at the limit.
    writeMain("contents.js", rows + R"(,["one","t","too many",""]])");
    const auto beyond = vault();
    const auto result = beyond->loadContents();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), LoadContentError::InvalidFile);
    EXPECT_TRUE(beyond->items().empty());
}

TEST_F(VaultFolder, AFailedLoadLeavesTheItemsAlone) {
    writeMain("contents.js", R"([["A","t","x",""]])");
    const auto loaded = vault();
    ASSERT_TRUE(loaded->loadContents());
    // A copy of the list of shared pointers. Comparing with it later asks for the very same item
    // objects, not just for equal contents.
    const auto before = loaded->items();

    const struct {
        const char* name;
        std::optional<std::string> contents;
        LoadContentError error;
    } cases[] = {
        {"not JSON", "[[\"A\",", LoadContentError::InvalidFile},
        {"object", R"({"0":["B","t","x",""]})", LoadContentError::InvalidFile},
        {"number", "5", LoadContentError::InvalidFile},
        {"string", "\"[]\"", LoadContentError::InvalidFile},
        {"deeply nested", deepArray(100000), LoadContentError::InvalidFile},
        {"missing", std::nullopt, LoadContentError::FailLoadFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = loaded->contentHubPath();
        // Removes the index of the previous case, which is what makes the last case a missing
        // file.
        std::filesystem::remove(path);
        if (c.contents) {
            writeMain("contents.js", *c.contents);
        }
        const auto result = loaded->loadContents();
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), c.error);
        EXPECT_EQ(loaded->items(), before);
    }
}

TEST_F(VaultFolder, AnIndexThatIsADirectoryCannotBeLoaded) {
    // Turns contents.js into a directory, as the key file test above does with its own name.
    writeMain("contents.js/placeholder", "");
    const auto result = vault()->loadContents();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), LoadContentError::FailLoadFile);
}

// Paths go through the overridable operations: moving the main directory moves every file.
class MovedVault : public Vault {
public:
    // Goes straight to the base constructor with a fixed host, so the checks on raw host values
    // play no part.
    MovedVault(std::string path, std::string mainDirectory)
        : Vault(Token{}, std::move(path), Host::Dropbox), m_main(std::move(mainDirectory)) {}
    // Ignores the path given to the constructor; the key file, the index and the item files all
    // follow this directory.
    std::string mainDirectoryPath() const override { return m_main; }

private:
    std::string m_main;
};

TEST(Vault, FilePathsAndLoadingGoThroughMainDirectoryPath) {
    const TempDir directory;
    directory.write("elsewhere/contents.js", R"([["X","t","x",""]])");
    const auto moved =
        std::make_shared<MovedVault>("/nonexistent", (directory.path() / "elsewhere").string());
    EXPECT_EQ(moved->encryptionKeyPath(), moved->mainDirectoryPath() + "/encryptionKeys.js");
    ASSERT_TRUE(moved->loadContents());
    ASSERT_EQ(moved->items().size(), 1U);
    // An item asks its vault for the directory, so the override reaches item files too.
    EXPECT_EQ(moved->items()[0]->dataPath(), moved->mainDirectoryPath() + "/X.1password");

    // The directory holds an index but no key file, so unlocking fails at loading it.
    const auto result = moved->authenticate("password");
    ASSERT_FALSE(result);
    EXPECT_EQ(std::get<AuthenticationError>(result.error()),
              AuthenticationError::FailLoadEncryptionKeyFile);
}

} // namespace
