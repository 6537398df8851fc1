/*
 * Feeds the program a vault full of control sequences and checks that listings, messages, fields,
 * JSON and the KeePass export do not pass them on to a terminal. HostileText builds that vault
 * from hostileDescription for each test and runs the program either with captured streams or on a
 * terminal. firstHostile scans what comes back, and the tests also look for the visible escapes,
 * since output that merely dropped the controls would pass the scan alone.
 */
#include "tests/cli/CliRun.h"
#include "tests/cli/CliVault.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>

// A vault whose index and payloads hold terminal escape sequences, run through the real
// vorrel-cli: what a terminal would obey must reach it only as visible escapes.
namespace {

using namespace std::string_literals;
using clitest::CliVault;

const std::string typed = std::string(clitest::password) + "\n";
// The first sequence sets a terminal's window title and the second clears the screen. The ellipsis
// is ordinary text of several bytes and must come through unescaped.
const std::string hostileTitle = "atof\x1b]0;PWNED\x07\x1b[2J…";
const std::string shownTitle = "atof\\x1b]0;PWNED\\x07\\x1b[2J…";
// The s suffix keeps the bytes after the NUL; a plain literal would end at "nul". The sequence
// conceals the text after it and U+202E reverses its direction.
const std::string hostilePassword = "nul\0pw\x1b[8m\u202e"s;
const char* const loginIdentifier = "A0000000000000000000000000000001";
const char* const folderIdentifier = "F0000000000000000000000000000001";

nlohmann::json hostileDescription() {
    // The hostile text sits in values, labels and a section title, as these are printed in
    // different places. Three backspaces after "sam" would leave only "root" on screen, and in the
    // notes a cursor-up sequence and a lone carriage return would overwrite earlier text.
    const nlohmann::json login = {
        {"fields",
         {{{"name", "user\u202e"},
           {"value", "sam\x08\x08\x08root"},
           {"type", "T"},
           {"designation", "username"}},
          {{"name", "password"},
           {"value", hostilePassword},
           {"type", "P"},
           {"designation", "password"}}}},
        {"sections",
         {{{"name", "more"},
           {"title", "Sec\u202etion"},
           {"fields", {{{"k", "string"}, {"n", "x"}, {"t", "la\x1b[1mbel"}, {"v", "v\u0085"}}}}}}},
        {"notesPlain", "first line\nsecond\r\n\x1b[1Athird\rforged"}};
    // The third item shares the word "atof" with the login, so that a search for it is ambiguous.
    return {{"password", clitest::password},
            {"iterations", 10},
            {"seed", 29},
            {"items",
             {{{"identifier", folderIdentifier},
               {"type", "system.folder.Regular"},
               {"title", "Dir\u2066\u202eevil"}},
              {{"identifier", loginIdentifier},
               {"title", hostileTitle},
               {"location", "https://x.example/\u009b31m"},
               {"folder", folderIdentifier},
               {"payload", login}},
              {{"identifier", "A0000000000000000000000000000002"},
               {"title", "atof \x1b[Acopy"},
               {"payload", {{"notesPlain", "x"}}}}}}};
}

// The first byte or character a terminal would act on, or would use to reorder or overwrite
// text, with its offset; empty when there is none. Line feeds, tabs and carriage returns right
// before a line feed (a terminal shows each line feed as "\r\n") are fine.
std::string firstHostile(const std::string& text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Where char is signed, the bytes of a UTF-8 character are negative and would pass for
        // controls below 0x20 without this cast.
        const auto byte = static_cast<unsigned char>(text[at]);
        // Accepts a run of carriage returns that ends in a line feed. A note's own "\r\n" becomes
        // "\r\r\n" on a terminal, and the first of the two must pass as well. In "\rforged" the
        // next other character is "f", so that one is reported.
        const bool lineEnd = byte == '\r' &&
                             text.find_first_not_of('\r', at) != std::string::npos &&
                             text[text.find_first_not_of('\r', at)] == '\n';
        if ((byte < 0x20 && byte != '\n' && byte != '\t' && !lineEnd) || byte == 0x7f) {
            return "control " + std::to_string(byte) + " at " + std::to_string(at);
        }
        // These take two or three bytes in UTF-8 and are compared whole, because a lone byte such
        // as 0x9b can be part of a harmless character. They are the four that the vault's texts
        // use.
        for (const char* hidden : {"\u009b", "\u0085", "\u202e", "\u2066"}) {
            if (text.compare(at, std::string(hidden).size(), hidden) == 0) {
                return "hidden control at " + std::to_string(at);
            }
        }
    }
    return {};
}

class HostileText : public testing::Test {
protected:
    clitest::Result run(std::vector<std::string> arguments) const {
        // The option goes ahead of the subcommand, so the tests list only what differs. The vector
        // is the function's own copy, and the caller's list stays as it was.
        arguments.insert(arguments.begin(), {"--vault", m_fixture.vaultPath()});
        return clitest::run(arguments, typed, m_fixture.home(), m_fixture.home());
    }
    // The password is passed without the newline that the other kind of run needs.
    clitest::TerminalResult runOnTerminal(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {"--vault", m_fixture.vaultPath()});
        return clitest::runOnTerminal(arguments, clitest::password, m_fixture.home());
    }

    CliVault m_fixture{hostileDescription()};
};

TEST_F(HostileText, ListingsAndMessagesShowControlsAsEscapesOnEitherStream) {
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::vector<std::string> shown;
    };
    // Exit code 7 stands for a search with several matches and 6 for a field that is not there. In
    // the notes, later lines are indented by four spaces so they do not read as fields of their
    // own; "\r\n" stays and the lone carriage return turns into \x0d.
    const Case cases[] = {
        {{"list"},
         0,
         {shownTitle + "\thttps://x.example/\\u009b31m\n", "atof \\x1b[Acopy\t\n",
          "Dir\\u2066\\u202eevil"}},
        // Several match: the list goes to standard error.
        {{"show", "atof"}, 7, {loginIdentifier + "\t"s + "webforms.WebForm\t" + shownTitle}},
        {{"show", folderIdentifier}, 0, {"Dir\\u2066\\u202eevil\n", shownTitle}},
        {{"show", loginIdentifier, "--field", "nothing"},
         6,
         {"\"" + shownTitle + "\" has no field labelled \"nothing\""}},
        {{"show", loginIdentifier},
         0,
         {shownTitle + "\nwebforms.WebForm\n", "username: sam\\x08\\x08\\x08root\n",
          "\nSec\\u202etion\nla\\x1b[1mbel: v\\u0085\n",
          "notes: first line\n    second\r\n    \\x1b[1Athird\\x0dforged\n"}},
        {{"show", loginIdentifier, "--reveal"}, 0, {"password: nul\\x00pw\\x1b[8m\\u202e\n"}},
    };
    for (const Case& tried : cases) {
        const clitest::Result result = run(tried.arguments);
        const std::string where = testing::PrintToString(tried.arguments);
        EXPECT_EQ(result.exitCode, tried.exitCode) << where << result.err;
        // The streams are scanned apart, but the expected texts are sought in both together, so a
        // case need not say where its text appears.
        EXPECT_EQ(firstHostile(result.out), "") << where;
        EXPECT_EQ(firstHostile(result.err), "") << where;
        for (const std::string& text : tried.shown) {
            EXPECT_NE((result.out + result.err).find(text), std::string::npos)
                << where << " lacks " << text << " in\n"
                << result.out << result.err;
        }
    }
}

TEST_F(HostileText, AFieldGoesRawToAPipeForScriptsAndEscapedToATerminal) {
    const clitest::Result piped = run({"show", loginIdentifier, "--field", "password"});
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    // The bytes match exactly, NUL included, so a script receives the true password with one line
    // feed added.
    EXPECT_EQ(piped.out, hostilePassword + "\n");

    const clitest::TerminalResult shown =
        runOnTerminal({"show", loginIdentifier, "--field", "password"});
    EXPECT_EQ(shown.exitCode, 0) << shown.out;
    EXPECT_EQ(firstHostile(shown.out), "") << shown.out;
    // The terminal turns the closing line feed into "\r\n".
    EXPECT_NE(shown.out.find("nul\\x00pw\\x1b[8m\\u202e\r\n"), std::string::npos) << shown.out;

    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"list"}, {"show", loginIdentifier, "--reveal"}}) {
        const clitest::TerminalResult result = runOnTerminal(arguments);
        EXPECT_EQ(result.exitCode, 0) << result.out;
        EXPECT_EQ(firstHostile(result.out), "") << result.out;
        EXPECT_NE(result.out.find(shownTitle), std::string::npos) << result.out;
    }
}

TEST_F(HostileText, JsonEscapesControlsItself) {
    const clitest::Result result = run({"show", loginIdentifier, "--json", "--reveal"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The text sought stops before U+202E, which JSON allows unescaped, so the test does not
    // depend on how that character is written.
    EXPECT_NE(result.out.find("nul\\u0000pw\\u001b[8m"), std::string::npos) << result.out;
    // Line feeds are not in the list because JSON may use them between its values.
    for (const char control : {'\0', '\x1b', '\b', '\r'}) {
        EXPECT_EQ(result.out.find(control), std::string::npos) << static_cast<int>(control);
    }
}

TEST_F(HostileText, KeePassExportNamesEachFieldWhoseControlsItLeavesOut) {
    const auto file = m_fixture.home() / "out.xml";
    const auto result = run({"export", "--format", "keepass-xml", "--output", file.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(firstHostile(result.err), "");
    const std::string cannot = ", which KeePass XML cannot carry; it is written without them\n";
    // A control is named once per field, in order of first appearance: the title holds \x1b twice
    // but is reported as "\x1b, \x07". The lone carriage return in the notes is not named, since
    // XML can carry it.
    for (const std::string& line :
         {"vorrel-cli: \"" + shownTitle + "\": the field \"Title\" held \\x1b, \\x07" + cannot,
          "vorrel-cli: \"" + shownTitle + "\": the field \"UserName\" held \\x08" + cannot,
          "vorrel-cli: \"" + shownTitle + "\": the field \"Password\" held \\x00, \\x1b" + cannot,
          "vorrel-cli: \"" + shownTitle + "\": the field \"Notes\" held \\x1b" + cannot,
          "vorrel-cli: \"atof \\x1b[Acopy\": the field \"Title\" held \\x1b" + cannot}) {
        EXPECT_NE(result.err.find(line), std::string::npos) << line << "\nin\n" << result.err;
    }
    // Named, never shown: the password itself is not on standard error.
    EXPECT_EQ(result.err.find("pw"), std::string::npos) << result.err;

    std::ifstream in(file, std::ios::binary);
    const std::string xml{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Only the NUL and the escape byte are gone; the rest of the sequence remains as plain text,
    // and U+202E stays because XML allows it.
    EXPECT_NE(xml.find(">nulpw[8m\u202e</Value>"), std::string::npos) << xml;
}

} // namespace
