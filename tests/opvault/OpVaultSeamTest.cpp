// The OPVault behind the seam (OpVault, OpVaultListedItem): folders listed as items, the parts left
// out reported beside the list, attachments through the listed item, and the seam's error cases
// for what only this format has (a damaged overviewKey, band files that all fail).

#include "opvault/OpVault.h"
#include "opvault/OpVaultFormat.h"
#include "opvault/OpVaultListedItem.h"
#include "tests/opvault/OpVaultFolder.h"
#include "vault/DecryptedItem.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

using json = nlohmann::json;
using opvault::OpVault;
using opvault::OpVaultListedItem;

constexpr const char* kPassword = "seam";
// Identifiers are 32 upper-case hex digits, the form isIdentifier accepts. The leading A of kLogin
// puts its record in band_A.js, the file the band tests below damage or move.
const std::string kOuter = "F0000000000000000000000000000001";
const std::string kInner = "F0000000000000000000000000000002";
const std::string kSmart = "F0000000000000000000000000000003";
const std::string kLogin = "A0000000000000000000000000000001";
const std::string kTrashed = "B0000000000000000000000000000001";
const std::string kDamaged = "C0000000000000000000000000000001";

// Seven items, of which four can be listed: Outer, Inner inside it, Login inside Inner, and the
// trashed password. The saved search, the item whose "o" is damaged and the one with category 099,
// which maps to no type, are there to be left out. The counts in the tests below depend on this
// mix, so an item added here changes them.
json description() {
    return {{"password", kPassword},
            {"iterations", 3},
            {"seed", 11},
            {"items",
             {{{"type", "system.folder.Regular"}, {"identifier", kOuter}, {"title", "Outer"}},
              {{"type", "system.folder.Regular"},
               {"identifier", kInner},
               {"title", "Inner"},
               {"folder", kOuter}},
              {{"type", "system.folder.SavedSearch"}, {"identifier", kSmart}, {"title", "Smart"}},
              {{"identifier", kLogin},
               {"title", "Login"},
               {"location", "https://example.com"},
               {"folder", kInner},
               {"payload", {{"notesPlain", "n"}}},
               {"attachments", {{{"name", "a.txt"}, {"contents", "attached"}}}}},
              {{"identifier", kTrashed},
               {"type", "passwords.Password"},
               {"title", "Old"},
               {"trashed", true},
               {"fave", 7},
               {"tags", {"kept", "old"}},
               {"payload", {{"password", "p"}}}},
              {{"identifier", kDamaged}, {"title", "Damaged"}, {"damage", {"o"}}},
              {{"identifier", "D0000000000000000000000000000001"}, {"category", "099"}}}}};
}

// Keyed by identifier so the tests don't depend on list order. emplace keeps the first of two
// items with the same identifier, so the map's size counts distinct identifiers. The shared
// pointers keep the items alive after the vault is locked.
std::map<std::string, std::shared_ptr<ListedItem>> byIdentifier(const OpVault& vault) {
    std::map<std::string, std::shared_ptr<ListedItem>> items;
    for (const auto& item : vault.listedItems()) {
        items.emplace(std::string(item->identifier()), item);
    }
    return items;
}

// The items' overviews are encrypted, so unlock has to come before loadItems. The checks are
// EXPECT and not ASSERT because ASSERT returns without a value, which a function with a result
// can't do; a failure here is recorded and the test carries on.
std::shared_ptr<OpVault> listed(const OpVaultFolder& folder) {
    auto vault = OpVault::make(folder.path().string(), VaultReader::Host::LocalFolder);
    EXPECT_TRUE(vault->unlock(kPassword).has_value());
    EXPECT_TRUE(vault->loadItems().has_value());
    return vault;
}

TEST(OpVaultSeamTest, ListsRegularFoldersAsItemsAndNamesWhatItLeftOut) {
    const OpVaultFolder folder(description());
    const auto vault = listed(folder);
    const auto items = byIdentifier(*vault);
    // Seven described, less the saved search, the damaged item and category 099, leaves four.
    ASSERT_EQ(items.size(), 4U);
    EXPECT_EQ(items.at(kOuter)->type(), "system.folder.Regular");
    // A folder at the top level has an empty folderIdentifier, not a missing one; Inner names
    // Outer and Login names Inner, so the nesting can be followed upwards.
    EXPECT_EQ(items.at(kOuter)->folderIdentifier(), "");
    EXPECT_EQ(items.at(kInner)->title(), "Inner");
    EXPECT_EQ(items.at(kInner)->folderIdentifier(), kOuter);
    EXPECT_EQ(items.at(kLogin)->folderIdentifier(), kInner);
    EXPECT_EQ(items.at(kLogin)->urlString(), "https://example.com");
    EXPECT_TRUE(items.at(kTrashed)->trashed());
    EXPECT_FALSE(items.contains(kSmart));
    // ASSERT, since the next lines index the first entry. One entry for three items left out: the
    // saved search and the unknown category don't count as damage.
    ASSERT_EQ(vault->damaged().size(), 1U);
    EXPECT_EQ(vault->damaged()[0].where, kDamaged);
    EXPECT_EQ(vault->damaged()[0].kind, opvault::DamageKind::OverviewDamaged);
}

TEST(OpVaultSeamTest, DecryptsWithTheItemsTimesAndTrashMark) {
    const OpVaultFolder folder(description());
    const auto vault = listed(folder);
    const auto items = byIdentifier(*vault);
    const auto trashed = items.at(kTrashed)->decrypt();
    ASSERT_TRUE(trashed.has_value());
    // The details are the payload as described, without the overview's title or tags.
    EXPECT_EQ(trashed->details, json({{"password", "p"}}));
    EXPECT_EQ(trashed->trashed, true);
    // The description sets no times, so the decrypted item is compared with the record it came
    // from. The cast to a reference throws std::bad_cast if the list holds another type, which
    // fails the test.
    const auto& item = dynamic_cast<const OpVaultListedItem&>(*items.at(kTrashed)).item();
    EXPECT_EQ(trashed->createdAt, item.created);
    EXPECT_EQ(trashed->updatedAt, item.updated);
    // The description named the type passwords.Password; the record stores the category that
    // stands for it.
    EXPECT_EQ(item.category, "005");
    // The fave of 7 becomes a plain true; Login, described without fave or tags, gives false and
    // an empty list below.
    EXPECT_TRUE(trashed->favourite);
    EXPECT_EQ(trashed->tags, (std::vector<std::string>{"kept", "old"}));
    const auto login = items.at(kLogin)->decrypt();
    ASSERT_TRUE(login.has_value());
    EXPECT_FALSE(login->favourite);
    EXPECT_TRUE(login->tags.empty());
    const auto outer = items.at(kOuter)->decrypt();
    ASSERT_TRUE(outer.has_value());
    // A folder described without a payload still decrypts, to an empty object and not to null or
    // an error.
    EXPECT_EQ(outer->details, json::object());
}

TEST(OpVaultSeamTest, ReachesAttachmentsThroughTheListedItem) {
    const OpVaultFolder folder(description());
    const auto vault = listed(folder);
    const auto items = byIdentifier(*vault);
    const auto& login = dynamic_cast<const OpVaultListedItem&>(*items.at(kLogin));
    const auto attachments = login.attachments();
    ASSERT_TRUE(attachments.has_value());
    ASSERT_EQ(attachments->attachments.size(), 1U);
    EXPECT_EQ(attachments->attachments[0].fileName, "a.txt");
    // The contents are fetched by a second call that takes an entry of the list, so listing alone
    // doesn't hand them over.
    const auto contents = login.attachmentContents(attachments->attachments[0]);
    ASSERT_TRUE(contents.has_value());
    EXPECT_EQ(std::string(contents->begin(), contents->end()), "attached");

    // The item and the attachment entry were both obtained while the vault was open and still
    // exist. Holding them must give no access once it is locked: both calls answer Locked.
    vault->lock();
    EXPECT_EQ(login.attachments().error(), opvault::OpVaultReader::ItemError::Locked);
    EXPECT_EQ(login.attachmentContents(attachments->attachments[0]).error(),
              opvault::OpVaultReader::ItemError::Locked);
}

TEST(OpVaultSeamTest, ADamagedOverviewKeyIsADamagedKeyFileNotAWrongPassword) {
    json damaged = description();
    // Damage at the top level goes to the profile, unlike the "damage" inside an item, which
    // touches that item alone.
    damaged["damage"] = {"overviewKey"};
    const OpVaultFolder folder(damaged);
    const auto vault = OpVault::make(folder.path().string(), VaultReader::Host::Dropbox);
    // The overviewKey is damaged for both attempts, yet the answers differ. The password therefore
    // has to be judged on something else first, or a user with the right password would be told it
    // is wrong.
    EXPECT_EQ(vault->unlock(kPassword).error(), UnlockError::KeyFileDamaged);
    EXPECT_EQ(vault->unlock("other").error(), UnlockError::WrongPassword);
    // Neither attempt may leave the vault half open, even though the first had the right password.
    EXPECT_FALSE(vault->unlocked());
}

TEST(OpVaultSeamTest, TheListFailsOnlyWhenNothingCouldBeListed) {
    const json oneItem = {{"password", kPassword},
                          {"iterations", 3},
                          {"seed", 12},
                          {"items", {{{"identifier", kLogin}, {"title", "Only"}}}}};
    {
        const OpVaultFolder folder(oneItem);
        // The single item lives in band_A.js, so cutting that file to an opening with no end
        // leaves nothing to list. The profile is untouched, which is why unlock still succeeds.
        folder.write("band_A.js", "ld({");
        auto vault = OpVault::make(folder.path().string(), VaultReader::Host::LocalFolder);
        ASSERT_TRUE(vault->unlock(kPassword).has_value());
        EXPECT_EQ(vault->loadItems().error(), ItemListError::IndexDamaged);
    }
    {
        const OpVaultFolder folder(oneItem);
        // The parent of the vault folder is the temporary directory, so the file leaves the vault
        // but stays on the same file system, where rename can move it.
        const auto outside = folder.path().parent_path() / "band_A.js";
        std::filesystem::rename(folder.file("band_A.js"), outside);
        // The link leads to the intact band file. Following it would list the item, so the error
        // comes from its being a link and not from its contents.
        std::filesystem::create_symlink(outside, folder.file("band_A.js"));
        auto vault = OpVault::make(folder.path().string(), VaultReader::Host::LocalFolder);
        ASSERT_TRUE(vault->unlock(kPassword).has_value());
        EXPECT_EQ(vault->loadItems().error(), ItemListError::IndexIsLink);
    }
    {
        // No band file at all is an empty vault.
        const OpVaultFolder folder(json{{"password", kPassword}, {"iterations", 3}});
        auto vault = OpVault::make(folder.path().string(), VaultReader::Host::LocalFolder);
        ASSERT_TRUE(vault->unlock(kPassword).has_value());
        // Success with an empty list, in contrast to the two cases above, where a band file was
        // present but gave nothing.
        EXPECT_TRUE(vault->loadItems().has_value());
        EXPECT_TRUE(vault->listedItems().empty());
    }
}

TEST(OpVaultSeamTest, TheFormatRecognisesOnlyItsFolders) {
    const OpVaultFolder folder(description());
    const opvault::OpVaultFormat format;
    EXPECT_TRUE(format.recognises(folder.path().string()));
    // The name is relative to the vault folder; it is the file that OpVaultFolder reads as
    // "profile.js".
    EXPECT_EQ(format.keyFileName(), "default/profile.js");
    // Opening only binds the path and host: no password has been given, so the vault starts
    // locked.
    const auto vault = format.open(folder.path().string(), VaultReader::Host::iCloud);
    EXPECT_EQ(vault->path(), folder.path().string());
    EXPECT_EQ(vault->host(), VaultReader::Host::iCloud);
    EXPECT_FALSE(vault->unlocked());
    // The directory that holds Test.opvault is not itself a vault, so recognition must not look
    // further down.
    EXPECT_FALSE(format.recognises(folder.path().parent_path().string()));
}

} // namespace
