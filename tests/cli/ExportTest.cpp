/*
 * Runs the command line program's export on vaults built for these tests, then checks the output
 * file, the two output streams and the exit code. exportTo makes the run, slurp takes the file
 * back byte for byte, and an XML or CSV reader or the JSON parser turns those bytes into items to
 * compare value by value. The three format tests start from the same default vault, so one item
 * can be followed from format to format. The later tests cover refused outputs, an item that
 * cannot be read and repeated labels.
 */
#include "tests/cli/CliRun.h"
#include "tests/cli/CliVault.h"
#include "tests/cli/ExportReading.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

// The export formats field by field, and the export file's refusals.
namespace {

using clitest::CliVault;
using clitest::run;

// The newline belongs to the input: it ends the line on which the password is given.
const std::string typed = std::string(clitest::password) + "\n";

// Leaves out --force unless asked, so a plain call also exercises the refusal to overwrite. The
// password is supplied even for runs that must be refused before they ask for it.
clitest::Result exportTo(const CliVault& fixture, const std::string& format,
                         const std::filesystem::path& file, bool force = false) {
    std::vector<std::string> arguments = {"--vault", fixture.vaultPath(), "export",     "--format",
                                          format,    "--output",          file.string()};
    if (force) {
        arguments.push_back("--force");
    }
    return run(arguments, typed, fixture.home(), fixture.home());
}

// Binary mode keeps "\r\n" as written, which the CSV header and the multi-line notes are compared
// against. A file that cannot be opened gives an empty string, so a missing export shows up in the
// checks that follow.
std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CliExport, KeePassXmlHasAGroupPerFolderAndEveryFieldOfEveryItem) {
    CliVault fixture;
    const auto file = fixture.home() / "out.xml";
    const auto result = exportTo(fixture, "keepass-xml", file);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Only the owner may read or write the file, since it holds the passwords in clear text.
    EXPECT_EQ(clitest::modeOf(file), 0600U);
    // The warning goes to standard error and standard output stays empty, so the two checks
    // together pin down the stream.
    EXPECT_NE(result.err.find("every password and secret of the vault in clear text"),
              std::string::npos);
    EXPECT_TRUE(result.out.empty());

    const auto entries = clitest::readKeePassXml(slurp(file));
    // The later format tests expect the same eight items.
    ASSERT_EQ(entries.size(), 8U) << "no folder, no tombstone";
    const auto& login = clitest::entryTitled(entries, "Northwind Mail");
    EXPECT_EQ(login.groupPath, "Work");
    EXPECT_EQ(login.strings.at("Item type").value, "Login");
    EXPECT_EQ(login.strings.at("UserName").value, "sam@example.com");
    // One value with XML markup, a double quote and a comma, so it tests escaping here and quoting
    // in the CSV test.
    EXPECT_EQ(login.strings.at("Password").value, "p<&>\"ss,1");
    EXPECT_TRUE(login.strings.at("Password").protectInMemory);
    EXPECT_FALSE(login.strings.at("UserName").protectInMemory);
    EXPECT_EQ(login.strings.at("URL").value, "https://mail.example.com/login");
    // An entry has a single URL string, so the login's second address goes under a key of its own.
    EXPECT_EQ(login.strings.at("KP2A_URL").value, "https://m.example.com");
    EXPECT_EQ(login.strings.at("Notes").value, "line one\nline \"two\", with comma");
    EXPECT_EQ(login.strings.at("pin").value, "4242");
    EXPECT_TRUE(login.strings.at("pin").protectInMemory);
    EXPECT_EQ(login.strings.at("remember").value, "\u2713") << "a ticked box is kept";
    EXPECT_EQ(login.strings.count("go"), 0U) << "buttons are parts of the page";
    // Base64 of the item's sixteen identifier bytes, a0, fourteen zeros and 01: the first three
    // bytes give "oAAA" and the last gives "AQ==". The Bitwarden test expects the same bytes as
    // dashed hexadecimal.
    EXPECT_EQ(login.uuid, "oAAAAAAAAAAAAAAAAAAAAQ==");

    const auto& card = clitest::entryTitled(entries, "Travel card");
    EXPECT_EQ(card.groupPath, "") << "in no folder: the root group";
    EXPECT_EQ(card.strings.at("Item type").value, "Credit Card");
    EXPECT_EQ(card.strings.at("number").value, "5555 4444");
    EXPECT_EQ(card.strings.at("verification number").value, "321");
    EXPECT_TRUE(card.strings.at("verification number").protectInMemory);
    // Kept as one string here; the Bitwarden test expects month and year apart.
    EXPECT_EQ(card.strings.at("expiry date").value, "08/2026");
    EXPECT_EQ(card.strings.at("issuing bank").value, "Example Bank");

    const auto& note = clitest::entryTitled(entries, "Lock, \"bike\"");
    EXPECT_EQ(note.groupPath, "");
    // A conforming XML parser reads a literal "\r\n" as "\n", so the carriage return comes back
    // only if it was written as a character reference.
    EXPECT_EQ(note.strings.at("Notes").value, "4-1-7-9\r\nand\ttab");

    const auto& password = clitest::entryTitled(entries, "NAS admin");
    EXPECT_EQ(password.strings.at("Item type").value, "Password");
    EXPECT_EQ(password.strings.at("Password").value, "r4ck");
    // The parts of an address are joined by line feeds into one value, in the order street, city,
    // state, postal code, country.
    EXPECT_EQ(clitest::entryTitled(entries, "Me").strings.at("address").value,
              "1 Main St\nSpringfield\nOR\n97477\nus");
    // This format has its own name for the group of trashed items; the CSV and Bitwarden tests
    // expect "Trash" for the same item.
    EXPECT_EQ(clitest::entryTitled(entries, "Old login").groupPath, "Recycle Bin");
    const auto& dated = clitest::entryTitled(entries, "Mail backup");
    // 1300000000 seconds after the Unix epoch, in UTC; the modification time below is 1500000000.
    EXPECT_EQ(dated.creationTime, "2011-03-13T07:06:40Z");
    EXPECT_EQ(dated.lastModificationTime, "2017-07-14T02:40:00Z");
}

TEST(CliExport, CsvHasTheSixColumnsQuotedAsRfc4180AndValuesUnchanged) {
    CliVault fixture;
    const auto file = fixture.home() / "out.csv";
    const auto result = exportTo(fixture, "csv", file);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(clitest::modeOf(file), 0600U);
    const std::string text = slurp(file);
    // The header is quoted like the data and ends in "\r\n". As the text must start with it, no
    // byte order mark may come before it.
    EXPECT_TRUE(
        text.starts_with("\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\"\r\n"));
    const auto rows = clitest::readCsv(text);
    ASSERT_EQ(rows.size(), 8U);
    // A comma, quote or line break that was not quoted properly would split a value and change the
    // width of its row.
    for (const auto& row : rows) {
        EXPECT_EQ(row.size(), 6U);
    }
    // Finds a row by its title, so the tests do not depend on the order of the items. For a
    // missing title it records a failure and returns six empty columns, which keeps the indexing
    // by callers in range.
    const auto row = [&rows](const std::string& title) {
        for (const auto& each : rows) {
            if (each[1] == title) {
                return each;
            }
        }
        ADD_FAILURE() << "no row " << title;
        return std::vector<std::string>(6);
    };
    // What has no column is added to the notes after a blank line, as "label: value": the second
    // address, the pin and the ticked box. A login gets no "item type" line, unlike the note and
    // the card below.
    EXPECT_EQ(row("Northwind Mail"),
              (std::vector<std::string>{"Work", "Northwind Mail", "sam@example.com", "p<&>\"ss,1",
                                        "https://mail.example.com/login",
                                        "line one\nline \"two\", with comma\n\n"
                                        "URL: https://m.example.com\npin: 4242\n"
                                        "remember: \u2713"}));
    // A value that a spreadsheet would take for a formula is kept as it is.
    EXPECT_EQ(row("Mail backup")[3], "=1+2");
    // The note's own "\r\n" and tab stay unchanged, while the lines added by the export are parted
    // by "\n" alone.
    EXPECT_EQ(row("Lock, \"bike\"")[5], "4-1-7-9\r\nand\ttab\n\nitem type: Secure Note");
    EXPECT_EQ(row("Lock, \"bike\"")[0], "") << "in no folder";
    // The card has no notes of its own, so the text starts at the first field with no blank line
    // before it.
    EXPECT_EQ(row("Travel card")[5],
              "cardholder name: Sam Rivera\ntype: Mastercard\nnumber: 5555 4444\n"
              "verification number: 321\nexpiry date: 08/2026\n"
              "issuing bank: Example Bank\nitem type: Credit Card");
    EXPECT_EQ(row("Old login")[0], "Trash");
}

TEST(CliExport, BitwardenJsonHasTypedItemsFoldersAndCustomFields) {
    CliVault fixture;
    const auto file = fixture.home() / "out.json";
    const auto result = exportTo(fixture, "bitwarden-json", file);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(clitest::modeOf(file), 0600U);
    const auto document = nlohmann::json::parse(slurp(file));
    EXPECT_EQ(document.at("encrypted"), false);
    const auto& items = document.at("items");
    ASSERT_EQ(items.size(), 8U);
    // Returns a copy of the item with this name. A missing name records a failure and gives an
    // empty object, on which the next at() throws and so ends the test.
    const auto item = [&items](const std::string& name) {
        for (const auto& each : items) {
            if (each.at("name") == name) {
                return each;
            }
        }
        ADD_FAILURE() << "no item " << name;
        return nlohmann::json::object();
    };
    // Maps folder identifiers to names, so the checks can compare names without knowing the
    // identifiers. Looking up an unknown identifier adds an empty name, which then fails the
    // comparison.
    std::map<std::string, std::string> folders;
    for (const auto& folder : document.at("folders")) {
        folders[folder.at("id")] = folder.at("name");
    }
    EXPECT_EQ(folders.size(), 2U);

    const auto login = item("Northwind Mail");
    // The type number decides which object holds the details: 1 goes with "login", 2 with
    // "secureNote", 3 with "card" and 4 with "identity".
    EXPECT_EQ(login.at("type"), 1);
    EXPECT_EQ(login.at("id"), "a0000000-0000-0000-0000-000000000001");
    EXPECT_EQ(folders[login.at("folderId")], "Work");
    EXPECT_EQ(login.at("login").at("username"), "sam@example.com");
    EXPECT_EQ(login.at("login").at("password"), "p<&>\"ss,1");
    // Unlike the other two formats, this one takes both addresses in one list, so neither is moved
    // to a field or to the notes.
    EXPECT_EQ(login.at("login").at("uris"),
              (nlohmann::json{{{"match", nullptr}, {"uri", "https://mail.example.com/login"}},
                              {{"match", nullptr}, {"uri", "https://m.example.com"}}}));
    EXPECT_EQ(login.at("notes"), "line one\nline \"two\", with comma");
    // Type 1 is a hidden field and type 0 a plain one. The pin is hidden here just as it is
    // protected in the KeePass XML.
    EXPECT_EQ(
        login.at("fields"),
        (nlohmann::json{
            {{"name", "pin"}, {"value", "4242"}, {"type", 1}, {"linkedId", nullptr}},
            {{"name", "remember"}, {"value", "\u2713"}, {"type", 0}, {"linkedId", nullptr}}}));

    const auto note = item("Lock, \"bike\"");
    EXPECT_EQ(note.at("type"), 2);
    EXPECT_EQ(note.at("secureNote"), (nlohmann::json{{"type", 0}}));
    // An item in no folder has the key with a null value; at() would throw if the key were left
    // out.
    EXPECT_EQ(note.at("folderId"), nullptr);

    const auto card = item("Travel card");
    EXPECT_EQ(card.at("type"), 3);
    // The expiry "08/2026" is split at the slash and the month loses its leading zero, giving "8"
    // and "2026".
    EXPECT_EQ(card.at("card"), (nlohmann::json{{"cardholderName", "Sam Rivera"},
                                               {"brand", "Mastercard"},
                                               {"number", "5555 4444"},
                                               {"expMonth", "8"},
                                               {"expYear", "2026"},
                                               {"code", "321"}}));
    // The bank has no place in the card object, so it becomes a custom field. The exact comparison
    // also proves that values already in the card are not repeated here.
    EXPECT_EQ(card.at("fields"), (nlohmann::json{{{"name", "issuing bank"},
                                                  {"value", "Example Bank"},
                                                  {"type", 0},
                                                  {"linkedId", nullptr}}}));

    const auto identity = item("Me");
    EXPECT_EQ(identity.at("type"), 4);
    // The address that KeePass XML carries as one string of five lines is spread over separate
    // keys here.
    const auto& person = identity.at("identity");
    EXPECT_EQ(person.at("firstName"), "Sam");
    EXPECT_EQ(person.at("lastName"), "Rivera");
    EXPECT_EQ(person.at("address1"), "1 Main St");
    EXPECT_EQ(person.at("city"), "Springfield");
    EXPECT_EQ(person.at("state"), "OR");
    EXPECT_EQ(person.at("postalCode"), "97477");
    EXPECT_EQ(person.at("country"), "us");
    EXPECT_EQ(person.at("email"), "sam@example.org");
    EXPECT_EQ(identity.at("fields"),
              (nlohmann::json{
                  {{"name", "nickname"}, {"value", "Sammy"}, {"type", 0}, {"linkedId", nullptr}}}));

    const auto password = item("NAS admin");
    // A lone password has no type of its own in this format and becomes a login.
    EXPECT_EQ(password.at("type"), 1);
    EXPECT_EQ(password.at("login").at("password"), "r4ck");
    EXPECT_EQ(password.at("notes"), "in the rack");
    EXPECT_EQ(folders[item("Old login").at("folderId")], "Trash");
    const auto dated = item("Mail backup");
    EXPECT_EQ(dated.at("creationDate"), "2011-03-13T07:06:40.000Z");
    EXPECT_EQ(dated.at("revisionDate"), "2017-07-14T02:40:00.000Z");
    // Earlier passwords keep their order, and one without a known time has a null date. An item
    // with no history has null in place of the list, as the last check shows.
    EXPECT_EQ(dated.at("passwordHistory"),
              (nlohmann::json{{{"lastUsedDate", "2014-05-13T16:53:20.000Z"}, {"password", "older"}},
                              {{"lastUsedDate", nullptr}, {"password", "x"}}}));
    EXPECT_EQ(login.at("passwordHistory"), nullptr);
}

TEST(CliExport, AnExistingFileIsRefusedUnlessForcedThenReplacedWhole) {
    CliVault fixture;
    const auto file = fixture.home() / "out.csv";
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // program runs.
    std::ofstream(file) << "keep me";
    // Sets a mode wider than 0600, so the check after the forced run shows that the old file's
    // mode is not carried over.
    std::filesystem::permissions(file, std::filesystem::perms(0644));
    const auto refused = exportTo(fixture, "csv", file);
    EXPECT_EQ(refused.exitCode, 8);
    EXPECT_NE(refused.err.find("--force"), std::string::npos);
    EXPECT_EQ(refused.err.find("Master password"), std::string::npos) << "refused before asking";
    EXPECT_EQ(slurp(file), "keep me");

    const auto forced = exportTo(fixture, "csv", file, true);
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_TRUE(slurp(file).starts_with("\"Group\""));
    EXPECT_EQ(clitest::modeOf(file), 0600U);
    // Looks in the output's own folder for files with the temporary prefix that the export might
    // have left behind.
    std::size_t others = 0;
    for (const auto& entry : std::filesystem::directory_iterator(fixture.home())) {
        others += entry.path().filename().string().starts_with(".vorrel-cli") ? 1 : 0;
    }
    EXPECT_EQ(others, 0U) << "no temporary file left";
}

TEST(CliExport, InsideTheVaultAtASymbolicLinkOrOverAFolderIsRefused) {
    CliVault fixture;
    const std::filesystem::path vault = fixture.vaultPath();
    const auto link = fixture.home() / "vault-link";
    // A second way into the vault: a path through this link does not begin with the vault's path,
    // so comparing path text alone would miss it.
    std::filesystem::create_directory_symlink(vault, link);
    const auto target = fixture.home() / "target.txt";
    std::ofstream(target) << "untouched";
    const auto linkedFile = fixture.home() / "linked.csv";
    std::filesystem::create_symlink(target, linkedFile);
    std::filesystem::create_directory(fixture.home() / "folder.csv");

    struct Case {
        std::filesystem::path output;
        bool force;
    };
    // Some cases pass force because it only permits replacing an ordinary file; it must not open
    // the vault, a link or a folder to the export.
    const std::vector<Case> cases = {
        {vault / "export.csv", false},
        {vault / "data" / "default" / "export.csv", true},
        {link / "export.csv", false},
        {vault, true},
        {linkedFile, false},
        {linkedFile, true},
        {fixture.home() / "folder.csv", true},
    };
    for (const Case& each : cases) {
        const auto result = exportTo(fixture, "csv", each.output, each.force);
        EXPECT_EQ(result.exitCode, 8) << each.output << " " << result.err;
    }
    EXPECT_FALSE(std::filesystem::exists(vault / "export.csv"));
    EXPECT_FALSE(std::filesystem::exists(vault / "data" / "default" / "export.csv"));
    // The link was neither replaced by a file nor followed to its target.
    EXPECT_TRUE(std::filesystem::is_symlink(linkedFile));
    EXPECT_EQ(slurp(target), "untouched");
}

TEST(CliExport, AnUnreadableItemIsNamedAndLeftOutAndTheExitSaysSo) {
    auto description = clitest::sampleDescription();
    // Only the encrypted payload is spoilt. The title can still be read, which is how the message
    // is able to name the item.
    description["items"][3]["encryptedRaw"] = "AAAA";
    CliVault fixture(description);
    const auto file = fixture.home() / "out.csv";
    const auto result = exportTo(fixture, "csv", file);
    // The run counts as failed even though the file is written with the seven items that could be
    // read.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("\"\u00d8rsted Energi\" (A0000000000000000000000000000003)"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(clitest::readCsv(slurp(file)).size(), 7U);
    EXPECT_NE(result.err.find("wrote 7 items to"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("1 item could not be read and is missing from"), std::string::npos)
        << result.err;
}

TEST(CliExport, RepeatedLabelsAreCountedOnAndStayUniqueByTheThousand) {
    // Labels as a note's sections give them: repeats, one that looks like a counted one, a
    // standard key, none at all; then thousands of one label.
    nlohmann::json fields = nlohmann::json::array();
    // The value is the field's position in its series, so the expected pairs show which field
    // received which key.
    const auto add = [&fields](const std::string& label, int value) {
        fields.push_back({{"k", "string"}, {"t", label}, {"v", std::to_string(value)}});
    };
    // The third label already reads "pin (3)" and keeps that key, so the fourth field, again
    // "pin", skips to "pin (4)" and the fifth to "pin (5)". "Password" meets the standard key and
    // becomes "Password (2)". The two empty labels turn into "field" and "field (2)".
    const std::vector<std::string> firstLabels = {"pin", "pin",      "pin (3)", "pin",
                                                  "pin", "Password", "",        ""};
    for (std::size_t index = 0; index < firstLabels.size(); ++index) {
        add(firstLabels[index], static_cast<int>(index));
    }
    // If the search for a free number began again at 2 for each repeat, this many would take about
    // 12.5 million tries.
    constexpr int repeats = 5000;
    for (int index = 0; index < repeats; ++index) {
        add("code", index);
    }
    CliVault fixture({{"password", clitest::password},
                      {"iterations", 10},
                      {"seed", 7},
                      {"items",
                       {{{"type", "securenotes.SecureNote"},
                         {"title", "Many labels"},
                         {"payload", {{"sections", {{{"name", "s"}, {"fields", fields}}}}}}}}}});
    const auto file = fixture.home() / "labels.xml";
    const auto result = exportTo(fixture, "keepass-xml", file);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto entries = clitest::readKeePassXml(slurp(file));
    const auto& strings = clitest::entryTitled(entries, "Many labels").strings;
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"pin", "0"},     {"pin (2)", "1"},      {"pin (3)", "2"},       {"pin (4)", "3"},
        {"pin (5)", "4"}, {"Password (2)", "5"}, {"field", "6"},         {"field (2)", "7"},
        {"code", "0"},    {"code (2)", "1"},     {"code (5000)", "4999"}};
    // The count is asserted first because at() throws on a missing key.
    for (const auto& [key, value] : expected) {
        ASSERT_EQ(strings.count(key), 1U) << key;
        EXPECT_EQ(strings.at(key).value, value) << key;
    }
    // The five standard keys, the item type and every field under a key of its own.
    EXPECT_EQ(strings.size(), 5U + 1U + firstLabels.size() + repeats);
}

} // namespace
