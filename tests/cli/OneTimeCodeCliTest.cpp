// One-time codes from the command line: `show --totp` against the RFC 6238 seed, its messages,
// and the seed in the exports, read back by keepassxc-cli (which prints the current code) and
// by a parse of the Bitwarden file.
#include "content/OathCodes.h"
#include "tests/cli/CliRun.h"
#include "tests/cli/CliVault.h"
#include "tests/cli/ShellRun.h"

#include <ctime>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using json = nlohmann::json;

// RFC 6238's SHA-1 seed "12345678901234567890", eight digits.
const std::string rfcSeed = "12345678901234567890";
// The secret is rfcSeed in Base32: 20 bytes are 160 bits, 5 to a character, so 32 characters
// without padding. The URI names neither period nor algorithm, so the defaults of 30 seconds and
// SHA-1 apply, which the tests pass to OathCodes::totp.
const std::string rfcUri = "otpauth://totp/Example:alice?secret=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ"
                           "&digits=8&issuer=Example";

// The seed is not one of the login's fields but the value "v" of a concealed section field whose
// "n" starts with TOTP_. Both arguments are set after the parse, so they need no JSON escaping.
json loginWithSection(const std::string& username, const std::string& seed) {
    json login = json::parse(R"({"fields": [
        {"name": "username", "value": "", "designation": "username"},
        {"name": "password", "value": "pw-1", "designation": "password"}],
        "sections": [{"title": "", "fields": [
            {"k": "concealed", "n": "TOTP_7C1D", "t": "one-time password"}]}]})");
    login["fields"][0]["value"] = username;
    login["sections"][0]["fields"][0]["v"] = seed;
    return login;
}

// One item for each kind of seed: a full otpauth URI, a bare secret in lower case with spaces, a
// counter-based URI, and none at all. json::array() is spelled out because empty braces would not
// give an array.
json description() {
    return {
        {"password", clitest::password},
        {"iterations", 10},
        {"items",
         {{{"identifier", "B0000000000000000000000000000001"},
           {"title", "Example"},
           {"location", "https://example.com"},
           {"payload", loginWithSection("alice", rfcUri)}},
          {{"identifier", "B0000000000000000000000000000002"},
           {"title", "Bare"},
           {"payload", loginWithSection("bob", "jbsw y3dp ehpk 3pxp")}},
          {{"identifier", "B0000000000000000000000000000003"},
           {"title", "Counter"},
           {"payload", loginWithSection("carol", "otpauth://hotp/x?secret=JBSWY3DP&counter=1")}},
          {{"identifier", "B0000000000000000000000000000004"},
           {"title", "Plain"},
           {"payload", {{"fields", json::array()}, {"notesPlain", "nothing"}}}}}}};
}

// googletest builds a new fixture object for each test, so each one works on a freshly written
// vault and its own home directory.
class OneTimeCodeCli : public testing::Test {
protected:
    // Puts the vault option before the arguments and supplies the master password as the one line
    // of input.
    clitest::Result cli(const std::vector<std::string>& arguments) const {
        std::vector<std::string> all{"--vault", fixture.vaultPath()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return clitest::run(all, std::string(clitest::password) + "\n", fixture.home(),
                            fixture.home());
    }

    clitest::CliVault fixture{description()};
};

TEST_F(OneTimeCodeCli, ShowPrintsTheCurrentCodeAlone) {
    // The code of the time before or after the run: a step may end while it runs.
    const std::time_t before = std::time(nullptr);
    // The clock is read on both sides of the run. Started at second 59 and ended at 60, it may
    // print the code of step 1 or of step 2 (59 / 30 and 60 / 30); within one step both expected
    // codes are the same. Comparing the whole output also shows that nothing else was printed.
    const auto shown = cli({"show", "Example", "--totp"});
    const std::time_t after = std::time(nullptr);
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const auto early = OathCodes::totp(rfcSeed, before, 30, 8, OathCodes::Hash::SHA1);
    const auto late = OathCodes::totp(rfcSeed, after, 30, 8, OathCodes::Hash::SHA1);
    // Both results are dereferenced next, so an empty one has to end the test here.
    ASSERT_TRUE(early && late);
    EXPECT_TRUE(shown.out == *early + "\n" || shown.out == *late + "\n") << shown.out;
    // The first eight characters of the Base32 secret stand for all of it: the seed must not
    // appear among the messages either.
    EXPECT_EQ(shown.err.find("GEZDGNBV"), std::string::npos);
}

TEST_F(OneTimeCodeCli, ItemsWithoutAUsableSeedSaySo) {
    const auto plain = cli({"show", "Plain", "--totp"});
    EXPECT_EQ(plain.exitCode, 6);
    EXPECT_NE(plain.err.find("\"Plain\" has no one-time password"), std::string::npos) << plain.err;
    EXPECT_TRUE(plain.out.empty());
    const auto folder = cli({"show", "Folder", "--totp"});
    EXPECT_EQ(folder.exitCode, 6) << "a folder lists its items, but has no code";
    EXPECT_TRUE(folder.out.empty()) << folder.out;
    // This item does have a seed, only of a kind that gives no code by time, so it ends with 1 and
    // not with the 6 of an item without one. Standard output stays empty, so a script that
    // captures it takes no message for a code.
    const auto counter = cli({"show", "Counter", "--totp"});
    EXPECT_EQ(counter.exitCode, 1);
    EXPECT_NE(counter.err.find("only time-based codes"), std::string::npos) << counter.err;
    EXPECT_TRUE(counter.out.empty());
    // The seed stays concealed in the ordinary listing of the fields.
    const auto fields = cli({"show", "Example"});
    ASSERT_EQ(fields.exitCode, 0) << fields.err;
    EXPECT_EQ(fields.out.find("GEZDGNBV"), std::string::npos) << fields.out;
}

TEST_F(OneTimeCodeCli, BitwardenCarriesTheSeedAsLoginTotp) {
    const auto file = fixture.home() / "bitwarden.json";
    const auto exported = cli({"export", "--format", "bitwarden-json", "--output", file.string()});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    std::ifstream in(file);
    // A file that is not valid JSON makes parse throw, which googletest reports as a failure of
    // this test.
    const json parsed = json::parse(in);
    std::map<std::string, json> totps;
    for (const json& item : parsed.at("items")) {
        // Items without a login object are passed over. For the others at() throws if "totp" is
        // absent, so a missing member cannot go by as an empty value.
        if (item.contains("login")) {
            totps[item.at("name").get<std::string>()] = item.at("login").at("totp");
        }
    }
    EXPECT_EQ(totps.at("Example"), rfcUri);
    // The bare secret "jbsw y3dp ehpk 3pxp" loses its spaces, turns to upper case and is wrapped
    // in a URI with the item's title as label. The two that were URIs already stay as they were.
    EXPECT_EQ(totps.at("Bare"), "otpauth://totp/Bare?secret=JBFHX9CSUMMI2IFV");
    EXPECT_EQ(totps.at("Counter"), "otpauth://hotp/x?secret=JBSWY3DP&counter=1")
        << "a seed this program cannot use still goes along";
}

TEST_F(OneTimeCodeCli, KeePassXcShowsTheSameCodeFromTheOtpAttribute) {
    ASSERT_EQ(std::system("command -v keepassxc-cli > /dev/null"), 0)
        << "keepassxc-cli is missing: scripts/install-deps.sh installs keepassxc";
    const auto xml = fixture.home() / "export.xml";
    const auto exported = cli({"export", "--format", "keepass-xml", "--output", xml.string()});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const auto database = fixture.home() / "imported.kdbx";
    const auto imported = clitest::shell(fixture.home(),
                                         "keepassxc-cli import -p -t 100 '" + xml.string() + "' '" +
                                             database.string() + "'",
                                         "db-pass\ndb-pass\n");
    ASSERT_EQ(imported.exitCode, 0) << imported.text;
    // Just the two items with time-based seeds, as vorrel-cli has no code to compare for the
    // others.
    for (const char* title : {"Example", "Bare"}) {
        SCOPED_TRACE(title);
        // Both read the clock; a step that ends between them shows as a mismatch, so try again.
        bool same = false;
        std::string theirs;
        std::string ours;
        // At most three tries, ending at the first match. Codes that really differ fail all three,
        // while a step that ends between the two runs costs one try.
        for (int attempt = 0; attempt < 3 && !same; ++attempt) {
            theirs = clitest::shell(fixture.home(),
                                    "keepassxc-cli show -q -t '" + database.string() + "' '" +
                                        title + "'",
                                    "db-pass\n")
                         .text;
            ours = cli({"show", title, "--totp"}).out;
            // The shell's text may hold more than the code, so only its end is compared. The check
            // for empty comes first because every string ends with an empty one, and a failed run
            // of vorrel-cli would otherwise count as a match.
            same = !ours.empty() && theirs.ends_with(ours);
        }
        EXPECT_TRUE(same) << "keepassxc-cli: " << theirs << "vorrel-cli: " << ours;
    }
}

} // namespace
