// vorrel-cli on an OPVault written by make-vault: the sample vault of the other tests written in
// both formats reads the same through every command and export, and an OPVault's attachments are
// listed, saved one at a time and carried into the keepass-xml export.

#include "tests/cli/CliRun.h"
#include "tests/cli/CliVault.h"
#include "tests/support/TempDir.h"
#include "tools/make-vault/OpVaultWriter.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <sys/stat.h>

namespace {

using json = nlohmann::json;
using clitest::run;

const std::string typed = std::string(clitest::password) + "\n";
const std::string kMail = "A0000000000000000000000000000001";

// The sample in the OPVault's words: the agile keychain's item-file members for times and the
// trash are the band entry's members and switch there.
json asOpVault(json description) {
    // The description came in by value, so the caller's copy keeps its agile form. Items without
    // "members" need no change.
    for (json& item : description["items"]) {
        if (!item.contains("members")) {
            continue;
        }
        // A copy, not a reference, because the erase on the next line destroys the original.
        json members = item["members"];
        item.erase("members");
        if (members.value("trashed", false)) {
            item["trashed"] = true;
        }
        // Only the two times are carried over, under their new names; other members are dropped.
        // For example, {"createdAt": 100, "trashed": true} becomes "trashed": true on the item and
        // {"created": 100} as its members.
        json band = json::object();
        for (const auto& [agile, opvault] :
             {std::pair{"createdAt", "created"}, std::pair{"updatedAt", "updated"}}) {
            if (members.contains(agile)) {
                band[opvault] = members[agile];
            }
        }
        // An item that had only the trash switch, or nothing this function knows, ends up with no
        // "members" at all rather than an empty object.
        if (!band.empty()) {
            item["members"] = band;
        }
    }
    return description;
}

// A file that cannot be opened reads as an empty string, without an error. A check that some text
// is absent therefore needs the run's exit code beside it.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

// An OPVault folder in a fresh directory, with a home folder for the program's runs.
class OpVaultFixture {
public:
    explicit OpVaultFixture(const json& description)
        : m_folder(m_directory.path() / "Sample.opvault") {
        makevault::writeOpVault(m_folder, description);
    }
    std::string path() const { return m_folder.string(); }
    const std::filesystem::path& home() const { return m_home.path(); }

    // Takes the arguments by value, since the vault option is inserted at their front. The
    // qualified call is needed because this member's name hides the run brought in by the using
    // declaration.
    clitest::Result run(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {"--vault", path()});
        return clitest::run(arguments, typed, home(), home());
    }

private:
    // Declared before m_folder because members are initialised in this order, and m_folder's path
    // is built from this directory's.
    testsupport::TempDir m_directory;
    std::filesystem::path m_folder;
    testsupport::TempDir m_home;
};

// An export without the times that each format's writer draws for itself.
std::string withoutTimes(std::string text) {
    // [\s\S] is used because a dot does not match line breaks here. The question mark stops the
    // match at the nearest closing tag; without it, everything from the first <Times> to the last
    // </Times> would go, entries included. The second pattern takes the dates of the JSON export,
    // with or without a comma after them. Text in which a pattern does not occur passes unchanged.
    for (const char* pattern : {R"re(<Times>[\s\S]*?</Times>\n)re",
                                R"re("(creationDate|revisionDate)": "[^"]*",?\n?)re"}) {
        text = std::regex_replace(text, std::regex(pattern), "");
    }
    return text;
}

TEST(OpVaultCli, TheSampleReadsTheSameInBothFormatsThroughEveryCommand) {
    const clitest::CliVault agile;
    const OpVaultFixture opvault(asOpVault(clitest::sampleDescription()));
    // Runs one command on both vaults and expects success and equal standard output; messages on
    // standard error are not compared. The agile run gets its --vault here, the other from the
    // fixture. As the outputs should be equal, one of them is enough to return for closer checks.
    const auto both = [&](const std::vector<std::string>& arguments) {
        std::vector<std::string> withAgile = arguments;
        withAgile.insert(withAgile.begin(), {"--vault", agile.vaultPath()});
        const auto fromAgile = run(withAgile, typed, agile.home(), agile.home());
        const auto fromOpVault = opvault.run(arguments);
        EXPECT_EQ(fromAgile.exitCode, 0) << fromAgile.err;
        EXPECT_EQ(fromOpVault.exitCode, 0) << fromOpVault.err;
        EXPECT_EQ(fromOpVault.out, fromAgile.out) << testing::PrintToString(arguments);
        return fromOpVault.out;
    };
    // Equal outputs could still be equally wrong, so a line is also compared with its literal
    // text: type, title and location, separated by tabs.
    const std::string listed = both({"list"});
    EXPECT_NE(listed.find("webforms.WebForm\tNorthwind Mail\thttps://mail.example.com/login\n"),
              std::string::npos)
        << listed;
    EXPECT_EQ(listed.find("Deleted"), std::string::npos) << "tombstones are never listed";
    both({"list", "MAIL"});
    // Each title is shown twice, once with its secrets concealed and once revealed, so a
    // difference in a hidden value cannot go unseen.
    for (const char* title : {"Northwind Mail", "Mail backup", "Ørsted Energi", "Lock, \"bike\"",
                              "Travel card", "Me", "NAS admin", "Old login", "Work"}) {
        both({"show", title});
        both({"show", title, "--reveal"});
    }
    // With --field only the value and a newline are printed, so the whole output can be compared.
    EXPECT_EQ(both({"show", "Northwind Mail", "--field", "password"}), "p<&>\"ss,1\n");
    both({"show", "Travel card", "--json"});

    for (const char* format : {"keepass-xml", "csv", "bitwarden-json"}) {
        const auto agileFile = agile.home() / (std::string("export.") + format);
        const auto opvaultFile = opvault.home() / (std::string("export.") + format);
        // Exports do not go through the lambda above, because each vault writes to a file of its
        // own and the arguments differ.
        const auto fromAgile = run({"--vault", agile.vaultPath(), "export", "--format", format,
                                    "--output", agileFile.string()},
                                   typed, agile.home(), agile.home());
        const auto fromOpVault =
            opvault.run({"export", "--format", format, "--output", opvaultFile.string()});
        ASSERT_EQ(fromAgile.exitCode, 0) << fromAgile.err;
        ASSERT_EQ(fromOpVault.exitCode, 0) << fromOpVault.err;
        // The database is named after the vault folder, and its root group's identifier too.
        const auto unnamed = [](std::string text, const char* name) {
            text = std::regex_replace(text, std::regex(name), "VAULT");
            // $1 puts back all up to the opening <UUID> tag and drops the identifier, which runs
            // to the next "<". The line breaks and tabs in the pattern tie it to the root group;
            // the identifiers of other groups and of entries stay and have to agree.
            return std::regex_replace(text, std::regex("(<Root>\n\t\t<Group>\n\t\t\t<UUID>)[^<]*"),
                                      "$1");
        };
        const std::string opvaultText = unnamed(readFile(opvaultFile), "Sample");
        const std::string agileText = unnamed(readFile(agileFile), "1Password");
        EXPECT_EQ(withoutTimes(opvaultText), withoutTimes(agileText)) << format;

        EXPECT_EQ(fromOpVault.err.find("attachments"), std::string::npos)
            << "an export without attachments says nothing of them: " << fromOpVault.err;
    }
}

// The attachments of "Mail" cover the cases the tests below need: a plain one, two that share the
// name same.txt and so can be told apart only by identifier, and one with damaged contents. "Note"
// has none. The sizes are 10, 5, 6 and 1 bytes, all different, so a listing shows which is which.
json attachmentsDescription() {
    return {{"password", clitest::password},
            {"iterations", 10},
            {"seed", 17},
            {"items",
             {{{"identifier", kMail},
               {"title", "Mail"},
               {"location", "https://mail.example.com"},
               {"payload",
                {{"fields",
                  {{{"name", "u"}, {"value", "sam"}, {"designation", "username"}},
                   {{"name", "p"}, {"value", "pw"}, {"designation", "password"}}}}}},
               {"attachments",
                {{{"identifier", "C0000000000000000000000000000001"},
                  {"name", "codes.txt"},
                  {"contents", "1111\n2222\n"}},
                 {{"identifier", "C0000000000000000000000000000002"},
                  {"name", "same.txt"},
                  {"contents", "first"}},
                 {{"identifier", "C0000000000000000000000000000003"},
                  {"name", "same.txt"},
                  {"contents", "second"}},
                 {{"identifier", "C0000000000000000000000000000004"},
                  {"name", "gone.txt"},
                  {"contents", "x"},
                  {"damage", {"contents"}}}}}},
              {{"identifier", "B0000000000000000000000000000001"},
               {"type", "securenotes.SecureNote"},
               {"title", "Note"},
               {"payload", {{"notesPlain", "n"}}}}}}};
}

TEST(OpVaultCli, ShowListsTheAttachmentsByNameAndSize) {
    const OpVaultFixture fixture(attachmentsDescription());
    const auto shown = fixture.run({"show", "Mail"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    // Listed by name, not in the order of the description: gone.txt comes before the two called
    // same.txt. Its contents are damaged, yet name and size are still shown.
    EXPECT_NE(shown.out.find("\nattachments\ncodes.txt: 10 bytes\ngone.txt: 1 bytes\n"
                             "same.txt: 5 bytes\nsame.txt: 6 bytes\n"),
              std::string::npos)
        << shown.out;
    // An item without attachments gets no heading either.
    const auto note = fixture.run({"show", "Note"});
    EXPECT_EQ(note.out.find("attachments"), std::string::npos) << note.out;
}

TEST(OpVaultCli, AttachmentSavesOneIntoAFileOnlyItsOwnerReads) {
    const OpVaultFixture fixture(attachmentsDescription());
    const auto file = fixture.home() / "codes.txt";
    const auto saved = fixture.run({"attachment", "Mail", "codes.txt", "--output", file.string()});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    // The contents go to the file alone; nothing reaches standard output.
    EXPECT_TRUE(saved.out.empty());
    EXPECT_EQ(readFile(file), "1111\n2222\n");
    // Read and write for the owner, nothing for group and others.
    EXPECT_EQ(clitest::modeOf(file), 0600U);

    // The same name ignoring case, and an identifier where two share a name.
    const auto second = fixture.home() / "second";
    // The item is named by its identifier here as well. The last digit picks the second of the two
    // same.txt.
    EXPECT_EQ(fixture
                  .run({"attachment", kMail, "C0000000000000000000000000000003", "--output",
                        second.string()})
                  .exitCode,
              0);
    EXPECT_EQ(readFile(second), "second");
    const auto folded = fixture.home() / "folded";
    EXPECT_EQ(
        fixture.run({"attachment", "Mail", "CODES.TXT", "--output", folded.string()}).exitCode, 0);
    EXPECT_EQ(readFile(folded), "1111\n2222\n");

    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;
    };
    // The cases run after the first save above, as the one that expects "exists" needs codes.txt
    // to be there already. The exit codes tell the reasons apart: 8 for a refused output path, 6
    // for no such item or attachment, 7 for an ambiguous name, 1 for contents that cannot be read.
    const Case cases[] = {
        {{"attachment", "Mail", "codes.txt", "--output", file.string()}, 8, "exists"},
        {{"attachment", "Mail", "codes.txt", "--output", fixture.path() + "/default/x"},
         8,
         "may not lie inside the vault folder"},
        {{"attachment", "Mail", "none.txt", "--output", (fixture.home() / "n").string()},
         6,
         "has no attachment named \"none.txt\""},
        {{"attachment", "Note", "codes.txt", "--output", (fixture.home() / "n").string()},
         6,
         "has no attachment named"},
        {{"attachment", "Mail", "same.txt", "--output", (fixture.home() / "n").string()},
         7,
         "has 2 attachments named \"same.txt\""},
        {{"attachment", "Mail", "gone.txt", "--output", (fixture.home() / "n").string()},
         1,
         "cannot be read or decrypted"},
        {{"attachment", "Nothing", "codes.txt", "--output", (fixture.home() / "n").string()},
         6,
         "no item matches"},
    };
    for (const Case& each : cases) {
        const auto result = fixture.run(each.arguments);
        EXPECT_EQ(result.exitCode, each.exitCode) << testing::PrintToString(each.arguments);
        EXPECT_NE(result.err.find(each.message), std::string::npos) << result.err;
    }
    // Five of the cases name this same path, so one look afterwards shows that none of them left a
    // file behind, not even the one that found its attachment but could not read it.
    EXPECT_FALSE(std::filesystem::exists(fixture.home() / "n"));
    EXPECT_FALSE(std::filesystem::exists(fixture.path() + "/default/x"));
    EXPECT_EQ(readFile(file), "1111\n2222\n") << "the refused run left the file alone";

    // --force is what allows the existing file to be replaced. The new contents are shorter, 5
    // bytes against 10, so an exact match also shows that no tail of the old ones remains.
    const auto replaced = fixture.run({"attachment", "Mail", "C0000000000000000000000000000002",
                                       "--output", file.string(), "--force"});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_EQ(readFile(file), "first");
}

TEST(OpVaultCli, OnlyTheKeePassExportHoldsTheAttachmentsTheOthersSaySo) {
    const OpVaultFixture fixture(attachmentsDescription());
    const auto xml = fixture.home() / "export.xml";
    const auto exported =
        fixture.run({"export", "--format", "keepass-xml", "--output", xml.string()});
    // The export goes on past the damaged attachment and writes the rest, but the exit code still
    // reports that something is missing.
    EXPECT_EQ(exported.exitCode, 1) << "the damaged attachment is missing";
    for (const char* said :
         {"the attachment \"gone.txt\" of \"Mail\" (A0000000000000000000000000000001) cannot be "
          "read or decrypted: left out",
          "1 attachments could not be read and are missing from "}) {
        EXPECT_NE(exported.err.find(said), std::string::npos) << exported.err;
    }
    // The item itself was read, so its attachment's damage is not counted as a lost item.
    EXPECT_EQ(exported.err.find("items could not be read"), std::string::npos) << exported.err;
    const std::string text = readFile(xml);
    // "1111\n2222\n", "first", "second" in Base64, each once in the pool, referred to by name.
    for (const char* part : {"<Binary ID=\"0\" Compressed=\"False\">MTExMQoyMjIyCg==</Binary>",
                             "<Binary ID=\"1\" Compressed=\"False\">Zmlyc3Q=</Binary>",
                             "<Binary ID=\"2\" Compressed=\"False\">c2Vjb25k</Binary>",
                             "<Key>codes.txt</Key>\n\t\t\t\t\t<Value Ref=\"0\"/>",
                             "<Key>same.txt</Key>\n\t\t\t\t\t<Value Ref=\"1\"/>",
                             "<Key>same (2).txt</Key>\n\t\t\t\t\t<Value Ref=\"2\"/>"}) {
        // The pool is numbered without a gap, as the damaged attachment takes no number. Two
        // attachments of one entry share a name, so the second becomes "same (2).txt", and each
        // Ref has to lead to its own contents.
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    }
    for (const char* format : {"csv", "bitwarden-json"}) {
        const auto file = fixture.home() / (std::string("export.") + format);
        const auto other = fixture.run({"export", "--format", format, "--output", file.string()});
        // Success this time: what the format cannot hold is announced, not treated as a failed
        // read.
        EXPECT_EQ(other.exitCode, 0) << other.err;
        // All four are counted, the damaged one included, since none of them goes into the file.
        EXPECT_NE(other.err.find("4 attachments are not in " + file.string() + ": the " + format +
                                 " format cannot hold attachments"),
                  std::string::npos)
            << other.err;
        // Base64 of "second", so its contents have not slipped in encoded either.
        EXPECT_EQ(readFile(file).find("c2Vjb25k"), std::string::npos);
    }
}

} // namespace
