/*
 * Compares whole exports with the vaults they came from. expectedItems reads a vault through the
 * Vault class and works out folder, trash, favourite and tags without the exporters.
 * checkKeePassRoundTrip holds that against the file after KeePassXC has imported it, and that file
 * against the one first written; checkBitwarden parses the JSON from standard output. Both look
 * items up by the identifier in the format's own form and also compare counts, so lost and surplus
 * items are noticed. The tests run both checks on the real vaults and on two vaults written from
 * descriptions.
 */
#include "agilekeychain/Vault.h"
#include "cli/BitwardenJsonExporter.h"
#include "cli/KeePassXmlExporter.h"
#include "content/ItemContent.h"
#include "content/ItemListing.h"
#include "content/ItemTypes.h"
#include "tests/cli/CliRun.h"
#include "tests/cli/CliVault.h"
#include "tests/cli/ExportReading.h"
#include "tests/cli/ShellRun.h"
#include "tests/support/RealVaultsTest.h"
#include "tests/support/StdoutCapture.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

// The round trip of a migration: a vault exported, the KeePass file imported by KeePassXC and
// read back as KeePassXC keeps it, the Bitwarden file parsed; every item compared with the item
// model (readItemContent) and with what the item file says of folders, trash, favourites and tags.
namespace {

using json = nlohmann::json;

// KeePassXC keeps a line break as LF alone, whatever the file had.
std::string lineFeeds(std::string text) {
    // Only the CR is erased, so the position then holds the LF and the search goes on from there:
    // "a\r\nb" becomes "a\nb". A CR without an LF after it stays.
    for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
        text.erase(at, 1);
    }
    return text;
}

// Binary mode keeps the line breaks as the exporter wrote them.
std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One item as the test reads it from the vault, apart from the exporters' code: the folder path
// walked through the listed folders, the favourite and tags from the item file's openContents.
struct Expected {
    std::string identifier;
    std::string title;
    // The folder is filled in for a trashed item too, because the exports must still say where it
    // came from.
    std::string folderPath;
    bool trashed = false;
    bool favourite = false;
    std::vector<std::string> tags;
    // Only the number of earlier passwords is compared, not their text or times.
    std::size_t oldPasswords = 0;
    ItemContent content;
};

std::vector<Expected> expectedItems(const std::filesystem::path& path,
                                    const std::string& password) {
    const auto vault = Vault::initWithPath(path.string(), Vault::Host::LocalFolder);
    testsupport::StdoutCapture capture;
    EXPECT_TRUE(vault->authenticate(password));
    EXPECT_TRUE(vault->loadContents());
    // Folders are collected in a pass of their own, since an item may be listed before its folder,
    // and a folder before its parent. An identifier leads to the folder's title and its parent's
    // identifier.
    std::map<std::string, std::pair<std::string, std::string>> folders;
    for (const auto& item : vault->items()) {
        if (item->type() == regularFolderType) {
            folders[std::string(item->identifier())] = {std::string(item->title()),
                                                        std::string(item->folderIdentifier())};
        }
    }
    std::vector<Expected> expected;
    for (const auto& item : vault->items()) {
        // Tombstones and folders of any type are not items an export should contain, so they must
        // not add to the expected count.
        if (item->type() == tombstoneType || isFolderType(item->type())) {
            continue;
        }
        const auto info = item->info();
        EXPECT_TRUE(info) << item->identifier();
        // The failed EXPECT above does not stop the function, which returns a value, so the item
        // has to be skipped here before info is used.
        if (!info) {
            continue;
        }
        Expected each;
        each.identifier = item->identifier();
        each.title = item->title();
        std::string at(item->folderIdentifier());
        // Walks from the item's folder up to the top and puts each name in front: "Health" first,
        // then "Personal/Health". An empty or unknown identifier ends the walk, and the limit of
        // 16 levels ends it if folders contain each other.
        for (int depth = 0; folders.contains(at) && depth < 16; ++depth) {
            each.folderPath =
                folders[at].first + (each.folderPath.empty() ? "" : "/") + each.folderPath;
            at = folders[at].second;
        }
        // Either source is enough to make an item trashed.
        each.trashed = item->trashed() || info->value("trashed", false);
        const json open = info->value("openContents", json::object());
        // The presence of faveIndex marks a favourite, whatever its value, and it may stand in
        // openContents or at the top level of the item.
        each.favourite = open.contains("faveIndex") || info->contains("faveIndex");
        for (const json& tag : open.value("tags", json::array())) {
            each.tags.push_back(tag.get<std::string>());
        }
        const json& payload = (*info)["decrypted"];
        each.content = readItemContent(listingOf(*item), payload);
        each.oldPasswords = each.content.passwordHistory.size();
        expected.push_back(std::move(each));
    }
    capture.release();
    return expected;
}

// Every value the item shows, with its label: what an export must not lose.
std::vector<std::pair<std::string, std::string>> shownValues(const ItemContent& content) {
    std::vector<std::pair<std::string, std::string>> values;
    content.forEachField([&values](const ItemSection&, const ItemField& field) {
        values.emplace_back(field.label, field.value);
    });
    // Form fields are held apart from the sections, so the walk over the sections does not reach
    // them.
    for (const ItemField& field : content.formFields) {
        values.emplace_back(field.label, field.value);
    }
    return values;
}

// Works with three views of the vault: the file as written, the same file as KeePassXC gives it
// back, and the expected items. A failed ASSERT leaves only this function, so the caller still
// goes on to its next check.
void checkKeePassRoundTrip(const std::filesystem::path& vault, const std::string& password) {
    testsupport::TempDir home;
    const auto file = home.path() / "export.xml";
    const auto result = clitest::run(
        {"--vault", vault.string(), "export", "--format", "keepass-xml", "--output", file.string()},
        password + "\n", home.path(), home.path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string ours = slurp(file);
    const std::string theirs = clitest::throughKeePassXc(file, home.path() / "imported.kdbx");
    // An empty text means that KeePassXC gave nothing back, and comparing entries would then say
    // little.
    ASSERT_FALSE(theirs.empty());
    const auto written = clitest::readKeePassXml(ours);
    const auto readBack = clitest::readKeePassXml(theirs);
    // Counting the groups covers folders without items, which no entry's path would show to be
    // missing.
    EXPECT_EQ(clitest::readKeePassGroups(theirs).uuidAndPath.size(),
              clitest::readKeePassGroups(ours).uuidAndPath.size());

    const auto expected = expectedItems(vault, password);
    EXPECT_EQ(readBack.size(), expected.size());
    for (const Expected& item : expected) {
        SCOPED_TRACE(item.title + " (" + item.identifier + ")");
        const std::string uuid = KeePassXmlExporter::uuidOf(item.identifier);
        // Import is expected to keep the UUIDs, so one UUID finds the entry in both files.
        const auto found = std::ranges::find(readBack, uuid, &clitest::KeePassEntry::uuid);
        ASSERT_NE(found, readBack.end());
        const auto mine = std::ranges::find(written, uuid, &clitest::KeePassEntry::uuid);
        ASSERT_NE(mine, written.end());
        // KeePassXC keeps every string of the file, and what it is protected as.
        for (const auto& [key, value] : mine->strings) {
            // An ASSERT, because at() in the next lines would throw on a missing key.
            ASSERT_EQ(found->strings.count(key), 1U) << key;
            // Only our side is converted: the text read back already has its line breaks in
            // KeePassXC's form.
            EXPECT_EQ(found->strings.at(key).value, lineFeeds(value.value)) << key;
            EXPECT_EQ(found->strings.at(key).protectInMemory, value.protectInMemory) << key;
        }
        // An item without a folder has an empty path, which is also the path of entries in the
        // root group.
        EXPECT_EQ(found->groupPath, item.trashed ? std::string("Recycle Bin") : item.folderPath);
        if (item.trashed && !item.folderPath.empty()) {
            EXPECT_EQ(found->strings.at("Folder").value, item.folderPath);
        }
        for (const std::string& tag : item.tags) {
            // The tags are one joined text, so a tag is looked for as a part of it.
            EXPECT_NE(found->tags.find(tag), std::string::npos) << tag;
        }
        // Checks both directions: a favourite must have the tag, and any other item must not.
        EXPECT_EQ(found->tags.find(KeePassXmlExporter::favouriteTag) != std::string::npos,
                  item.favourite);
        EXPECT_EQ(found->history.size(), item.oldPasswords);
        // Keys can be renumbered when labels collide, so the values are compared without them. The
        // label serves only the failure message.
        std::multiset<std::string> values;
        for (const auto& [key, value] : found->strings) {
            values.insert(value.value);
        }
        // The check is that a value is present, not how often it occurs.
        for (const auto& [label, value] : shownValues(item.content)) {
            EXPECT_TRUE(values.contains(lineFeeds(value))) << label << ": " << value;
        }
        if (item.content.notes) {
            EXPECT_EQ(found->strings.at("Notes").value, lineFeeds(*item.content.notes));
        }
    }
}

// Every string somewhere in `value`.
void collectStrings(const json& value, std::multiset<std::string>& strings) {
    // Iterating an object yields its values without the keys, so member names are not collected.
    // Numbers, booleans and nulls are passed over.
    if (value.is_string()) {
        strings.insert(value.get<std::string>());
    }
    if (value.is_structured()) {
        for (const json& element : value) {
            collectStrings(element, strings);
        }
    }
}

void checkBitwarden(const std::filesystem::path& vault, const std::string& password) {
    testsupport::TempDir home;
    const auto result = clitest::run(
        {"--vault", vault.string(), "export", "--format", "bitwarden-json", "--output", "-"},
        password + "\n", home.path(), home.path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const json document = json::parse(result.out);
    ASSERT_EQ(document.at("encrypted"), false);
    std::map<std::string, std::string> folders;
    for (const json& folder : document.at("folders")) {
        // The types are checked first, because the conversion to a string in the next line would
        // throw without showing the folder.
        ASSERT_TRUE(folder.at("id").is_string() && folder.at("name").is_string()) << folder;
        folders[folder.at("id")] = folder.at("name");
    }
    // Every level of a path is a folder of its own.
    for (const auto& [id, name] : folders) {
        // For a folder "A/B/C" the slashes at 1 and 3 ask for folders named "A" and "A/B". A name
        // without a slash asks for nothing.
        for (auto slash = name.find('/'); slash != std::string::npos;
             slash = name.find('/', slash + 1)) {
            EXPECT_TRUE(std::ranges::any_of(folders, [&](const auto& other) {
                return other.second == name.substr(0, slash);
            })) << name;
        }
    }
    const auto expected = expectedItems(vault, password);
    // With equal counts, finding every expected id below leaves no room for surplus items, as long
    // as the identifiers differ.
    ASSERT_EQ(document.at("items").size(), expected.size());
    for (const Expected& item : expected) {
        SCOPED_TRACE(item.title + " (" + item.identifier + ")");
        const std::string id = BitwardenJsonExporter::guidOf(item.identifier);
        const auto& items = document.at("items");
        const auto found =
            std::ranges::find_if(items, [&id](const json& each) { return each.at("id") == id; });
        ASSERT_NE(found, items.end());
        const json& exported = *found;
        // The members Bitwarden's importer reads, of the types it expects.
        const int type = exported.at("type").get<int>();
        // Has to come before the array is indexed: the type less one selects the member, so type 1
        // must have an object "login" and type 4 an object "identity".
        ASSERT_TRUE(type >= 1 && type <= 4);
        const char* typed[] = {"login", "secureNote", "card", "identity"};
        ASSERT_TRUE(exported.at(typed[type - 1]).is_object());
        EXPECT_EQ(exported.at("name"), item.title);
        EXPECT_TRUE(exported.at("notes").is_null() || exported.at("notes").is_string());
        EXPECT_TRUE(exported.at("fields").is_array());
        for (const json& field : exported.at("fields")) {
            EXPECT_TRUE(field.at("name").is_string() && field.at("value").is_string());
            EXPECT_TRUE(field.at("type") == 0 || field.at("type") == 1);
        }
        EXPECT_EQ(exported.at("favorite"), item.favourite);
        const json& folderId = exported.at("folderId");
        // Null stands for no folder and matches an empty path. An id that is not in the folder
        // list makes at() throw, which fails the test.
        const std::string folder =
            folderId.is_null() ? std::string() : folders.at(folderId.get<std::string>());
        EXPECT_EQ(folder, item.trashed ? std::string("Trash") : item.folderPath);

        std::multiset<std::string> strings;
        collectStrings(exported, strings);
        for (const std::string& tag : item.tags) {
            // Tags may be joined into one text, as in "Sample, Medical", so a tag is looked for
            // inside all the strings of the item.
            EXPECT_TRUE(std::ranges::any_of(strings, [&tag](const std::string& text) {
                return text.find(tag) != std::string::npos;
            })) << tag;
        }
        for (const auto& [label, value] : shownValues(item.content)) {
            // Bitwarden keeps a card's expiry as month and year, its brand by its own name, an
            // address in parts.
            const bool reshaped = std::ranges::any_of(item.content.sections, [&](const auto& s) {
                return std::ranges::any_of(s.fields, [&](const ItemField& field) {
                    return field.value == value &&
                           (field.kind == ItemField::Kind::MonthYear ||
                            field.kind == ItemField::Kind::Address || field.name == "type");
                });
            });
            // Line breaks are not converted here: the JSON comes straight from the program, so a
            // CR LF in a value must have survived.
            EXPECT_TRUE(reshaped || strings.contains(value)) << label << ": " << value;
        }
    }
}

class ExportRoundTrip : public testsupport::RealVaultsTest {};

TEST_F(ExportRoundTrip, EveryRealVaultArrivesWholeInKeePassXcAndInBitwardensFormat) {
    // The shell returns 0 only if it finds the program. Without it the test fails at once, and is
    // not skipped.
    ASSERT_EQ(std::system("command -v keepassxc-cli > /dev/null"), 0)
        << "keepassxc-cli is missing: scripts/install-deps.sh installs keepassxc";
    for (const auto& listed : vaults()) {
        SCOPED_TRACE(listed.folder);
        checkKeePassRoundTrip(listed.path, listed.password);
        checkBitwarden(listed.path, listed.password);
    }
}

TEST(ExportRoundTripOfWrittenVaults, TheDemoAndMigrationVaultsArriveWhole) {
    ASSERT_EQ(std::system("command -v keepassxc-cli > /dev/null"), 0)
        << "keepassxc-cli is missing: scripts/install-deps.sh installs keepassxc";
    // The path is a macro that the build has to define. If the file cannot be opened, the parser
    // finds no input and throws.
    std::ifstream demo(DEMO_VAULT_DESCRIPTION);
    const std::vector<json> descriptions = {json::parse(demo), clitest::migrationDescription()};
    for (const json& description : descriptions) {
        // The written vault stays in scope for both checks, which run the program on its path.
        const testsupport::TestVault vault(description);
        // The first 80 characters of the description are enough to tell the two vaults apart in a
        // failure message without printing all of it.
        SCOPED_TRACE(description.dump().substr(0, 80));
        // The password comes from the description the vault was written from, so the two cannot
        // drift apart.
        checkKeePassRoundTrip(vault.path(), description.at("password").get<std::string>());
        checkBitwarden(vault.path(), description.at("password").get<std::string>());
    }
}

} // namespace
