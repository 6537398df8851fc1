/*
 * Exports a written vault through the command line and checks what surrounds the fields in the
 * three formats. The first three tests build the migration vault, get the exported text from one
 * helper and read it back with the format's own reader. The formats differ in how they say the
 * same thing: KeePass has groups, a recycle bin and history entries, CSV puts what has no column
 * into the notes, and Bitwarden uses folders and custom fields. The last test exports a default
 * vault to standard output instead.
 */
#include "tests/cli/CliRun.h"
#include "tests/cli/CliVault.h"
#include "tests/cli/ExportReading.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

// What a move to another manager carries besides the fields: folders, trash, earlier passwords,
// favourites and tags, in each format; and an export to standard output.
namespace {

using clitest::CliVault;

// The program reads the password from its standard input, where the line feed ends it.
const std::string typed = std::string(clitest::password) + "\n";

// The format's name is part of the file name, so exports of different formats from one fixture do
// not overwrite each other.
std::string exported(const CliVault& fixture, const std::string& format) {
    const auto file = fixture.home() / ("out." + format);
    const auto result = clitest::run(
        {"--vault", fixture.vaultPath(), "export", "--format", format, "--output", file.string()},
        typed, fixture.home(), fixture.home());
    // An ASSERT can stand only in a function returning void, so a failed export is recorded here
    // and the caller goes on with whatever text there is.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Binary mode keeps the bytes as written, above all the CR LF that readCsv expects between
    // records.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CliExportMigration, KeePassGroupsAreTheFoldersAndTheTrashIsTheRecycleBin) {
    const CliVault fixture(clitest::migrationDescription());
    const std::string xml = exported(fixture, "keepass-xml");
    const auto groups = clitest::readKeePassGroups(xml);
    std::vector<std::string> paths;
    std::string recycleBin;
    for (const auto& [uuid, path] : groups.uuidAndPath) {
        paths.push_back(path);
        if (path == "Recycle Bin") {
            recycleBin = uuid;
        }
    }
    // A vector is compared, so the order of the groups counts as well as their names.
    EXPECT_EQ(paths, (std::vector<std::string>{"Work", "Personal", "Personal/Health",
                                               "Personal/Social", "Recycle Bin"}))
        << "every folder in the vault's order, one holding only a folder among them";
    EXPECT_FALSE(recycleBin.empty());
    // The name alone does not make a group the recycle bin: the metadata has to point to its UUID.
    EXPECT_EQ(groups.recycleBinUuid, recycleBin);
    EXPECT_NE(xml.find("<RecycleBinEnabled>True</RecycleBinEnabled>"), std::string::npos);

    const auto entries = clitest::readKeePassXml(xml);
    const auto& clinic = clitest::entryTitled(entries, "Clinic");
    EXPECT_EQ(clinic.groupPath, "Personal/Health");
    // KeePass has no mark for a favourite here, so it becomes one more tag after the item's own
    // two.
    EXPECT_EQ(clinic.tags, "Sample;Medical;Favourite");
    EXPECT_EQ(clinic.strings.at("Password").value, "third");
    ASSERT_EQ(clinic.history.size(), 2U);
    // Oldest first, each a whole entry with its own password and time.
    const std::vector<std::pair<std::string, std::string>> history = {
        {"first", "2014-05-13T16:53:20Z"}, {"second", "2015-12-13T09:46:40Z"}};
    // The two earlier passwords stand in the history and the third is the current one. The
    // expected times are 1400000000 and 1450000000 seconds after the Unix epoch.
    for (std::size_t index = 0; index < history.size(); ++index) {
        const auto& old = clinic.history[index];
        // A history entry repeats the UUID of the entry it belongs to.
        EXPECT_EQ(old.uuid, clinic.uuid);
        EXPECT_EQ(old.strings.at("Password").value, history[index].first);
        EXPECT_TRUE(old.strings.at("Password").protectInMemory);
        EXPECT_EQ(old.strings.at("UserName").value, "patient");
        EXPECT_EQ(old.lastModificationTime, history[index].second);
    }
    const auto& old = clitest::entryTitled(entries, "Old login");
    EXPECT_EQ(old.groupPath, "Recycle Bin");
    EXPECT_EQ(old.strings.at("Folder").value, "Personal/Health") << "where a restore puts it";
    // The extra Folder string is for trashed items, whose group no longer tells the folder. An
    // item still in its folder must not have it.
    EXPECT_EQ(clitest::entryTitled(entries, "Northwind Mail").strings.count("Folder"), 0U);
    EXPECT_TRUE(clitest::entryTitled(entries, "Northwind Mail").history.empty());
    EXPECT_EQ(clitest::entryTitled(entries, "Northwind Mail").tags, "");
}

TEST(CliExportMigration, CsvGroupIsTheFolderPathAndNotesSayWhatTheColumnsCannot) {
    const CliVault fixture(clitest::migrationDescription());
    const auto rows = clitest::readCsv(exported(fixture, "csv"));
    std::map<std::string, std::vector<std::string>> byTitle;
    for (const auto& row : rows) {
        // Column 0 is the group, 1 the title, 3 the password and 5 the notes. A later row with the
        // same title would replace the earlier one, so the titles looked up below have to be
        // unique in the vault.
        byTitle[row.at(1)] = row;
    }
    EXPECT_EQ(byTitle.at("Clinic").at(0), "Personal/Health");
    EXPECT_EQ(byTitle.at("Clinic").at(3), "third") << "the current password only";
    // The favourite has a line of its own here and is not listed among the tags, unlike in the
    // KeePass export.
    EXPECT_EQ(byTitle.at("Clinic").at(5), "tags: Sample, Medical\nfavourite: yes");
    EXPECT_EQ(byTitle.at("Old login").at(0), "Trash");
    EXPECT_EQ(byTitle.at("Old login").at(5), "folder: Personal/Health");
    EXPECT_EQ(byTitle.at("Northwind Mail").at(0), "Work");
}

TEST(CliExportMigration, BitwardenFoldersAreNamedByPathAndFavouritesMarked) {
    const CliVault fixture(clitest::migrationDescription());
    const auto document = nlohmann::json::parse(exported(fixture, "bitwarden-json"));
    std::map<std::string, std::string> folders;
    for (const auto& folder : document.at("folders")) {
        // Items refer to folders by id, so the names are kept under the ids to resolve folderId
        // below.
        folders[folder.at("id")] = folder.at("name");
    }
    std::set<std::string> names;
    for (const auto& [id, name] : folders) {
        names.insert(name);
    }
    // A set is compared, so the order of the folders does not count in this format.
    EXPECT_EQ(names, (std::set<std::string>{"Work", "Personal", "Personal/Health",
                                            "Personal/Social", "Trash"}));
    std::map<std::string, nlohmann::json> items;
    for (const auto& item : document.at("items")) {
        items[item.at("name")] = item;
    }
    const auto& clinic = items.at("Clinic");
    EXPECT_EQ(folders.at(clinic.at("folderId")), "Personal/Health");
    EXPECT_EQ(clinic.at("favorite"), true);
    EXPECT_EQ(items.at("Northwind Mail").at("favorite"), false);
    // The favourite has its own member, which leaves only the tags for a custom field. The outer
    // braces make an array of one object, so an additional field would fail the comparison.
    EXPECT_EQ(
        clinic.at("fields"),
        (nlohmann::json{
            {{"name", "tags"}, {"value", "Sample, Medical"}, {"type", 0}, {"linkedId", nullptr}}}));
    EXPECT_EQ(clinic.at("passwordHistory").size(), 2U);

    const auto& old = items.at("Old login");
    EXPECT_EQ(folders.at(old.at("folderId")), "Trash");
    // The item's folder is now Trash, so the folder it came from is kept as a custom field.
    EXPECT_EQ(old.at("fields"), (nlohmann::json{{{"name", "folder"},
                                                 {"value", "Personal/Health"},
                                                 {"type", 0},
                                                 {"linkedId", nullptr}}}));

    const auto& person = items.at("Me").at("identity");
    EXPECT_EQ(person.at("address1"), "1 Main St");
    EXPECT_EQ(person.at("address2"), "Apt 4");
    // The address has only two lines; the unused third is null and not an empty string.
    EXPECT_EQ(person.at("address3"), nullptr);
    EXPECT_EQ(person.at("city"), "Springfield");
}

TEST(CliExportMigration, OutputDashIsStandardOutputAndNoFileIsWritten) {
    const CliVault fixture;
    const auto result = clitest::run(
        {"--vault", fixture.vaultPath(), "export", "--format", "bitwarden-json", "--output", "-"},
        typed, fixture.home(), fixture.home());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Parsing the whole of the output also shows that nothing but the document went there: the
    // message with the count goes to standard error.
    EXPECT_EQ(nlohmann::json::parse(result.out).at("items").size(), 8U);
    EXPECT_NE(result.err.find("wrote 8 items to standard output. WARNING"), std::string::npos)
        << result.err;
    // The dash must not be taken for the name of a file.
    EXPECT_FALSE(std::filesystem::exists(fixture.home() / "-"));
}

} // namespace
