/*
 * Runs the command-line program with given arguments, standard input and home folder, and compares
 * its exit code, output and error text with literal expectations. Each test builds its own vault
 * or home folder, so no test depends on what another left behind. Most pass their arguments
 * through withVault(), which names the fixture's vault, and feed the password as piped input; the
 * tests of the vault search leave that option out and prepare files in the home folder instead.
 * The last test uses a terminal, because echo can be observed only there. Expected titles, values
 * and identifiers come from sampleDescription(), so a change to that description must be matched
 * here.
 */
#include "tests/cli/CliRun.h"
#include "tests/cli/CliVault.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

// The real vorrel-cli on vaults written by make-vault: every command and every exit code.
namespace {

using clitest::CliVault;
using clitest::run;

// The master password as a pipe would deliver it, with its line end. Tests that need another
// ending or a wrong password build their own input.
const std::string typed = std::string(clitest::password) + "\n";

// Puts the option in front of the command, so {"list"} becomes {"--vault", path, "list"}. The list
// is taken by value, which leaves the caller's own untouched. The arguments must not hold
// "--vault" already, since giving it twice is a usage error.
std::vector<std::string> withVault(const CliVault& fixture, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--vault", fixture.vaultPath()});
    return arguments;
}

// A final line break adds no empty element: "a\nb\n" gives two lines, as "a\nb" does, and empty
// text gives none. A test that cares about the last line break has to compare the raw text
// instead.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

// Neither call names a vault or supplies a password, and the home folder is empty, so exit code 0
// also shows that help and version need none of these.
TEST(CliCommands, HelpNamesEveryCommandAndExitCodeAndVersionIsTheProjects) {
    testsupport::TempDir home;
    const auto help = run({"--help"}, "", home.path(), home.path());
    EXPECT_EQ(help.exitCode, 0);
    for (const char* text :
         {"list [PATTERN]", "show TITLE-OR-IDENTIFIER", "--field LABEL", "--json", "--reveal",
          "--format FORMAT", "--output FILE", "--force", "keepass-xml", "csv", "bitwarden-json",
          "--vault PATH", "csv keeps the current password only", "FILE \"-\" is standard output"}) {
        EXPECT_NE(help.out.find(text), std::string::npos) << text;
    }
    // The search text begins with a line break and has two spaces on each side of the number. This
    // way a digit elsewhere in the help, in an example for instance, does not count as an entry of
    // the exit code table.
    for (int code = 0; code <= 8; ++code) {
        EXPECT_NE(help.out.find("\n  " + std::to_string(code) + "  "), std::string::npos) << code;
    }
    const auto version = run({"--version"}, "", home.path(), home.path());
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("vorrel-cli ") + VORREL_VERSION + "\n");
}

// The right password is waiting on standard input in every case, so a program that read it first
// would not be held up. The missing prompt in the error text is what shows that the arguments are
// judged before anything is asked.
TEST(CliCommands, UsageErrorsExitTwoAndNeverAskForThePassword) {
    testsupport::TempDir home;
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"show"},
        {"show", "a", "b"},
        {"list", "a", "b"},
        {"export", "--format", "csv"},
        {"export", "--output", "x.csv"},
        {"export", "--format", "zip", "--output", "x"},
        {"list", "--json"},
        {"show", "x", "--force"},
        {"show", "x", "--field"},
        {"list", "--password", "secret"},
        {"show", "x", "--json=yes"},
    };
    for (const auto& arguments : cases) {
        const auto result = run(arguments, typed, home.path(), home.path());
        EXPECT_EQ(result.exitCode, 2) << testing::PrintToString(arguments);
        EXPECT_NE(result.err.find("Try 'vorrel-cli --help'"), std::string::npos);
        EXPECT_EQ(result.err.find("Master password"), std::string::npos);
        EXPECT_TRUE(result.out.empty());
    }
}

// The codes told apart here are 1 for no password given, 3 for no vault, 4 for a wrong password, 5
// for a damaged vault, 6 for nothing found and 7 for more than one match. Scripts can rely on
// these numbers, so each case fixes both the code and a part of the message.
TEST(CliCommands, EachFailureOfTheVaultHasItsOwnExitCode) {
    CliVault fixture;
    testsupport::TempDir other;
    // The folder has the right ending but nothing in it, which separates "is no vault" from "no
    // vault folder" for a path that does not exist. Both end with code 3.
    std::filesystem::create_directories(other.path() / "empty.agilekeychain");
    // The index breaks off in the middle of a string, so it is not valid JSON. The right password
    // is given with it, which rules out code 4 as the reason for the failure.
    testsupport::TestVault damagedIndex({{"password", clitest::password},
                                         {"iterations", 10},
                                         {"contentsRaw", "[[\"A\", \"webforms.Web"}});
    // This key file is valid JSON of the wrong shape: "list" holds a number. It takes a check of
    // the structure, beyond parsing, to report it as damaged with code 5.
    testsupport::TestVault damagedKeys(
        {{"password", clitest::password}, {"keyFileRaw", "{\"list\": 7}"}});
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        int exitCode;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"list"}, typed, 3, "no vault found"},
        {{"--vault", (other.path() / "missing").string(), "list"}, typed, 3, "no vault folder"},
        {{"--vault", (other.path() / "empty.agilekeychain").string(), "list"},
         typed,
         3,
         "is no vault (an agile keychain or an OPVault)"},
        {withVault(fixture, {"list"}), "wrong\n", 4, "Wrong password."},
        {withVault(fixture, {"show", "Travel card"}), std::string(clitest::password) + "x\n", 4,
         "Wrong password."},
        {withVault(fixture, {"list"}), "", 1, "no master password"},
        {{"--vault", damagedIndex.path(), "list"}, typed, 5, "item index"},
        {{"--vault", damagedKeys.path(), "list"}, typed, 5, "key file"},
        {withVault(fixture, {"show", "no such thing"}), typed, 6, "no item matches"},
        {withVault(fixture, {"list", "no such thing"}), typed, 6, "no item matches"},
        {withVault(fixture, {"show", "Travel card", "--field", "colour"}), typed, 6,
         "no field labelled \"colour\""},
        {withVault(fixture, {"show", "mail"}), typed, 7,
         "2 items match \"mail\"; name one by its identifier:"},
        {withVault(fixture, {"show", "Northwind Mail", "--field", "website"}), typed, 7,
         "has 2 fields labelled \"website\""},
    };
    for (const Case& each : cases) {
        // The fixture's home holds no settings and no Dropbox folder, so the first case, a bare
        // "list", really finds no vault even though the fixture has one elsewhere.
        const auto result = run(each.arguments, each.input, fixture.home(), fixture.home());
        EXPECT_EQ(result.exitCode, each.exitCode) << testing::PrintToString(each.arguments);
        EXPECT_NE(result.err.find(each.message), std::string::npos) << result.err;
        // Standard output stays empty on failure, so a script that captures it cannot take an
        // error message for a value.
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
}

// Columns are separated by tabs, and the one for the location is kept even when empty, which is
// why most lines end in a tab. "Old login" therefore has two tabs before "trashed": its location
// is empty and the mark is a fourth column. Lines are ordered by type first and by title within a
// type.
TEST(CliCommands, ListPrintsTypeTitleAndLocationOfEveryItemButTombstones) {
    CliVault fixture;
    const auto result = run(withVault(fixture, {"list"}), typed, fixture.home(), fixture.home());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Nothing but the listing on standard output: no diagnostics of the decryption.
    EXPECT_EQ(lines(result.out),
              (std::vector<std::string>{
                  "identities.Identity\tMe\t",
                  "passwords.Password\tNAS admin\t",
                  "securenotes.SecureNote\tLock, \"bike\"\t",
                  "system.folder.Regular\tWork\t",
                  "wallet.financial.CreditCard\tTravel card\t",
                  "webforms.WebForm\tMail backup\thttps://backup.example.net",
                  "webforms.WebForm\tNorthwind Mail\thttps://mail.example.com/login",
                  "webforms.WebForm\tOld login\t\ttrashed",
                  "webforms.WebForm\tØrsted Energi\thttps://orsted.example.net",
              }));
}

// Comparing bytes would put "Wired" and "Zed" before "eBay", since capitals have lower codes. The
// expected order ignores case first. The two spellings of ebay are then separated by the title
// itself, as "eBay" comes first although its identifier is the higher one.
TEST(CliCommands, ListSortsTitlesAsAPersonReadsThemThenInTheVaultsOrder) {
    nlohmann::json description = clitest::sampleDescription();
    // This refers into the description, so clearing and filling it changes what the vault is built
    // from. The rest of the sample, such as its password, stays as it was.
    auto& items = description["items"];
    items.clear();
    // Two items of one title: the vault's order (their identifiers) decides.
    for (const auto& [identifier, title] : std::vector<std::pair<std::string, std::string>>{
             {"B0000000000000000000000000000001", "Wired"},
             {"B0000000000000000000000000000002", "ebay"},
             {"B0000000000000000000000000000003", "Zed"},
             {"B0000000000000000000000000000004", "eBay"},
             {"B0000000000000000000000000000005", "Wired"}}) {
        // The password repeats the identifier, which gives items of the same title different
        // contents.
        items.push_back({{"identifier", identifier},
                         {"type", "passwords.Password"},
                         {"title", title},
                         {"payload", {{"password", identifier}}}});
    }
    CliVault fixture(description);
    const auto result = run(withVault(fixture, {"list"}), typed, fixture.home(), fixture.home());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(lines(result.out), (std::vector<std::string>{
                                     "passwords.Password\teBay\t",
                                     "passwords.Password\tebay\t",
                                     "passwords.Password\tWired\t",
                                     "passwords.Password\tWired\t",
                                     "passwords.Password\tZed\t",
                                 }));
    // The listing cannot tell the two "Wired" items apart, but the candidates printed by show
    // begin with their identifiers. The expected text spans both lines, so it also checks that
    // they are adjacent and in this order. A field was asked for, yet no value is printed while
    // the item is in doubt.
    const auto wired = run(withVault(fixture, {"show", "wired", "--field", "password"}), typed,
                           fixture.home(), fixture.home());
    EXPECT_EQ(wired.exitCode, 7);
    EXPECT_NE(wired.err.find("B0000000000000000000000000000001\tpasswords.Password\tWired\t\n"
                             "B0000000000000000000000000000005\tpasswords.Password\tWired\t\n"),
              std::string::npos)
        << "every candidate, in the vault's order" << wired.err;
}

// The item itself is clear here; it is the label that fits two fields. The error text must then be
// exactly three lines: a heading and one line for each field, of which the first is checked to
// start with two spaces.
TEST(CliCommands, SeveralFieldsOfOneLabelAreListedBySection) {
    CliVault fixture;
    const auto result = run(withVault(fixture, {"show", "Northwind Mail", "--field", "website"}),
                            typed, fixture.home(), fixture.home());
    EXPECT_EQ(result.exitCode, 7);
    EXPECT_TRUE(result.out.empty());
    const auto listed = lines(result.err);
    ASSERT_EQ(listed.size(), 3U) << result.err;
    EXPECT_EQ(listed[1].find("  "), 0U) << result.err;
    EXPECT_NE(listed[1].find(": website"), std::string::npos) << result.err;
    EXPECT_NE(listed[2].find(": website"), std::string::npos) << result.err;
}

// Only the first line counts as the password, without its line end. A carriage return left on it
// would make the password wrong and give code 4. The third input has more text after the first
// line, which must neither join the password nor be taken as a command.
TEST(CliCommands, APipedPasswordMayEndInCrLfOrNoLineEndAtAll) {
    CliVault fixture;
    for (const std::string& input :
         {std::string(clitest::password) + "\r\n", std::string(clitest::password),
          std::string(clitest::password) + "\nlist\n"}) {
        const auto result =
            run(withVault(fixture, {"list", "NAS"}), input, fixture.home(), fixture.home());
        EXPECT_EQ(result.exitCode, 0) << testing::PrintToString(input) << result.err;
        EXPECT_EQ(result.out, "passwords.Password\tNAS admin\t\n");
    }
}

// "ØRSTED" finds "Ørsted Energi" only if folding goes beyond ASCII letters, and "backup.example"
// occurs in a location but in no title. An empty pattern matches every listed item, the trashed
// one included. The titles are expected in the order of the listing, not in that of the vault.
TEST(CliCommands, ListFiltersByTitleOrLocationAfterCaseFolding) {
    CliVault fixture;
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"MAIL", {"Mail backup", "Northwind Mail"}},
        {"ØRSTED", {"Ørsted Energi"}},
        {"backup.example", {"Mail backup"}},
        {"",
         {"Me", "NAS admin", "Lock, \"bike\"", "Work", "Travel card", "Mail backup",
          "Northwind Mail", "Old login", "Ørsted Energi"}},
    };
    for (const auto& [pattern, titles] : cases) {
        const auto result =
            run(withVault(fixture, {"list", pattern}), typed, fixture.home(), fixture.home());
        ASSERT_EQ(result.exitCode, 0) << pattern << result.err;
        std::vector<std::string> found;
        for (const std::string& line : lines(result.out)) {
            const auto first = line.find('\t');
            // Cuts out the title between the first and second tab. For "passwords.Password\tNAS
            // admin\t" the tabs are at 18 and 28, so the text starts at 19 and is 28 - 18 - 1 = 9
            // characters long.
            found.push_back(line.substr(first + 1, line.find('\t', first + 1) - first - 1));
        }
        EXPECT_EQ(found, titles) << pattern;
    }
}

TEST(CliCommands, ShowPrintsTheFieldsWithConcealedValuesAsDotsUnlessRevealed) {
    CliVault fixture;
    const auto hidden =
        run(withVault(fixture, {"show", "travel CARD"}), typed, fixture.home(), fixture.home());
    ASSERT_EQ(hidden.exitCode, 0) << hidden.err;
    // A concealed value is shown as eight dots whatever its length: the number has nine characters
    // and the verification number three, yet both look the same. The output thus does not give
    // away how long a secret is. Fields of a named section follow under its title after an empty
    // line.
    EXPECT_EQ(hidden.out, "Travel card\nwallet.financial.CreditCard\n\n"
                          "cardholder name: Sam Rivera\ntype: Mastercard\n"
                          "number: \u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\n"
                          "verification number: \u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\n"
                          "expiry date: 08/2026\n\nContact\nissuing bank: Example Bank\n");
    const auto shown = run(withVault(fixture, {"show", "Travel card", "--reveal"}), typed,
                           fixture.home(), fixture.home());
    EXPECT_NE(shown.out.find("number: 5555 4444\nverification number: 321\n"), std::string::npos)
        << shown.out;

    // Naming the item by its identifier avoids any question of matching titles. This login brings
    // together two websites, a concealed form field, a button, a folder and notes of two lines.
    const auto login = run(withVault(fixture, {"show", "A0000000000000000000000000000001"}), typed,
                           fixture.home(), fixture.home());
    ASSERT_EQ(login.exitCode, 0) << login.err;
    EXPECT_EQ(login.out.find("p<&>"), std::string::npos) << "the password stays hidden";
    EXPECT_NE(login.out.find("username: sam@example.com\npassword: \u2022"), std::string::npos);
    EXPECT_NE(login.out.find("website: https://mail.example.com/login\n"
                             "website: https://m.example.com\n"),
              std::string::npos)
        << login.out;
    EXPECT_NE(login.out.find("website: https://m.example.com\npin: \u2022"), std::string::npos)
        << "further form fields follow the websites, concealed: " << login.out;
    EXPECT_EQ(login.out.find("4242"), std::string::npos) << login.out;
    EXPECT_EQ(login.out.find("Sign in"), std::string::npos) << "buttons are the page's workings";
    EXPECT_NE(login.out.find("folder: Work\n"), std::string::npos) << login.out;
    // Further lines of a value are indented by four spaces, so a line of the notes that looks like
    // "label: value" cannot be mistaken for a field of its own.
    EXPECT_NE(login.out.find("notes: line one\n    line \"two\", with comma\n"), std::string::npos)
        << login.out;
}

// A folder is an item too, but its output ends in the items filed in it, written in the same
// columns as list uses. Only "Northwind Mail" is in "Work".
TEST(CliCommands, ShowOfAFolderListsTheItemsFiledInIt) {
    CliVault fixture;
    const auto result =
        run(withVault(fixture, {"show", "Work"}), typed, fixture.home(), fixture.home());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "Work\nsystem.folder.Regular\n\n"
                          "webforms.WebForm\tNorthwind Mail\thttps://mail.example.com/login\n");
}

// Asking for one field prints its value in clear without "--reveal", since the request already
// names it. The output is the value and one line break, with no label and no indentation, even for
// the address of five lines. Labels match in any letter case, and "folder" and "notes" can be
// asked for like other fields.
TEST(CliCommands, ShowFieldPrintsExactlyThatValueAndJsonThePayload) {
    CliVault fixture;
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"Northwind Mail", "password", "p<&>\"ss,1\n"},
        {"Northwind Mail", "USERNAME", "sam@example.com\n"},
        {"Travel card", "verification number", "321\n"},
        {"Me", "address", "1 Main St\nSpringfield\nOR\n97477\nUnited States\n"},
        {"Northwind Mail", "pin", "4242\n"},
        {"Northwind Mail", "folder", "Work\n"},
        {"NAS admin", "notes", "in the rack\n"},
    };
    for (const auto& [item, label, value] : cases) {
        const auto result = run(withVault(fixture, {"show", item, "--field", label}), typed,
                                fixture.home(), fixture.home());
        EXPECT_EQ(result.exitCode, 0) << item << " " << label << result.err;
        EXPECT_EQ(result.out, value) << item << " " << label;
    }
}

TEST(CliCommands, ShowJsonCarriesTheItemAndMasksConcealedValuesUnlessRevealed) {
    CliVault fixture;
    const auto field = [](const char* label, const char* value, bool concealed) {
        return nlohmann::json{
            {"section", ""}, {"label", label}, {"value", value}, {"concealed", concealed}};
    };
    // Builds the whole expected object with only the password left open, so the masked and the
    // revealed run are held to the same structure. The password stays marked as concealed in both,
    // which means that flag describes the field and not whether its value was hidden.
    const auto item = [&](const char* password) {
        return nlohmann::json{
            {"identifier", "A0000000000000000000000000000007"},
            {"title", "NAS admin"},
            {"type", "passwords.Password"},
            {"folder", nullptr},
            {"trashed", false},
            {"fields", {field("password", password, true), field("notes", "in the rack", false)}}};
    };
    const auto masked = run(withVault(fixture, {"show", "NAS admin", "--json"}), typed,
                            fixture.home(), fixture.home());
    ASSERT_EQ(masked.exitCode, 0) << masked.err;
    // Searching the raw text also covers places the comparison below would not name so plainly.
    // The notes contain "rack", which does not match "r4ck", so they cannot disturb the search.
    EXPECT_EQ(masked.out.find("r4ck"), std::string::npos);
    // Both sides are compared as parsed JSON, so spacing and the order of keys are free, but the
    // order of the fields in their array is not.
    EXPECT_EQ(nlohmann::json::parse(masked.out),
              item("\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022"));
    const auto revealed = run(withVault(fixture, {"show", "NAS admin", "--json", "--reveal"}),
                              typed, fixture.home(), fixture.home());
    ASSERT_EQ(revealed.exitCode, 0) << revealed.err;
    EXPECT_EQ(nlohmann::json::parse(revealed.out), item("r4ck"));

    const auto filed =
        run(withVault(fixture, {"show", "a0000000000000000000000000000001", "--json"}), typed,
            fixture.home(), fixture.home());
    ASSERT_EQ(filed.exitCode, 0) << filed.err;
    const auto filedJson = nlohmann::json::parse(filed.out);
    EXPECT_EQ(filedJson["title"], "Northwind Mail") << "an identifier in any letter case";
    EXPECT_EQ(filedJson["folder"], "Work");
    const auto trashed = run(withVault(fixture, {"show", "Old login", "--json"}), typed,
                             fixture.home(), fixture.home());
    ASSERT_EQ(trashed.exitCode, 0) << trashed.err;
    EXPECT_EQ(nlohmann::json::parse(trashed.out)["trashed"], true);
    // In the plain form the trash is mentioned on the third line, right after title and type,
    // where the JSON form has a flag.
    const auto plain =
        run(withVault(fixture, {"show", "Old login"}), typed, fixture.home(), fixture.home());
    EXPECT_TRUE(plain.out.starts_with("Old login\nwebforms.WebForm\nin the trash\n")) << plain.out;
}

// "Mail" is part of two titles, and neither is preferred. Each candidate is printed with its
// identifier, which can then be given to show to settle the matter.
TEST(CliCommands, SeveralMatchesAreListedAndNoneIsChosen) {
    CliVault fixture;
    const auto result =
        run(withVault(fixture, {"show", "Mail"}), typed, fixture.home(), fixture.home());
    EXPECT_EQ(result.exitCode, 7);
    EXPECT_TRUE(result.out.empty());
    EXPECT_NE(result.err.find("A0000000000000000000000000000001\twebforms.WebForm\tNorthwind Mail"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("A0000000000000000000000000000002\twebforms.WebForm\tMail backup"),
              std::string::npos);
    // A whole title is no longer ambiguous.
    const auto whole = run(withVault(fixture, {"show", "mail BACKUP", "--field", "password"}),
                           typed, fixture.home(), fixture.home());
    EXPECT_EQ(whole.exitCode, 0);
    EXPECT_EQ(whole.out, "=1+2\n");
}

// The same vault is made reachable under the Dropbox path, and the settings file is then changed
// step by step. Each run depends on the files left by the steps before it, so their order matters.
TEST(CliCommands, WithoutVaultOptionTheRememberedVaultThenTheDropboxOneIsOpened) {
    CliVault fixture;
    const std::filesystem::path settings = fixture.home() / ".config" / "Vorrel" / "Vorrel.conf";
    const std::filesystem::path dropbox =
        fixture.home() / "Dropbox" / "Apps" / "1Password" / "1Password.agilekeychain";
    std::filesystem::create_directories(dropbox.parent_path());
    // A link puts the fixture's vault where the search looks without copying it. The parent
    // folders must exist before the link can be made.
    std::filesystem::create_directory_symlink(fixture.vaultPath(), dropbox);
    const auto found = run({"list", "Ørsted"}, typed, fixture.home(), fixture.home());
    EXPECT_EQ(found.exitCode, 0) << found.err;
    EXPECT_EQ(found.out, "webforms.WebForm\tØrsted Energi\thttps://orsted.example.net\n");

    // The remembered vault comes first: here one that is not there.
    std::filesystem::create_directories(settings.parent_path());
    // The stream is a temporary that is closed at the end of the statement, so the file is
    // complete on disk before the program is started.
    std::ofstream(settings) << "[General]\nvaultPath=" << (fixture.home() / "gone").string()
                            << "\nvaultHost=3\n";
    // One that is gone: the search goes on, and says so once.
    const auto remembered = run({"list", "NAS"}, typed, fixture.home(), fixture.home());
    EXPECT_EQ(remembered.exitCode, 0) << remembered.err;
    EXPECT_EQ(remembered.out, "passwords.Password\tNAS admin\t\n");
    // The full error text is compared, so the notice appears once and nothing else is printed, not
    // even a prompt, when the password comes from a pipe. It names the settings file, the lost
    // path and the vault used instead.
    EXPECT_EQ(remembered.err, "vorrel-cli: the vault that " + settings.string() + " remembers (" +
                                  (fixture.home() / "gone").string() + ") is gone; using " +
                                  dropbox.string() + "\n");
    // This removes the link and not the vault it points to, which is why the link can be made
    // again further down. Until then neither place has a vault, and the message must still point
    // to the settings file.
    std::filesystem::remove(dropbox);
    const auto nowhere = run({"list"}, typed, fixture.home(), fixture.home());
    EXPECT_EQ(nowhere.exitCode, 3);
    EXPECT_NE(nowhere.err.find(settings.string() + " remembers"), std::string::npos) << nowhere.err;
    std::filesystem::create_directory_symlink(fixture.vaultPath(), dropbox);
    // A remembered host that names nothing is a damaged setting: the Dropbox vault is used.
    std::ofstream(settings) << "[General]\nvaultPath=" << (fixture.home() / "gone").string()
                            << "\nvaultHost=9\n";
    EXPECT_EQ(run({"list"}, typed, fixture.home(), fixture.home()).exitCode, 0);
}

// There is neither a settings file nor a "Dropbox" folder in this home, so the vault can be found
// only through the path recorded in info.json. The folder's name contains a space, which the
// search must keep intact.
TEST(CliCommands, WithoutVaultOptionTheDropboxFoldersOfInfoJsonAreSearchedToo) {
    CliVault fixture;
    const std::filesystem::path business = fixture.home() / "Work Dropbox";
    std::filesystem::create_directories(business / "Apps" / "1Password");
    std::filesystem::create_directory_symlink(fixture.vaultPath(), business / "Apps" / "1Password" /
                                                                       "1Password.agilekeychain");
    std::filesystem::create_directories(fixture.home() / ".dropbox");
    std::ofstream(fixture.home() / ".dropbox" / "info.json")
        << nlohmann::json{{"business", {{"path", business.string()}}}}.dump();
    const auto found = run({"list", "NAS"}, typed, fixture.home(), fixture.home());
    EXPECT_EQ(found.exitCode, 0) << found.err;
    EXPECT_EQ(found.out, "passwords.Password\tNAS admin\t\n");
}

// The terminal run returns one stream, so the prompt, the messages and the value are all looked
// for in the same output. If echo were on, the typed password would turn up there as well; its
// absence supports what the echo flag reports.
TEST(CliCommands, OnATerminalThePasswordIsReadWithoutEcho) {
    CliVault fixture;
    const auto result =
        clitest::runOnTerminal(withVault(fixture, {"show", "NAS admin", "--field", "password"}),
                               clitest::password, fixture.home());
    EXPECT_TRUE(result.sawPrompt) << result.out;
    EXPECT_FALSE(result.echoWhilePrompting);
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_EQ(result.out.find(clitest::password), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("r4ck"), std::string::npos) << result.out;

    // After a wrong password the typed text must be missing from the output too, and the code is 4
    // just as it is with piped input.
    const auto wrong =
        clitest::runOnTerminal(withVault(fixture, {"list"}), "not it", fixture.home());
    EXPECT_EQ(wrong.exitCode, 4);
    EXPECT_FALSE(wrong.echoWhilePrompting);
    EXPECT_EQ(wrong.out.find("not it"), std::string::npos) << wrong.out;
    EXPECT_NE(wrong.out.find("Wrong password."), std::string::npos);
}

} // namespace
