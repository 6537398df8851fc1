/*
 * Takes the command-line program's keepass-xml export to the real keepassxc-cli and checks what
 * that program understood, rather than the text of the export. The first test reads KeePassXC's
 * own XML of the imported database through the parsing helpers; the other two ask the database
 * itself through show, ls and attachment-export. The steps build on each other: tool present,
 * vault made, export, import, reading back. The vault's home directory, or a temporary one in the
 * last test, holds the files of each step.
 */
#include "tests/cli/CliRun.h"
#include "tests/cli/CliVault.h"
#include "tests/cli/ExportReading.h"
#include "tests/cli/ShellRun.h"
#include "tools/make-vault/OpVaultWriter.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sstream>
#include <sys/wait.h>

// The keepass-xml export as KeePassXC reads it: keepassxc-cli imports it into a new database and
// shows the entries back.
namespace {

// The vault's keepass-xml export written to `xml`.
void exportTo(const clitest::CliVault& fixture, const std::filesystem::path& xml) {
    const auto exported =
        clitest::run({"--vault", fixture.vaultPath(), "export", "--format", "keepass-xml",
                      "--output", xml.string()},
                     std::string(clitest::password) + "\n", fixture.home(), fixture.home());
    // An ASSERT here would leave only this function, not the test that called it, so the result is
    // merely recorded. The caller's own check that the XML is not empty is what ends the test.
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
}

TEST(KeePassXcImport, FoldersTrashTagsAndHistoryArriveAsKeePassXcKeepsThem) {
    // The shell's status is 0 only when the command is found. Without the tool the test fails
    // instead of being skipped, so a machine that lacks it cannot pass unnoticed.
    ASSERT_EQ(std::system("command -v keepassxc-cli > /dev/null"), 0)
        << "keepassxc-cli is missing: scripts/install-deps.sh installs keepassxc";
    const clitest::CliVault fixture(clitest::migrationDescription());
    exportTo(fixture, fixture.home() / "export.xml");
    // KeePassXC's own XML of the database it made: what it understood of the file.
    const std::string xml =
        clitest::throughKeePassXc(fixture.home() / "export.xml", fixture.home() / "imported.kdbx");
    ASSERT_FALSE(xml.empty());

    const auto groups = clitest::readKeePassGroups(xml);
    // Turned round from identifier and path to path and identifier, for lookups by path. Should
    // two groups share a path, the later one replaces the earlier, so a count of 1 below shows
    // that the group exists, not that it is the only one.
    std::map<std::string, std::string> uuidOf;
    for (const auto& [uuid, path] : groups.uuidAndPath) {
        uuidOf[path] = uuid;
    }
    for (const char* path :
         {"Work", "Personal", "Personal/Health", "Personal/Social", "Recycle Bin"}) {
        EXPECT_EQ(uuidOf.count(path), 1U) << path << "\n" << xml;
    }
    // For a missing path operator[] gives an empty string; that the group exists is the business
    // of the loop above.
    EXPECT_EQ(groups.recycleBinUuid, uuidOf["Recycle Bin"]) << "KeePassXC knows its recycle bin";

    const auto entries = clitest::readKeePassXml(xml);
    const auto& clinic = clitest::entryTitled(entries, "Clinic");
    EXPECT_EQ(clinic.groupPath, "Personal/Health");
    // Each tag is searched for within the joined text, so neither their order nor the separator
    // matters here.
    for (const char* tag : {"Sample", "Medical", "Favourite"}) {
        EXPECT_NE(clinic.tags.find(tag), std::string::npos) << clinic.tags;
    }
    // Has to be an ASSERT, since the next lines index both elements. Three passwords make two
    // history entries, oldest first, and the current one stands in the entry itself.
    ASSERT_EQ(clinic.history.size(), 2U);
    EXPECT_EQ(clinic.history[0].strings.at("Password").value, "first");
    EXPECT_EQ(clinic.history[1].strings.at("Password").value, "second");
    EXPECT_EQ(clinic.strings.at("Password").value, "third");
    const auto& old = clitest::entryTitled(entries, "Old login");
    // An entry lies in one group only, and for a trashed item that is the recycle bin. The folder
    // it came from is therefore expected in a string field of its own.
    EXPECT_EQ(old.groupPath, "Recycle Bin");
    EXPECT_EQ(old.strings.at("Folder").value, "Personal/Health");
    EXPECT_EQ(clitest::entryTitled(entries, "Travel card").strings.at("Item type").value,
              "Credit Card");
}

TEST(KeePassXcImport, TheXmlExportImportsAndEveryEntryReadsBack) {
    ASSERT_EQ(std::system("command -v keepassxc-cli > /dev/null"), 0)
        << "keepassxc-cli is missing: scripts/install-deps.sh installs keepassxc";
    clitest::CliVault fixture;
    const auto xml = fixture.home() / "export.xml";
    const auto exported =
        clitest::run({"--vault", fixture.vaultPath(), "export", "--format", "keepass-xml",
                      "--output", xml.string()},
                     std::string(clitest::password) + "\n", fixture.home(), fixture.home());
    ASSERT_EQ(exported.exitCode, 0) << exported.err;

    const auto database = fixture.home() / "imported.kdbx";
    // The new database's password is asked for twice, hence two input lines; -t 100 sets the
    // decryption time in milliseconds. The single quotes keep the shell from splitting the paths.
    const auto imported = clitest::shell(fixture.home(),
                                         "keepassxc-cli import -p -t 100 '" + xml.string() + "' '" +
                                             database.string() + "'",
                                         "db-pass\ndb-pass\n");
    ASSERT_EQ(imported.exitCode, 0) << imported.text;

    // Opening the database takes the password once. -s shows protected values in clear and --all
    // adds the custom attributes, which the checks on pin and KP2A_URL need. The entry's path goes
    // between single quotes, so a title may hold double quotes but not a single one.
    const auto show = [&](const std::string& entry) {
        return clitest::shell(
            fixture.home(),
            "keepassxc-cli show -s --all '" + database.string() + "' '" + entry + "'", "db-pass\n");
    };
    const auto login = show("Work/Northwind Mail");
    ASSERT_EQ(login.exitCode, 0) << login.text;
    // The password has characters that XML must escape, the notes a line break and quotes. Most of
    // the expected texts end in a newline, so a value with something appended would not match.
    for (const char* line :
         {"Title: Northwind Mail\n", "UserName: sam@example.com\n", "Password: p<&>\"ss,1\n",
          "URL: https://mail.example.com/login\n", "Notes: line one\nline \"two\", with comma\n",
          "pin: 4242\n", "KP2A_URL: https://m.example.com\n"}) {
        EXPECT_NE(login.text.find(line), std::string::npos) << line << "\n" << login.text;
    }
    const auto card = show("Travel card");
    EXPECT_NE(card.text.find("verification number: 321\n"), std::string::npos) << card.text;
    EXPECT_NE(card.text.find("number: 5555 4444\n"), std::string::npos) << card.text;
    // Letters outside ASCII in both places: the title has to survive for the entry to be found at
    // all, the password to be printed right.
    const auto energy = show("\u00d8rsted Energi");
    EXPECT_NE(energy.text.find("Password: Vindm\u00f8lle\n"), std::string::npos) << energy.text;
    const auto note = show("Lock, \"bike\"");
    EXPECT_NE(note.text.find("Notes: 4-1-7-9"), std::string::npos) << note.text;
    // The group is part of the path, so this succeeds only if the entry lies in the recycle bin.
    EXPECT_EQ(show("Recycle Bin/Old login").exitCode, 0);

    // -R descends into the groups and -f prints full paths, one to a line, with a slash after a
    // group's name.
    const auto listing = clitest::shell(
        fixture.home(), "keepassxc-cli ls -R -f '" + database.string() + "'", "db-pass\n");
    ASSERT_EQ(listing.exitCode, 0) << listing.text;
    EXPECT_EQ(listing.text.find("Deleted"), std::string::npos) << "no tombstone";
    // The folder is a group, not an entry of its own.
    EXPECT_NE(listing.text.find("Work/\nWork/Northwind Mail\n"), std::string::npos) << listing.text;
    // Without the slash, a line of just "Work" would be an entry titled like the folder.
    EXPECT_EQ(listing.text.find("\nWork\n"), std::string::npos) << "no folder item";
}

TEST(KeePassXcImport, AnOpVaultsAttachmentsArriveAsTheEntrysAttachments) {
    ASSERT_EQ(std::system("command -v keepassxc-cli > /dev/null"), 0)
        << "keepassxc-cli is missing: scripts/install-deps.sh installs keepassxc";
    const testsupport::TempDir home;
    const auto vault = home.path() / "Files.opvault";
    // Bytes a text would not keep: NUL, CR LF and a lone CR in one, every ASCII code in the other.
    std::string everyByte;
    // Codes 1 to 127; the NUL is left to the other attachment.
    for (int value = 1; value < 128; ++value) {
        everyByte += static_cast<char>(value);
    }
    // The length is given because the constructor from a plain literal would stop at the NUL and
    // keep only "a". The eight bytes are a, NUL, b, CR, LF, c, CR, d.
    const std::string lineEnds("a\0b\r\nc\rd", 8);
    makevault::writeOpVault(vault,
                            {{"password", clitest::password},
                             {"iterations", 10},
                             {"seed", 23},
                             {"items",
                              {{{"identifier", "A0000000000000000000000000000001"},
                                {"title", "Files"},
                                {"payload", {{"notesPlain", "n"}}},
                                {"attachments",
                                 {{{"name", "line ends.bin"}, {"contents", lineEnds}},
                                  {{"name", "every byte.bin"}, {"contents", everyByte}}}}}}}});
    const auto xml = home.path() / "export.xml";
    const auto exported = clitest::run(
        {"--vault", vault.string(), "export", "--format", "keepass-xml", "--output", xml.string()},
        std::string(clitest::password) + "\n", home.path(), home.path());
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const auto database = home.path() / "imported.kdbx";
    const auto imported = clitest::shell(home.path(),
                                         "keepassxc-cli import -p -t 100 '" + xml.string() + "' '" +
                                             database.string() + "'",
                                         "db-pass\ndb-pass\n");
    ASSERT_EQ(imported.exitCode, 0) << imported.text;
    // The names are made std::string because "out-" + name would not compile with two plain
    // literals.
    for (const auto& [name, contents] : {std::pair{std::string("line ends.bin"), lineEnds},
                                         std::pair{std::string("every byte.bin"), everyByte}}) {
        const auto file = home.path() / ("out-" + name);
        const auto saved = clitest::shell(home.path(),
                                          "keepassxc-cli attachment-export '" + database.string() +
                                              "' 'Files' '" + name + "' '" + file.string() + "'",
                                          "db-pass\n");
        ASSERT_EQ(saved.exitCode, 0) << saved.text;
        // Read as raw bytes through the stream buffer, as formatted extraction would skip the very
        // line ends that are under test.
        std::ifstream in(file, std::ios::binary);
        std::ostringstream read;
        read << in.rdbuf();
        EXPECT_EQ(read.str(), contents) << name;
    }
}

} // namespace
