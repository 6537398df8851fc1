// The whole item, printed: every value of every decrypted payload of the real vaults and of
// vaults that make-vault writes is in the output of `vorrel-cli show --reveal`, or of a kind
// left out deliberately (testsupport::NotShown).
#include "agilekeychain/Vault.h"
#include "cli/TerminalText.h"
#include "tests/cli/CliRun.h"
#include "tests/support/PayloadWalk.h"
#include "tests/support/RealVaultsTest.h"
#include "tests/support/StdoutCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestVault.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include <QLocale>
#include <QString>

namespace {

// Gives Qt's English name for a territory code, "NO" becoming "Norway", and an empty string for a
// code Qt doesn't know. It is handed to `unshownValues`, which compares payload values with
// printed text.
std::string englishTerritory(std::string_view code) {
    const QLocale::Territory territory = QLocale::codeToTerritory(
        QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size())));
    return territory == QLocale::AnyTerritory ? std::string()
                                              : QLocale::territoryToString(territory).toStdString();
}

// The texts `show` printed: each line, its label and its value, a value of several lines whole.
// The payload as show prints its texts: with what a terminal would obey made visible.
nlohmann::json asPrinted(nlohmann::json value) {
    // A value with an escape character is printed as the text \x1b, so the raw payload string
    // would never be found in the output; both sides have to go through the same conversion.
    if (value.is_string()) {
        return TerminalText::visible(value.get<std::string>(), TerminalText::LineBreaks::Kept);
    }
    if (value.is_structured()) {
        // Arrays and objects are rebuilt in place, element by element, to any depth. Object keys
        // stay as they are, and numbers, booleans and nulls fall through unchanged.
        for (auto& element : value) {
            element = asPrinted(std::move(element));
        }
    }
    return value;
}

// Undoes the layout of `show`: the lines "notes: first" and "    second" become the two texts
// "notes" and "first\nsecond".
std::vector<std::string> printedTexts(const std::string& out) {
    std::vector<std::string> texts;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        // Four leading spaces mark a further line of the value before it. They are cut off and the
        // line break put back; on the first line there is no text to continue, so it is read as an
        // ordinary one.
        if (line.starts_with("    ") && !texts.empty()) {
            texts.back() += '\n' + line.substr(4);
            continue;
        }
        // Split at the first ": " alone, so a value may contain another: "a: b: c" gives "a" and
        // "b: c". A line without one is kept whole.
        const auto colon = line.find(": ");
        if (colon != std::string::npos) {
            texts.push_back(line.substr(0, colon));
            texts.push_back(line.substr(colon + 2));
        } else {
            texts.push_back(line);
        }
    }
    return texts;
}

// Reads the vault twice: through the library, to learn what each item holds, and through
// vorrel-cli, to see what gets printed. Returns one line for each value or item that falls short,
// and adds the decrypted items to `items`.
std::vector<std::string> unprintedOf(const std::string& path, const std::string& password,
                                     int& items) {
    std::vector<std::string> missing;
    const auto vault = Vault::initWithPath(path, Vault::Host::LocalFolder);
    testsupport::TempDir home;
    // The capture lives just as long as the lambda, so that what the library prints is swallowed
    // while the test's own messages still appear. `loadContents` runs only after the password was
    // accepted.
    const bool opened = [&] {
        testsupport::StdoutCapture quiet;
        return vault->authenticate(password) && vault->loadContents();
    }();
    if (!opened) {
        // Returned as a finding, so a vault that can't be opened fails the caller's check for an
        // empty list.
        return {"the vault does not open"};
    }
    for (const auto& item : vault->items()) {
        if (item->type() == "system.Tombstone" || item->type().starts_with("system.folder.")) {
            continue;
        }
        const std::string identifier(item->identifier());
        const auto info = [&] {
            testsupport::StdoutCapture quiet;
            return item->info();
        }();
        if (!info) {
            missing.push_back(identifier + ": does not decrypt");
            continue;
        }
        // Counted once decrypted, before the program runs, so that callers can tell a vault
        // without findings from one where nothing was compared.
        ++items;
        // Asked for by identifier, since two items may share a title. The password goes in as the
        // first line of standard input, and the temporary home keeps the user's own settings out.
        const auto result = clitest::run({"--vault", path, "show", identifier, "--reveal"},
                                         password + "\n", home.path(), home.path());
        if (result.exitCode != 0) {
            missing.push_back(identifier + ": show fails: " + result.err);
            continue;
        }
        const auto shown = testsupport::withLines(printedTexts(result.out));
        // The payload is converted as the output was before the two are compared; the item's type
        // goes along with it.
        for (const std::string& value : testsupport::unshownValues(
                 asPrinted((*info)["decrypted"]), item->type(), shown, englishTerritory)) {
            missing.push_back(identifier + ": " + value);
        }
    }
    return missing;
}

TEST(WholeItemShow, EveryValueOfMakeVaultsItemsIsPrintedOrDeliberatelyLeftOut) {
    std::ifstream demo(DEMO_VAULT_DESCRIPTION);
    ASSERT_TRUE(demo);
    const auto demoDescription = nlohmann::json::parse(demo);
    for (const nlohmann::json& description :
         {demoDescription, testsupport::trickyVaultDescription()}) {
        const testsupport::TestVault vault(description);
        int items = 0;
        const auto missing = unprintedOf(vault.path(), description["password"], items);
        // An empty list of findings would also come from a vault with nothing to check, so a
        // minimum of items is required.
        EXPECT_GT(items, 3);
        EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
    }
}

// Adds nothing to the base; it gives these tests a suite name of their own.
class RealWholeItemShow : public testsupport::RealVaultsTest {};

TEST_F(RealWholeItemShow, EveryValueOfTheRealVaultsIsPrintedOrDeliberatelyLeftOut) {
    for (const auto& listed : vaults()) {
        SCOPED_TRACE(listed.folder);
        int items = 0;
        const auto missing = unprintedOf(listed.path.string(), listed.password, items);
        EXPECT_GT(items, 0);
        EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
    }
}

} // namespace

namespace {

// A login whose details name no website, whose index row gives only the host and whose item
// file names the whole address: the file's address is the one shown and exported.
TEST(OwnLocation, ALoginWithoutAWebsiteShowsAndExportsItsItemFilesLocation) {
    const nlohmann::json description = {{"password", "own"},
                                        {"iterations", 10},
                                        {"seed", 5},
                                        {"items",
                                         {{{"identifier", "A0000000000000000000000000000001"},
                                           {"title", "atof"},
                                           {"location", "example.com"},
                                           {"members", {{"location", "http://atof.example.com"}}},
                                           {"payload",
                                            {{"fields",
                                              {{{"name", "u"},
                                                {"value", "sam"},
                                                {"type", "T"},
                                                {"designation", "username"}}}}}}}}}};
    const testsupport::TestVault vault(description);
    const testsupport::TempDir home;
    // `--field` prints the bare value, so the whole output can be compared; "example.com" here
    // would mean that the index row had won.
    const auto shown = clitest::run({"--vault", vault.path(), "show", "atof", "--field", "website"},
                                    "own\n", home.path(), home.path());
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(shown.out, "http://atof.example.com\n");
    // "-" as the output sends the CSV to standard output, where the address is searched for among
    // the other columns.
    const auto exported =
        clitest::run({"--vault", vault.path(), "export", "--format", "csv", "--output", "-"},
                     "own\n", home.path(), home.path());
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_NE(exported.out.find("http://atof.example.com"), std::string::npos) << exported.out;
}

} // namespace
