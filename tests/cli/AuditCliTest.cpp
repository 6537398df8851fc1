// `vorrel-cli audit` on a vault with known weak, reused, old, http and one-time password items,
// with and without a small sorted breach list made here; it never prints a password.
#include "content/BreachedPasswordFile.h"
#include "tests/cli/CliRun.h"
#include "tests/cli/CliVault.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using json = nlohmann::json;

// The password weak also stands in the note's text, and shared is used by three items. The two
// strong ones occur once each, so that their items show a single finding: age or plain http.
const std::string weak = "password1";
const std::string shared = "vT8#qLw2!zR9@mKe5$pX";
const std::string strongOld = "Lp0(wE7*uY4&tR2^";
const std::string strongHttp = "Hj6%gF3@dS1!aQ9#";

// Builds the payload of a web login. The designation marks which field is the user name and which
// the password; the URL is what the http finding is about.
json login(const std::string& password, const std::string& url) {
    return {{"fields",
             {{{"name", "username"}, {"value", "sam"}, {"designation", "username"}},
              {{"name", "password"}, {"value", password}, {"designation", "password"}}}},
            {"URLs", {{{"url", url}}}}};
}

// Wraps a payload as one vault item. The creation time is put 100 seconds before the update, so
// the two are distinct and in order whatever age the caller asks for.
json item(const char* title, json payload, std::int64_t updatedAt,
          const char* type = "webforms.WebForm") {
    return {{"title", title},
            {"type", type},
            {"payload", std::move(payload)},
            {"members", {{"createdAt", updatedAt - 100}, {"updatedAt", updatedAt}}}};
}

// Eight items, seven of which are audited. Changing one shifts the summary counts in both tests,
// so they have to be changed together.
json description() {
    // Ages are counted back from the present, one day and 1825 days, so the fixture does not grow
    // old and turn the recent items into findings.
    const std::int64_t recently = std::time(nullptr) - 86400;
    const std::int64_t longAgo = std::time(nullptr) - 5 * 365 * 86400;
    // Has a password of its own, so that this item adds neither a reuse nor an http finding, just
    // the one-time password.
    json withCode = login("Xb3$nT8!qW5#eRy1", "https://code.example.com");
    withCode["sections"] = {{{"title", ""},
                             {"fields",
                              {{{"k", "concealed"},
                                {"n", "TOTP_1"},
                                {"v", "otpauth://totp/x?secret=JBFHX9CSUMMI2IFV"}}}}}};
    // Router keeps its password directly in the payload and not in a field list, so finding it in
    // the reuse group shows that both shapes are read. Note holds the weak password as plain text
    // and must not be counted. Ten iterations keep unlocking quick.
    return {{"password", clitest::password},
            {"iterations", 10},
            {"items",
             {item("Weak", login(weak, "https://weak.example.com"), recently),
              item("Shared one", login(shared, "https://one.example.com"), recently),
              item("Shared two", login(shared, "https://two.example.com"), recently),
              item("Old", login(strongOld, "https://old.example.com"), longAgo),
              item("Plain http", login(strongHttp, "http://plain.example.com"), recently),
              item("Code", withCode, recently),
              item("Router", {{"password", shared}}, recently, "passwords.Password"),
              item("Note", {{"notesPlain", weak}}, recently, "securenotes.SecureNote")}}};
}

class AuditCli : public testing::Test {
protected:
    // Puts the vault option before the subcommand and the test's own arguments after it. The
    // master password goes in as one line on standard input, and the fixture's home serves as both
    // HOME and the working directory.
    clitest::Result cli(const std::vector<std::string>& arguments) const {
        std::vector<std::string> all{"--vault", fixture.vaultPath(), "audit"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return clitest::run(all, std::string(clitest::password) + "\n", fixture.home(),
                            fixture.home());
    }
    // Looks for the whole password anywhere in the text, so it works for JSON and plain output
    // alike.
    static void expectNoPassword(const std::string& text) {
        for (const std::string& password : {weak, shared, strongOld, strongHttp}) {
            EXPECT_EQ(text.find(password), std::string::npos) << password;
        }
    }

    // GoogleTest builds a new fixture object for each test, so files that one test puts in home()
    // are not carried into the other.
    clitest::CliVault fixture{description()};
};

TEST_F(AuditCli, JsonNamesEachFinding) {
    const auto audited = cli({"--json"});
    ASSERT_EQ(audited.exitCode, 0) << audited.err;
    expectNoPassword(audited.out);
    // Parsing throws if anything besides the JSON document reaches standard output, such as a
    // prompt.
    const json report = json::parse(audited.out);
    // Keyed by title so that the checks do not depend on the order of the report. Titles must stay
    // unique: a duplicate would overwrite its namesake and make the size too small.
    std::map<std::string, json> items;
    for (const json& entry : report.at("items")) {
        items[entry.at("title").get<std::string>()] = entry;
    }
    EXPECT_EQ(items.size(), 7u) << "logins and password items, not the note";
    EXPECT_TRUE(items.at("Weak").at("weak").get<bool>());
    EXPECT_LE(items.at("Weak").at("strength").at("score").get<int>(), 2);
    EXPECT_FALSE(items.at("Weak").at("strength").at("crackTime").get<std::string>().empty());
    // The count includes the item itself: Shared one, Shared two and Router.
    EXPECT_EQ(items.at("Shared one").at("sharedBy"), 3);
    EXPECT_EQ(items.at("Router").at("reuseGroup"), items.at("Shared two").at("reuseGroup"));
    EXPECT_TRUE(items.at("Old").at("old").get<bool>());
    EXPECT_FALSE(items.at("Weak").at("old").get<bool>());
    EXPECT_EQ(items.at("Plain http").at("insecureWebsites"),
              json::array({"http://plain.example.com"}));
    EXPECT_TRUE(items.at("Code").at("oneTimePassword").get<bool>());
    // Null, not 0, keeps "not looked up" apart from "looked up and not found".
    EXPECT_TRUE(items.at("Weak").at("timesBreached").is_null()) << "no list given";
    const json& summary = report.at("summary");
    EXPECT_EQ(summary.at("audited"), 7);
    EXPECT_EQ(summary.at("weak"), 1);
    // Counts items, while reuseGroups counts distinct passwords: three items share one.
    EXPECT_EQ(summary.at("reused"), 3);
    EXPECT_EQ(summary.at("reuseGroups"), 1);
    EXPECT_EQ(summary.at("old"), 1);
    EXPECT_EQ(summary.at("insecureWebsites"), 1);
    EXPECT_EQ(summary.at("withOneTimePassword"), 1);
    // Six of the seven are logins and Code has a one-time password, which leaves 5. Router is a
    // password item and is not counted here.
    EXPECT_EQ(summary.at("loginsWithoutOneTimePassword"), 5);
    EXPECT_TRUE(summary.at("breached").is_null());
}

TEST_F(AuditCli, TheBreachListIsSearchedWhereItLies) {
    std::vector<std::string> lines = {BreachedPasswordFile::sha1Hex(weak) + ":24230577",
                                      BreachedPasswordFile::sha1Hex(shared) + ":2"};
    // Filler that matches no item, so the two real hashes lie somewhere among 3002 lines and have
    // to be searched for.
    for (int index = 0; index < 3000; ++index) {
        lines.push_back(BreachedPasswordFile::sha1Hex("other" + std::to_string(index)) + ":1");
    }
    // The lines were added in no order of their hashes, and the list has to be sorted by hash.
    std::ranges::sort(lines);
    const auto list = fixture.home() / "pwned.txt";
    {
        // The inner scope closes the stream, so the whole list is on disk before the program opens
        // it.
        std::ofstream out(list);
        for (const std::string& line : lines) {
            out << line << "\r\n";
        }
    }
    const auto audited = cli({"--breached", list.string()});
    ASSERT_EQ(audited.exitCode, 0) << audited.err;
    expectNoPassword(audited.out);
    // One for Weak and three for the items with the shared password.
    EXPECT_NE(audited.out.find("breached: 4\n"), std::string::npos) << audited.out;
    EXPECT_NE(audited.out.find("Weak\twebforms.WebForm\tweak (score "), std::string::npos)
        << audited.out;
    EXPECT_NE(audited.out.find("breached (seen 24230577 times)"), std::string::npos) << audited.out;
    EXPECT_NE(audited.out.find("Old\twebforms.WebForm\told (unchanged since "), std::string::npos)
        << audited.out;
    EXPECT_NE(audited.out.find("http (http://plain.example.com)"), std::string::npos);

    // A list that cannot be used has to end the run with an error, not with a report that reads as
    // if nothing was breached.
    const auto missing = cli({"--breached", (fixture.home() / "absent.txt").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("cannot be opened"), std::string::npos) << missing.err;
    const auto notes = fixture.home() / "notes.txt";
    // The temporary stream is closed at the end of this statement, so the text is written before
    // the run below.
    std::ofstream(notes) << "hello\n";
    const auto wrong = cli({"--breached", notes.string()});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_NE(wrong.err.find("is no list of SHA-1 hashes"), std::string::npos) << wrong.err;
}

} // namespace
