// The seam's contract, run against every vault format that implements it: what the viewer and
// vorrel-cli rely on whatever the folder's format. A format's own quirks are tested beside it.
#include "formats/VaultFormats.h"
#include "tests/formats/ReaderFixture.h"
#include "tests/support/TempDir.h"
#include "vault/DecryptedItem.h"
#include "vault/KeyDerivationControl.h"
#include "vault/ListedItem.h"
#include "vault/VaultReader.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace formatstest {
namespace {

using Fixture = std::shared_ptr<const ReaderFixture>;

// The ä takes two bytes in UTF-8, so writer and reader must derive the key from the same bytes for
// the password to fit.
constexpr const char* kPassword = "seam-pässword";
constexpr const char* kFolderId = "F0A0000000000000000000000000000F";
constexpr const char* kLoginId = "A1000000000000000000000000000001";
constexpr const char* kNoteId = "B2000000000000000000000000000002";
constexpr const char* kCardId = "C3000000000000000000000000000003";

// One item of each kind the tests look at: a folder, a login inside it, a note with a non-ASCII
// title and a card with a concealed section field. The login names no type on purpose of the
// default: it is expected to be listed as webforms.WebForm. The tests repeat the 64 iterations and
// the count of four items, so a change here has to be carried over to them.
nlohmann::json sample() {
    using json = nlohmann::json;
    // nlohmann turns a braced list into an object when each member is a pair that starts with a
    // string, and into an array otherwise. The extra pair of braces around the single URL is what
    // makes URLs an array holding one object.
    return {
        {"password", kPassword},
        {"iterations", 64},
        {"seed", 7},
        {"items",
         {{{"identifier", kFolderId},
           {"type", "system.folder.Regular"},
           {"title", "Personal"},
           {"payload", json::object()}},
          {{"identifier", kLoginId},
           {"title", "Mail"},
           {"location", "https://mail.example.com/login"},
           {"folder", kFolderId},
           {"payload",
            {{"fields",
              {{{"name", "u"}, {"value", "sam"}, {"type", "T"}, {"designation", "username"}},
               {{"name", "p"}, {"value", "s3cret"}, {"type", "P"}, {"designation", "password"}}}},
             {"URLs", {{{"url", "https://mail.example.com/login"}}}}}}},
          {{"identifier", kNoteId},
           {"type", "securenotes.SecureNote"},
           {"title", "Notizen über Café"},
           {"payload", {{"notesPlain", "line one\nline two"}}}},
          {{"identifier", kCardId},
           {"type", "wallet.financial.CreditCard"},
           {"title", "Visa"},
           {"payload",
            {{"sections",
              {{{"name", ""},
                {"title", ""},
                {"fields",
                 {{{"k", "concealed"}, {"n", "cvv"}, {"t", "CVV"}, {"v", "321"}}}}}}}}}}}}};
}

class VaultReaderSuite : public ::testing::TestWithParam<Fixture> {
protected:
    // Each test gets a newly written vault, so a test may damage, move or delete its files without
    // affecting the others.
    void SetUp() override { m_folder = GetParam()->write(m_parent.path(), sample()); }

    std::shared_ptr<VaultReader> open() const {
        return VaultFormats::open(m_folder.string(), VaultReader::Host::LocalFolder);
    }
    // The helper returns a value, which rules out ASSERT macros; a failed step is recorded and the
    // test goes on. Unlocking comes first because the items are loaded with the unlocked reader.
    std::shared_ptr<VaultReader> unlockedAndListed() const {
        auto reader = open();
        EXPECT_TRUE(reader->unlock(kPassword).has_value());
        EXPECT_TRUE(reader->loadItems().has_value());
        return reader;
    }
    static std::map<std::string, std::shared_ptr<ListedItem>>
    byIdentifier(const VaultReader& reader) {
        std::map<std::string, std::shared_ptr<ListedItem>> items;
        for (const auto& item : reader.listedItems()) {
            // emplace keeps the first of two items with the same identifier, so the size of the
            // map is the number of distinct identifiers.
            items.emplace(std::string(item->identifier()), item);
        }
        return items;
    }
    void overwriteKeyFile(const std::string& contents) const {
        // The key file's name comes from a second reader, so the folder must still open when this
        // is called. The temporary stream closes at the end of the statement, which puts the
        // contents on disk before the next unlock.
        std::ofstream(m_folder / open()->keyFileName(), std::ios::trunc) << contents;
    }

    // The vault and the files that a test moves out of it both lie in here, so it has to last as
    // long as the test.
    testsupport::TempDir m_parent;
    std::filesystem::path m_folder;
};

TEST_P(VaultReaderSuite, TheFolderIsRecognisedAndOpensLockedInItsFormat) {
    EXPECT_TRUE(GetParam()->format().recognises(m_folder.string()));
    const VaultFormat* found = VaultFormats::recognising(m_folder.string());
    ASSERT_NE(found, nullptr);
    // The fixture holds a format object of its own, so the two are compared by suffix and not by
    // address.
    EXPECT_EQ(found->folderSuffix(), GetParam()->format().folderSuffix());
    const auto reader = open();
    EXPECT_EQ(reader->path(), m_folder.string());
    EXPECT_EQ(reader->host(), VaultReader::Host::LocalFolder);
    EXPECT_FALSE(reader->unlocked());
    EXPECT_TRUE(reader->listedItems().empty());
    // A folder of another name, or without its key file, is not one.
    EXPECT_FALSE(GetParam()->format().recognises((m_parent.path() / "Elsewhere").string()));
    // Done last, because the vault is no longer usable without its key file.
    std::filesystem::remove(m_folder / reader->keyFileName());
    EXPECT_FALSE(GetParam()->format().recognises(m_folder.string()));
}

TEST_P(VaultReaderSuite, UnlockInTwoStepsWithProgressAndAWrongPasswordChangesNothing) {
    const auto reader = open();
    const auto step = reader->prepareUnlock();
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ((*step)->iterations(), 64U);
    EXPECT_GT((*step)->iterationsPerSecond(), 0.0);

    KeyDerivationControl control;
    std::uint64_t lastDone = 0;
    control.progress = [&](std::uint64_t done, std::uint64_t total) {
        EXPECT_EQ(total, 64U);
        lastDone = done;
    };
    // The result has two layers. The outer one is empty when the derivation was stopped; the inner
    // one holds the key or an UnlockError. A wrong password is therefore a finished derivation
    // with an error inside.
    const auto wrong = (*step)->unwrapKey("not the password", control);
    ASSERT_TRUE(wrong.has_value());
    ASSERT_FALSE(wrong->has_value());
    EXPECT_EQ(wrong->error(), UnlockError::WrongPassword);
    EXPECT_FALSE(reader->unlocked());

    auto right = (*step)->unwrapKey(kPassword, control);
    ASSERT_TRUE(right.has_value() && right->has_value());
    EXPECT_EQ(lastDone, 64U);
    // Deriving the key and handing it to the reader are separate steps, and this one unlocks the
    // reader. The key is moved out, so right must not be read afterwards.
    reader->acceptKey(std::move(**right));
    EXPECT_TRUE(reader->unlocked());
}

TEST_P(VaultReaderSuite, AStoppedDerivationHandsBackNothing) {
    // The reader is a temporary that this test doesn't hold on to, so the step has to work without
    // the caller keeping the reader.
    const auto step = open()->prepareUnlock();
    ASSERT_TRUE(step.has_value());
    KeyDerivationControl control;
    // Set before the derivation starts. The password is the right one, so the empty result can
    // only come from the cancellation.
    control.cancelled = true;
    EXPECT_FALSE((*step)->unwrapKey(kPassword, control).has_value());
}

TEST_P(VaultReaderSuite, TheKeyFileMissingOrDamagedIsToldApartFromAWrongPassword) {
    const auto reader = open();
    // The same reader meets an intact, a damaged and a missing key file in turn, so each attempt
    // has to look at the file as it is now and not at what an earlier attempt read.
    EXPECT_EQ(reader->unlock("wrong").error(), UnlockError::WrongPassword);
    overwriteKeyFile("{ not json");
    EXPECT_EQ(reader->unlock(kPassword).error(), UnlockError::KeyFileDamaged);
    EXPECT_EQ(reader->prepareUnlock().error(), UnlockError::KeyFileDamaged);
    std::filesystem::remove(m_folder / reader->keyFileName());
    EXPECT_EQ(reader->unlock(kPassword).error(), UnlockError::KeyFileUnreadable);
    EXPECT_FALSE(reader->unlocked());
}

// A link in place of the key file or the index is refused and named as a link, in each format.
TEST_P(VaultReaderSuite, ALinkInPlaceOfTheKeyFileOrTheIndexIsNamedAsALink) {
    // The link left behind leads to the real, intact contents, so following it would succeed; only
    // a check for the link itself gives the expected error. The target keeps just the file name,
    // so two files moved out together need different names.
    const auto moveOut = [&](const std::string& relative) {
        const auto inside = m_folder / relative;
        const auto outside = m_parent.path() / inside.filename();
        std::filesystem::rename(inside, outside);
        std::filesystem::create_symlink(outside, inside);
    };
    {
        const auto reader = open();
        const std::string keyFile = reader->keyFileName();
        moveOut(keyFile);
        EXPECT_EQ(reader->unlock(kPassword).error(), UnlockError::KeyFileIsLink);
        EXPECT_FALSE(reader->unlocked());
        // remove deletes the link and not its target, so the real key file can then be moved back.
        // The second half needs it to unlock.
        std::filesystem::remove(m_folder / keyFile);
        std::filesystem::rename(m_parent.path() / std::filesystem::path(keyFile).filename(),
                                m_folder / keyFile);
    }
    const auto reader = open();
    ASSERT_TRUE(reader->unlock(kPassword).has_value());
    // Every file the index's name stands for (an OPVault's items are in several band files).
    const std::filesystem::path index = reader->indexFilePath();
    const std::string pattern = index.filename().string();
    const std::size_t star = pattern.find('*');
    // Without a star the name must equal the pattern. With one, the text before and after it must
    // match: for "a*.b" the prefix is "a" and the suffix ".b", so "a1.b" is taken and "b1.b" is
    // not.
    const auto named = [&](const std::string& name) {
        return star == std::string::npos ? name == pattern
                                         : name.starts_with(pattern.substr(0, star)) &&
                                               name.ends_with(pattern.substr(star + 1));
    };
    // The names are collected before anything is moved, because it is unspecified whether a
    // directory_iterator sees changes made while it runs.
    std::vector<std::string> indexFiles;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder / index.parent_path())) {
        if (named(entry.path().filename().string())) {
            indexFiles.push_back((index.parent_path() / entry.path().filename()).string());
        }
    }
    ASSERT_FALSE(indexFiles.empty());
    for (const std::string& file : indexFiles) {
        moveOut(file);
    }
    const auto loaded = reader->loadItems();
    ASSERT_FALSE(loaded.has_value());
    EXPECT_EQ(loaded.error(), ItemListError::IndexIsLink);
}

TEST_P(VaultReaderSuite, ListsEveryItemWithWhatTheListKnows) {
    const auto reader = unlockedAndListed();
    const auto items = byIdentifier(*reader);
    // The folder is an item of its own in the list, hence four and not three.
    ASSERT_EQ(items.size(), 4U);
    const ListedItem& login = *items.at(kLoginId);
    EXPECT_EQ(login.type(), "webforms.WebForm");
    EXPECT_EQ(login.title(), "Mail");
    EXPECT_EQ(login.folderIdentifier(), kFolderId);
    EXPECT_FALSE(login.trashed());
    EXPECT_EQ(login.reader(), reader);
    EXPECT_EQ(items.at(kFolderId)->type(), "system.folder.Regular");
    EXPECT_EQ(items.at(kNoteId)->title(), "Notizen über Café");
    // An item outside any folder reports an empty identifier.
    EXPECT_EQ(items.at(kNoteId)->folderIdentifier(), "");
    EXPECT_EQ(items.at(kCardId)->type(), "wallet.financial.CreditCard");
}

TEST_P(VaultReaderSuite, DecryptsEachItemIntoTheNeutralForm) {
    const auto reader = unlockedAndListed();
    const auto items = byIdentifier(*reader);
    const auto login = items.at(kLoginId)->decrypt();
    ASSERT_TRUE(login.has_value());
    ASSERT_TRUE(login->details.is_object());
    // Index 1 is the password because the fields keep the order they have in sample(). The same
    // paths have to work for every format, however it stores an item.
    EXPECT_EQ(login->details["fields"][1]["value"], "s3cret");
    EXPECT_EQ(login->details["URLs"][0]["url"], "https://mail.example.com/login");
    const auto note = items.at(kNoteId)->decrypt();
    ASSERT_TRUE(note.has_value());
    EXPECT_EQ(note->details["notesPlain"], "line one\nline two");
    const auto card = items.at(kCardId)->decrypt();
    ASSERT_TRUE(card.has_value());
    EXPECT_EQ(card->details["sections"][0]["fields"][0]["v"], "321");
}

TEST_P(VaultReaderSuite, LockForgetsTheKeyAndTheItemsAndAnItemHeldOnCannotDecrypt) {
    const auto reader = unlockedAndListed();
    // A shared pointer of its own keeps the item alive after the reader has dropped its list, so
    // decrypt() can still be called and has to answer with Locked.
    const auto held = reader->listedItems().front();
    reader->lock();
    EXPECT_FALSE(reader->unlocked());
    EXPECT_TRUE(reader->listedItems().empty());
    EXPECT_EQ(held->decrypt().error(), ItemReadError::Locked);
    // The same reader unlocks again.
    EXPECT_TRUE(reader->unlock(kPassword).has_value());
    // Unlocking alone doesn't bring the list back, since lock() emptied it. Four items again shows
    // that nothing was left over or added twice.
    EXPECT_TRUE(reader->loadItems().has_value());
    EXPECT_EQ(reader->listedItems().size(), 4U);
}

// GoogleTest builds the test names from name(), which must therefore be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryFormat, VaultReaderSuite, ::testing::ValuesIn(allReaderFixtures()),
                         [](const auto& parameter) { return parameter.param->name(); });

} // namespace
} // namespace formatstest
