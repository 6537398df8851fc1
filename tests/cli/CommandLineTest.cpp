// The parsing of vorrel-cli's arguments, without running the program: every message a usage
// error prints, and what a valid command line holds.
#include "cli/CommandLine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Each row is a full argument list and the exact text parse() must return as its error. The whole
// message is compared, so a change of wording in the parser has to be repeated here.
TEST(CommandLine, EachUsageErrorSaysItsFirstProblem) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    // Several rows hold two problems on purpose, to fix which one is reported: the first from the
    // left. With "--bogus=1" before "--json=yes" the unknown option is named, while "--json=yes"
    // before "--bogus" gives "--json takes no value". In the row with "zip" the bad format is
    // named although an unknown option follows it, so a value is judged before later words are.
    const Case cases[] = {
        {{}, "no command given (list, show, export, audit or attachment)"},
        {{"list", "-vault", "x"}, "unknown option -vault"},
        {{"list", "-hh"}, "unknown option -hh"},
        {{"list", "-h=1"}, "unknown option -h=1"},
        {{"list", "--bogus=1", "--json=yes"}, "unknown option --bogus"},
        {{"show", "x", "--json=yes", "--bogus"}, "--json takes no value"},
        {{"show", "x", "--field"}, "--field needs a value"},
        {{"export", "--format", "zip", "--bogus"},
         "unknown format \"zip\" (keepass-xml, csv or bitwarden-json)"},
        {{"export", "--format=csv"}, "export needs --output FILE"},
        {{"export", "--output", "x"}, "export needs --format"},
        {{"export", "y", "--format", "csv", "--output", "x"},
         "export takes no argument but its options"},
        {{"list", "a", "b"}, "list takes at most one pattern"},
        {{"show"}, "show takes one title or identifier"},
        {{"copy"}, "unknown command \"copy\""},
        {{"list", "--json"}, "--json belongs to another command"},
        {{"show", "x", "--force"}, "--force belongs to another command"},
        {{"show", "x", "--json", "--field", "f"}, "--field and --json exclude each other"},
        // Which of two values was meant is not known.
        {{"show", "x", "--field", "a", "--field=b"}, "--field is given twice"},
        {{"--vault", "v", "list", "--vault", "v"}, "--vault is given twice"},
        {{"--vault", "", "list"}, "--vault needs a value, not an empty one"},
        {{"export", "--format=csv", "--output="}, "--output needs a value, not an empty one"},
        {{"show", "x", "--totp", "--reveal"}, "--totp excludes --field, --json and --reveal"},
        {{"list", "--totp"}, "--totp belongs to another command"},
        {{"audit", "x"}, "audit takes no argument but its options"},
        {{"audit", "--breached"}, "--breached needs a value"},
        {{"show", "x", "--breached", "f"}, "--breached belongs to another command"},
        {{"audit", "--reveal"}, "--reveal belongs to another command"},
        {{"attachment", "x", "--output", "f"},
         "attachment takes the item's title or identifier and the attachment's name"},
        {{"attachment", "x", "a", "b", "--output", "f"},
         "attachment takes the item's title or identifier and the attachment's name"},
        {{"attachment", "x", "a"}, "attachment needs --output FILE"},
        {{"attachment", "x", "a", "--output", "f", "--reveal"},
         "--reveal belongs to another command"},
        {{"attachment", "x", "a", "--output", "f", "--format", "csv"},
         "--format belongs to another command"},
    };
    for (const Case& tested : cases) {
        const auto line = CommandLine::parse(tested.arguments);
        // A line that parses has no error to read, so the test stops here and prints the arguments
        // concerned.
        ASSERT_FALSE(line.has_value()) << testing::PrintToString(tested.arguments);
        EXPECT_EQ(line.error(), tested.message) << testing::PrintToString(tested.arguments);
    }
}

TEST(CommandLine, OptionsStandAnywhereAndValuesComeBackByteForByte) {
    // The byte 0xff cannot occur in UTF-8, while 0xc3 0x98 is a valid letter (Ø). A parser that
    // decoded and encoded the path again would change the first, so comparing vaultPath with this
    // string shows that the bytes pass through untouched.
    const std::string path = "/tmp/v\xff\xc3\x98.agilekeychain";
    const auto line = CommandLine::parse(
        {"--vault=/elsewhere", "show", "--field", "--json", "-", "--vault", path, "--", "--x"});
    ASSERT_FALSE(line.has_value()) << "two arguments after show";
    // "--field" takes the very next word as its value, whatever it looks like. So "--json" becomes
    // the field's label and the json flag stays false, and "--reveal" after "--" becomes the item
    // to show.
    const auto shown =
        CommandLine::parse({"show", "--field", "--json", "--vault", path, "--", "--reveal"});
    ASSERT_TRUE(shown.has_value()) << shown.error();
    EXPECT_EQ(shown->command, CommandLine::Command::Show);
    EXPECT_EQ(shown->vaultPath, path);
    EXPECT_EQ(shown->field, "--json") << "a value may begin with dashes";
    EXPECT_FALSE(shown->json);
    EXPECT_EQ(shown->argument, "--reveal") << "after --, everything is an argument";

    // "--=..." ends the options as "--" does.
    const auto exported =
        CommandLine::parse({"export", "--format=bitwarden-json", "--output=-", "--force", "--=x"});
    ASSERT_TRUE(exported.has_value()) << exported.error();
    EXPECT_EQ(exported->command, CommandLine::Command::Export);
    // The format is a pointer that is dereferenced on the next line, so a null one must end the
    // test here.
    ASSERT_NE(exported->format, nullptr);
    EXPECT_EQ(exported->format->name, "bitwarden-json");
    EXPECT_EQ(exported->output, "-");
    EXPECT_TRUE(exported->force);

    // Here an option stands before the command. Whether "--json" fits can therefore be decided
    // only once "audit" has been read, and not while the option itself is being taken in.
    const auto audit = CommandLine::parse({"--json", "audit", "--breached=/tmp/hashes.txt"});
    ASSERT_TRUE(audit.has_value()) << audit.error();
    EXPECT_EQ(audit->command, CommandLine::Command::Audit);
    EXPECT_TRUE(audit->json);
    EXPECT_EQ(audit->breached, "/tmp/hashes.txt");
    const auto code = CommandLine::parse({"show", "Bank", "--totp"});
    ASSERT_TRUE(code.has_value()) << code.error();
    EXPECT_TRUE(code->totp);

    // Asking for help outranks the other checks: "--format" does not belong to show and would
    // otherwise be a usage error, yet the line parses and the command becomes Help instead of
    // Show.
    for (const char* help : {"-h", "--help"}) {
        const auto asked = CommandLine::parse({"show", help, "--format", "csv"});
        ASSERT_TRUE(asked.has_value()) << help;
        EXPECT_EQ(asked->command, CommandLine::Command::Help);
    }
}

} // namespace
