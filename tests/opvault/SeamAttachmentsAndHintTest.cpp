// What the seam (ListedItem, VaultReader) says of an OPVault's attachments and password hint: the
// names and sizes an item's attachments are listed with, a damaged one listed by identifier alone,
// the contents read back byte for byte, and the profile's hint.

#include "opvault/OpVault.h"
#include "tests/opvault/OpVaultFolder.h"
#include "vault/ListedItem.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

using json = nlohmann::json;
using opvault::OpVault;

constexpr const char* kPassword = "attached";
const std::string kItem = "A0000000000000000000000000000001";
const std::string kPlain = "B0000000000000000000000000000001";
const std::string kFolder = "F0000000000000000000000000000001";
// The order of these identifiers is not that of the file names: zebra.bin has the lowest and
// apple.txt the next. A list sorted by identifier would therefore fail the test that expects names
// in order.
const std::string kZebra = "C0000000000000000000000000000001";
const std::string kApple = "C0000000000000000000000000000002";
const std::string kBroken = "C0000000000000000000000000000003";
const std::string kEmpty = "C0000000000000000000000000000004";

// Describes a folder, an item without attachments and an item with four, written in the order
// zebra, apple, empty, broken. Only the overview of the last is damaged, and that is enough for
// its name to be lost. The hint is a JSON value and not a string so that null can be passed too.
json description(const json& hint) {
    // The length is given because the first byte is zero: built from the literal alone, the string
    // would end there and be empty.
    const std::string binary("\x00\x01\n\r\x7f\xc3\xa9", 7);
    return {{"password", kPassword},
            {"iterations", 3},
            {"seed", 5},
            {"passwordHint", hint},
            {"items",
             {{{"type", "system.folder.Regular"}, {"identifier", kFolder}, {"title", "F"}},
              {{"identifier", kPlain}, {"title", "Plain"}, {"payload", json::object()}},
              {{"identifier", kItem},
               {"title", "With files"},
               {"payload", {{"notesPlain", "n"}}},
               {"attachments",
                {{{"identifier", kZebra}, {"name", "zebra.bin"}, {"contents", binary}},
                 {{"identifier", kApple}, {"name", "apple.txt"}, {"contents", "apple"}},
                 {{"identifier", kEmpty}, {"name", "empty"}, {"contents", ""}},
                 {{"identifier", kBroken},
                  {"name", "broken.txt"},
                  {"contents", "never read"},
                  {"damage", {"overview"}}}}}}}}};
}

// Searches all listed items, folders included, and returns null when none matches. The shared
// pointer keeps the item alive on its own, which lets a test use it after the vault is locked.
std::shared_ptr<ListedItem> itemNamed(const OpVault& vault, const std::string& identifier) {
    for (const auto& item : vault.listedItems()) {
        if (item->identifier() == identifier) {
            return item;
        }
    }
    return nullptr;
}

// Unlocks first and then loads the items, since listedItems() is what the tests search. The folder
// must outlive the vault because attachments are read from its files later, when a test asks for
// them.
std::shared_ptr<OpVault> unlocked(const OpVaultFolder& folder) {
    auto vault = OpVault::make(folder.path().string(), VaultReader::Host::LocalFolder);
    EXPECT_TRUE(vault->unlock(kPassword).has_value());
    EXPECT_TRUE(vault->loadItems().has_value());
    return vault;
}

TEST(OpVaultSeamAttachments, ListedByNameWithSizesAndTheDamagedOneByIdentifier) {
    const OpVaultFolder folder(description(nullptr));
    const auto vault = unlocked(folder);
    const auto item = itemNamed(*vault, kItem);
    ASSERT_NE(item, nullptr);
    const auto listed = item->listAttachments();
    ASSERT_TRUE(listed.has_value());
    // Stops the test here unless there are four entries, as the references below index them
    // directly.
    ASSERT_EQ(listed->size(), 4U);
    const ItemAttachment& apple = (*listed)[0];
    const ItemAttachment& empty = (*listed)[1];
    const ItemAttachment& zebra = (*listed)[2];
    // The damaged attachment comes last. By the name it was written with, "broken.txt", it would
    // stand between apple.txt and empty, but that name can't be read.
    const ItemAttachment& broken = (*listed)[3];
    EXPECT_EQ(apple.fileName, "apple.txt");
    EXPECT_EQ(apple.size, 5U);
    EXPECT_EQ(empty.fileName, "empty");
    EXPECT_EQ(empty.size, 0U);
    EXPECT_EQ(zebra.fileName, "zebra.bin");
    EXPECT_EQ(zebra.identifier, kZebra);
    EXPECT_EQ(zebra.size, 7U);
    EXPECT_TRUE(broken.damaged);
    EXPECT_EQ(broken.identifier, kBroken);
    EXPECT_TRUE(broken.fileName.empty());

    const auto contents = item->readAttachment(zebra);
    ASSERT_TRUE(contents.has_value());
    // The length is needed again for the leading zero byte. The line feed, the carriage return and
    // the bytes above 0x7f must also come back unchanged.
    EXPECT_EQ(std::string(contents->begin(), contents->end()),
              std::string("\x00\x01\n\r\x7f\xc3\xa9", 7));
    // An empty attachment reads successfully as no bytes, which differs from the error expected
    // for the damaged one below.
    const auto nothing = item->readAttachment(empty);
    ASSERT_TRUE(nothing.has_value());
    EXPECT_TRUE(nothing->empty());
    EXPECT_FALSE(item->readAttachment(broken).has_value());
    // Built by hand with apple's name and size but one character more in the identifier, so a
    // lookup by name would wrongly succeed.
    EXPECT_EQ(item->readAttachment({kApple + "0", "apple.txt", 5, false}).error(),
              ItemReadError::Unreadable)
        << "an identifier the item does not list";
}

TEST(OpVaultSeamAttachments, AFileThatIsALinkIsListedAsALinkAndNeverRead) {
    const OpVaultFolder folder(description(nullptr));
    // An attachment's file is named after its item and itself, joined by an underscore.
    const std::string name = kItem + "_" + kApple + ".attachment";
    const auto outside = folder.path().parent_path() / name;
    // The intact file moves next to the vault folder and a link takes its place before the vault
    // is opened. The bytes behind the link are still good, so the refusal has to come from the
    // link itself.
    std::filesystem::rename(folder.file(name), outside);
    std::filesystem::create_symlink(outside, folder.file(name));
    const auto vault = unlocked(folder);
    const auto listed = itemNamed(*vault, kItem)->listAttachments();
    ASSERT_TRUE(listed.has_value());
    // Searched by identifier, not by position, as a damaged entry may have no name to sort by.
    const auto link = std::ranges::find(*listed, kApple, &ItemAttachment::identifier);
    ASSERT_NE(link, listed->end());
    EXPECT_TRUE(link->damaged);
    EXPECT_TRUE(link->isLink);
    EXPECT_FALSE(itemNamed(*vault, kItem)->readAttachment(*link).has_value());
    const auto broken = std::ranges::find(*listed, kBroken, &ItemAttachment::identifier);
    ASSERT_NE(broken, listed->end());
    EXPECT_FALSE(broken->isLink) << "damaged, not a link";
}

TEST(OpVaultSeamAttachments, ItemsAndFoldersWithoutAnyListNoneAndALockedVaultNothing) {
    const OpVaultFolder folder(description(nullptr));
    const auto vault = unlocked(folder);
    // A folder is a listed item as well, and asking it for attachments must succeed with an empty
    // list, just as for the plain item.
    for (const std::string& identifier : {kPlain, kFolder}) {
        const auto listed = itemNamed(*vault, identifier)->listAttachments();
        ASSERT_TRUE(listed.has_value()) << identifier;
        EXPECT_TRUE(listed->empty()) << identifier;
    }
    const auto item = itemNamed(*vault, kItem);
    // Copied by value, since the list it comes from is a temporary. The first entry is apple.txt
    // because the list is ordered by name.
    const ItemAttachment apple = item->listAttachments()->front();
    vault->lock();
    // The item was obtained while the vault was open, yet after the lock it must report Locked and
    // not answer from what it knew before.
    EXPECT_EQ(item->listAttachments().error(), ItemReadError::Locked);
    EXPECT_EQ(item->readAttachment(apple).error(), ItemReadError::Locked);
}

TEST(OpVaultSeamAttachments, AnAttachmentFileGoneOrDamagedAfterListingIsNotRead) {
    const OpVaultFolder folder(description(nullptr));
    const auto vault = unlocked(folder);
    const auto item = itemNamed(*vault, kItem);
    const ItemAttachment apple = item->listAttachments()->front();
    const std::string file = kItem + "_" + kApple + ".attachment";
    std::string bytes = folder.read(file);
    // Flips the lowest bit of the last byte after the attachment was listed. The error expected
    // below shows that reading goes back to the file and checks it again.
    bytes.back() = static_cast<char>(bytes.back() ^ 1);
    folder.write(file, bytes);
    EXPECT_EQ(item->readAttachment(apple).error(), ItemReadError::Damaged)
        << "the contents' MAC fails";
    std::filesystem::remove(folder.file(file));
    // A missing file is reported as Unreadable, apart from the Damaged given for a file that is
    // there but fails its check.
    EXPECT_EQ(item->readAttachment(apple).error(), ItemReadError::Unreadable);
}

TEST(OpVaultSeamHint, TheProfilesHintReadWithoutUnlockingAndNoneWhenEmptyOrMissing) {
    struct Case {
        json hint;
        std::optional<std::string> expected;
    };
    // Text with accents, a symbol and a line break must come back unchanged, while an empty hint
    // and a null one both count as no hint.
    const Case cases[] = {
        {"the usual, with the year", "the usual, with the year"},
        {"\u00e9t\u00e9 \u2603\nline two", "\u00e9t\u00e9 \u2603\nline two"},
        {"", std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const Case& each : cases) {
        const OpVaultFolder folder(description(each.hint));
        const auto vault = OpVault::make(folder.path().string(), VaultReader::Host::LocalFolder);
        EXPECT_EQ(vault->passwordHint(), each.expected) << each.hint.dump();
    }
    const OpVaultFolder folder(description("hint"));
    // Even without its profile, make() must return a vault that can be asked for its hint, and the
    // answer is none.
    std::filesystem::remove(folder.file("profile.js"));
    EXPECT_EQ(OpVault::make(folder.path().string(), VaultReader::Host::LocalFolder)->passwordHint(),
              std::nullopt);
}

} // namespace
