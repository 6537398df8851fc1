// Vaults written by make-vault read back exactly as written: every category, nested folders and a
// smart folder, trashed items, favourites, tags, websites, password history and attachments.

#include "opvault/OpVaultReader.h"
#include "tests/opvault/OpVaultFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using json = nlohmann::json;
using opvault::OpVaultReader;

// The same constant goes into the description that writes the vault and into unlocked(), so the
// two can't drift apart.
constexpr const char* kPassword = "round trip";

// Every category of the format, by the type the description names it with, and its code.
const std::vector<std::pair<std::string, std::string>> kTypes{
    {"webforms.WebForm", "001"},
    {"wallet.financial.CreditCard", "002"},
    {"securenotes.SecureNote", "003"},
    {"identities.Identity", "004"},
    {"passwords.Password", "005"},
    {"documents.Document", "006"},
    {"wallet.computer.License", "100"},
    {"wallet.financial.BankAccountUS", "101"},
    {"wallet.computer.Database", "102"},
    {"wallet.government.DriversLicense", "103"},
    {"wallet.government.HuntingLicense", "104"},
    {"wallet.membership.Membership", "105"},
    {"wallet.government.Passport", "106"},
    {"wallet.membership.RewardProgram", "107"},
    {"wallet.government.SsnUS", "108"},
    {"wallet.computer.Router", "109"},
    {"wallet.computer.UnixServer", "110"},
    {"wallet.onlineservices.Email.v2", "111"},
};

// Pads the number on the left with 'A' to 32 characters: 7 becomes 31 letters and "7", 17 becomes
// 30 letters and "17". Different numbers therefore give different identifiers of equal length,
// made only of hexadecimal digits. The subtraction is unsigned, but an int has at most 11
// characters, so it can't wrap.
std::string identifier(int n) {
    std::string text = std::to_string(n);
    return std::string(32 - text.size(), 'A') + text;
}

// The folder identifiers start with F while identifier() starts its own with A, so a folder and a
// generated item can't share one.
const std::string kWork = "F0000000000000000000000000000001";
const std::string kProjects = "F0000000000000000000000000000002";
const std::string kSmart = "F0000000000000000000000000000003";

// Builds the same description on each call, with nothing random or dependent on time. The tests
// rely on this: they call it again to learn what the vault on disk should hold. The order matters
// too, because the three folders come first and put the item for kTypes[i] at index i + 3.
json description() {
    json items = json::array();
    items.push_back({{"type", "system.folder.Regular"}, {"identifier", kWork}, {"title", "Work"}});
    items.push_back({{"type", "system.folder.Regular"},
                     {"identifier", kProjects},
                     {"title", "Projects"},
                     {"folder", kWork}});
    // The smart folder takes the third place in the array, although the listing is expected to
    // leave it out.
    items.push_back(
        {{"type", "system.folder.SavedSearch"}, {"identifier", kSmart}, {"title", "Weak"}});
    for (std::size_t i = 0; i < kTypes.size(); ++i) {
        const int n = static_cast<int>(i);
        // The number goes into the title, the note and the field value, so details attached to the
        // wrong item would show as a mismatch. The title also holds two non-ASCII characters, a
        // slash and double quotes, which a slip in escaping or encoding would change.
        json item{{"identifier", identifier(n)},
                  {"type", kTypes[i].first},
                  {"title", "Item " + std::to_string(n) + " \u00e9\u4e2d/\"q\""},
                  {"payload",
                   {{"notesPlain", "note " + std::to_string(n)},
                    {"sections",
                     json::array(
                         {{{"title", "S"},
                           {"fields", json::array({{{"t", "label"},
                                                    {"n", "name"},
                                                    {"k", "string"},
                                                    {"v", "value " + std::to_string(n)}}})}}})}}}};
        // With 18 types, n runs from 0 to 17. Items 0, 6 and 12 go into Work, items 3, 9 and 15
        // into the nested Projects, and the rest stay without a folder.
        if (n % 3 == 0) {
            item["folder"] = n % 2 == 0 ? kWork : kProjects;
        }
        // Trashes items 1, 5, 9, 13 and 17. Item 9 is also in Projects, so a trashed item has to
        // keep its folder.
        if (n % 4 == 1) {
            item["trashed"] = true;
        }
        // Items 2, 7, 12 and 17 become favourites with the values 20, 70, 120 and 170. The value
        // differs for each, so reading back a mere yes or no would not be enough.
        if (n % 5 == 2) {
            item["fave"] = n * 10;
        }
        // Even items get a tag of their own followed by a shared one, and the order counts when
        // the lists are compared.
        if (n % 2 == 0) {
            item["tags"] = json::array({"tag" + std::to_string(n), "shared"});
        }
        items.push_back(item);
    }
    // A login with websites, password history and attachments.
    items.push_back(
        {{"identifier", "0123456789ABCDEF0123456789ABCDEF"},
         {"title", "Mail"},
         {"location", "https://mail.example.com/login"},
         {"overview", {{"ainfo", "me@example.com"}}},
         {"payload",
          {{"fields", json::array({{{"name", "user"},
                                    {"value", "me@example.com"},
                                    {"type", "E"},
                                    {"designation", "username"}},
                                   {{"name", "pass"},
                                    {"value", "s3cret"},
                                    {"type", "P"},
                                    {"designation", "password"}}})},
           {"passwordHistory", json::array({{{"value", "old1"}, {"time", 1400000000}},
                                            {{"value", "old2"}, {"time", 1500000000}}})}}},
         {"attachments",
          json::array({{{"name", "notes.txt"}, {"contents", "plain text\n"}},
                       {{"name", "empty.bin"}, {"contents", ""}},
                       {{"name", "seventeen.bin"}, {"contents", std::string(17, 'x')}}})}});
    // A tombstone and an item of a category this reader does not know.
    items.push_back({{"identifier", "DEADDEADDEADDEADDEADDEADDEADDEAD"},
                     {"category", "099"},
                     {"title", "gone"}});
    // This item has a category code but no type and no payload. It is expected to be listed with
    // an empty type and to have an empty object as its details.
    items.push_back(
        {{"identifier", "CAFECAFECAFECAFECAFECAFECAFECAFE"}, {"category", "777"}, {"title", "?"}});
    return {{"password", kPassword},
            {"iterations", 10},
            {"seed", 26},
            {"passwordHint", "as always"},
            {"items", items}};
}

// The vault is written once and shared by the whole suite, so a test here must only read it: a
// change to its files would reach the tests that run later. Readers are not shared. Each test
// opens its own, which lets one lock its reader without disturbing the others.
class RoundTripTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_folder = new OpVaultFolder(description()); }
    // Resetting the pointer leaves the fixture as it was before SetUpTestSuite, which runs again
    // and writes a new folder when the suite is repeated in one process.
    static void TearDownTestSuite() {
        delete s_folder;
        s_folder = nullptr;
    }

    // Uses EXPECT because the ASSERT macros return without a value and so can't stand in a
    // function that returns one. The null argument means that no control watches or cancels the
    // derivation. The explicit move is needed since *reader is not a local variable that a return
    // would move by itself.
    OpVaultReader unlocked() const {
        auto reader = OpVaultReader::open(s_folder->path());
        EXPECT_TRUE(reader.has_value());
        EXPECT_TRUE(reader->unlock(kPassword, nullptr).has_value());
        return std::move(*reader);
    }

    // The pointer leads into listing.items, so the listing has to outlive it. An identifier that
    // isn't listed gives null, which the tests use both as a failure and as the expected answer
    // for the tombstone.
    static const opvault::Item* find(const opvault::Listing& listing, const std::string& uuid) {
        const auto found = std::ranges::find(listing.items, uuid, &opvault::Item::uuid);
        return found == listing.items.end() ? nullptr : &*found;
    }

    static OpVaultFolder* s_folder;
};

OpVaultFolder* RoundTripTest::s_folder = nullptr;

// The reader is never unlocked here: the hint and the iteration count must be available from the
// profile alone, while list() has to fail.
TEST_F(RoundTripTest, RecognisesTheFolderAndReadsTheHintUnlocked) {
    EXPECT_TRUE(OpVaultReader::recognises(s_folder->path()));
    // The vault's own folder is recognised, but the path "default" beneath it must not pass for a
    // vault.
    EXPECT_FALSE(OpVaultReader::recognises(s_folder->path() / "default"));
    const auto reader = OpVaultReader::open(s_folder->path());
    ASSERT_TRUE(reader.has_value());
    EXPECT_EQ(reader->passwordHint(), "as always");
    EXPECT_EQ(reader->profile().iterations, 10U);
    EXPECT_FALSE(reader->unlocked());
    EXPECT_FALSE(reader->list().has_value());
}

TEST_F(RoundTripTest, ListsEveryItemButTheTombstoneWithItsOverviewAndFacts) {
    const auto reader = unlocked();
    const auto listing = reader.list();
    ASSERT_TRUE(listing.has_value());
    EXPECT_TRUE(listing->damaged.empty());
    // Held by value, because the object returned by description() is gone at the end of this
    // statement.
    const json written = description()["items"];
    // The description has 24 entries. Without the three folders and the tombstone 20 remain: the
    // 18 typed items, the login and the item of unknown category.
    EXPECT_EQ(listing->items.size(), kTypes.size() + 2);
    EXPECT_EQ(find(*listing, "DEADDEADDEADDEADDEADDEADDEADDEAD"), nullptr);

    for (std::size_t i = 0; i < kTypes.size(); ++i) {
        // Skips the three folders at the front of the array, so i = 0 reads entry 3, the web form.
        const json& expected = written[i + 3];
        const opvault::Item* item = find(*listing, expected["identifier"]);
        ASSERT_NE(item, nullptr) << i;
        EXPECT_EQ(item->category, kTypes[i].second);
        EXPECT_EQ(item->type, kTypes[i].first);
        EXPECT_EQ(item->title, expected["title"].get<std::string>());
        // value() supplies the default where the description leaves a key out, so an item without
        // a folder is expected to report an empty string, and one without a trashed key to report
        // false.
        EXPECT_EQ(item->folder, expected.value("folder", ""));
        EXPECT_EQ(item->trashed, expected.value("trashed", false));
        // Presence is compared before the value: an item that isn't a favourite must have no value
        // at all, not a zero, and the guard below keeps an empty optional from being read.
        EXPECT_EQ(item->favourite.has_value(), expected.contains("fave"));
        if (item->favourite) {
            EXPECT_EQ(*item->favourite, expected["fave"].get<std::int64_t>());
        }
        EXPECT_EQ(item->tags, expected.value("tags", std::vector<std::string>{}));
        // The description gives the items no creation or update times, so only a lower bound and
        // the order between the times can be checked.
        EXPECT_GT(item->created, 1262304000);
        EXPECT_GE(item->updated, item->created);
        EXPECT_EQ(item->changed, item->updated);
    }

    const opvault::Item* unknown = find(*listing, "CAFECAFECAFECAFECAFECAFECAFECAFE");
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->category, "777");
    EXPECT_EQ(unknown->type, "");

    const opvault::Item* mail = find(*listing, "0123456789ABCDEF0123456789ABCDEF");
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->location, "https://mail.example.com/login");
    // The description names no list of websites. The single entry expected here carries the same
    // address as the location.
    ASSERT_EQ(mail->websites.size(), 1U);
    EXPECT_EQ(mail->websites[0].url, "https://mail.example.com/login");
    // The summary is the "ainfo" text of the item's overview, so it is known without decrypting
    // the details.
    EXPECT_EQ(mail->summary, "me@example.com");
}

TEST_F(RoundTripTest, ListsTheRegularFoldersNestedAndLeavesOutTheSmartOne) {
    // The reader is a temporary that ends with this statement. The listing is used after it and
    // has to stand on its own.
    const auto listing = unlocked().list();
    ASSERT_TRUE(listing.has_value());
    // Two of the three folders written are expected. The checks by index also fix their order,
    // with Work ahead of the Projects folder inside it.
    ASSERT_EQ(listing->folders.size(), 2U);
    EXPECT_EQ(listing->folders[0].uuid, kWork);
    EXPECT_EQ(listing->folders[0].title, "Work");
    EXPECT_EQ(listing->folders[0].parent, "");
    EXPECT_EQ(listing->folders[1].uuid, kProjects);
    EXPECT_EQ(listing->folders[1].title, "Projects");
    EXPECT_EQ(listing->folders[1].parent, kWork);
}

TEST_F(RoundTripTest, DecryptsEachItemsDetailsToWhatWasWritten) {
    const auto reader = unlocked();
    const auto listing = reader.list();
    ASSERT_TRUE(listing.has_value());
    // Kept in a variable because the loop below refers to its "items" array. Looping over a member
    // of the temporary itself could leave that reference dangling.
    const json written = description();
    for (const json& expected : written["items"]) {
        const std::string uuid = expected["identifier"];
        const opvault::Item* item = find(*listing, uuid);
        if (item == nullptr) {
            continue; // folders and the tombstone
        }
        const auto details = reader.details(*item);
        ASSERT_TRUE(details.has_value()) << uuid;
        // Compares the whole JSON value, so a missing or an additional key fails as well as a
        // changed one. An entry written without a payload must give an empty object.
        EXPECT_EQ(*details, expected.value("payload", json::object())) << uuid;
    }
}

TEST_F(RoundTripTest, ListsAndDecryptsTheAttachmentsOfAnItem) {
    const auto reader = unlocked();
    const auto listing = reader.list();
    ASSERT_TRUE(listing.has_value());
    const opvault::Item* mail = find(*listing, "0123456789ABCDEF0123456789ABCDEF");
    ASSERT_NE(mail, nullptr);
    const auto attachments = reader.attachments(*mail);
    ASSERT_TRUE(attachments.has_value());
    EXPECT_TRUE(attachments->damaged.empty());
    // Keyed by file name, so the order in which the attachments are listed doesn't matter here.
    // The empty file still needs its entry, since a missing one would make the maps differ.
    std::map<std::string, std::string> contents;
    for (const opvault::Attachment& attachment : attachments->attachments) {
        const auto bytes = reader.attachmentContents(*mail, attachment);
        ASSERT_TRUE(bytes.has_value()) << attachment.fileName;
        // The size in the listing must equal the number of bytes decrypted, 17 for seventeen.bin
        // and 0 for empty.bin.
        EXPECT_EQ(attachment.size, bytes->size());
        contents[attachment.fileName] = std::string(bytes->begin(), bytes->end());
    }
    const std::map<std::string, std::string> expected{
        {"notes.txt", "plain text\n"}, {"empty.bin", ""}, {"seventeen.bin", std::string(17, 'x')}};
    EXPECT_EQ(contents, expected);

    // An item without attachments is a success with an empty list, not an error.
    const opvault::Item* other = find(*listing, identifier(0));
    ASSERT_NE(other, nullptr);
    const auto none = reader.attachments(*other);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->attachments.empty());
}

TEST_F(RoundTripTest, LockingForgetsTheKeys) {
    auto reader = unlocked();
    const auto listing = reader.list();
    ASSERT_TRUE(listing.has_value());
    reader.lock();
    EXPECT_FALSE(reader.unlocked());
    EXPECT_FALSE(reader.list().has_value());
    // The listing taken before the lock still holds its items, so an item can be handed to the
    // locked reader. It must answer with Locked instead of decrypting.
    EXPECT_EQ(reader.details(listing->items.front()).error(), OpVaultReader::ItemError::Locked);
}

} // namespace
