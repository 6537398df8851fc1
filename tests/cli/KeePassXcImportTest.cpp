#include "tests/cli/CliRun.h"
#include "tests/cli/CliVault.h"
#include "tools/make-vault/OpVaultWriter.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <sys/wait.h>

// The keepass-xml export as KeePassXC reads it: keepassxc-cli imports it into a new database and
// shows the entries back.
namespace {

struct Output {
    int exitCode = -1;
    std::string text;
};

// `command` run by the shell with `input` on its standard input; standard error goes with the
// output.
Output shell(const std::filesystem::path& folder, const std::string& command,
             const std::string& input) {
    const auto inputFile = folder / "kpxc-input";
    {
        std::FILE* file = std::fopen(inputFile.c_str(), "w");
        std::fwrite(input.data(), 1, input.size(), file);
        std::fclose(file);
    }
    const std::string line =
        "QT_QPA_PLATFORM=offscreen " + command + " < '" + inputFile.string() + "' 2>&1";
    Output output;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> pipe(::popen(line.c_str(), "r"), ::pclose);
    std::array<char, 4096> buffer{};
    while (const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) {
        output.text.append(buffer.data(), count);
    }
    const int status = ::pclose(pipe.release());
    output.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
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
    const auto imported =
        shell(fixture.home(),
              "keepassxc-cli import -p -t 100 '" + xml.string() + "' '" + database.string() + "'",
              "db-pass\ndb-pass\n");
    ASSERT_EQ(imported.exitCode, 0) << imported.text;

    const auto show = [&](const std::string& entry) {
        return shell(fixture.home(),
                     "keepassxc-cli show -s --all '" + database.string() + "' '" + entry + "'",
                     "db-pass\n");
    };
    const auto login = show("Logins/Northwind Mail");
    ASSERT_EQ(login.exitCode, 0) << login.text;
    for (const char* line :
         {"Title: Northwind Mail\n", "UserName: sam@example.com\n", "Password: p<&>\"ss,1\n",
          "URL: https://mail.example.com/login\n", "Notes: line one\nline \"two\", with comma\n",
          "pin: 4242\n", "KP2A_URL: https://m.example.com\n"}) {
        EXPECT_NE(login.text.find(line), std::string::npos) << line << "\n" << login.text;
    }
    const auto card = show("Credit Cards/Travel card");
    EXPECT_NE(card.text.find("verification number: 321\n"), std::string::npos) << card.text;
    EXPECT_NE(card.text.find("number: 5555 4444\n"), std::string::npos) << card.text;
    const auto energy = show("Logins/\u00d8rsted Energi");
    EXPECT_NE(energy.text.find("Password: Vindm\u00f8lle\n"), std::string::npos) << energy.text;
    const auto note = show("Secure Notes/Lock, \"bike\"");
    EXPECT_NE(note.text.find("Notes: 4-1-7-9"), std::string::npos) << note.text;
    EXPECT_EQ(show("Trash/Old login").exitCode, 0);

    const auto listing =
        shell(fixture.home(), "keepassxc-cli ls -R -f '" + database.string() + "'", "db-pass\n");
    ASSERT_EQ(listing.exitCode, 0) << listing.text;
    EXPECT_EQ(listing.text.find("Deleted"), std::string::npos) << "no tombstone";
    EXPECT_EQ(listing.text.find("Work"), std::string::npos) << "no folder item";
}

TEST(KeePassXcImport, AnOpVaultsAttachmentsArriveAsTheEntrysAttachments) {
    ASSERT_EQ(std::system("command -v keepassxc-cli > /dev/null"), 0)
        << "keepassxc-cli is missing: scripts/install-deps.sh installs keepassxc";
    const testsupport::TempDir home;
    const auto vault = home.path() / "Files.opvault";
    // Bytes a text would not keep: NUL, CR LF and a lone CR in one, every ASCII code in the other.
    std::string everyByte;
    for (int value = 1; value < 128; ++value) {
        everyByte += static_cast<char>(value);
    }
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
    const auto imported =
        shell(home.path(),
              "keepassxc-cli import -p -t 100 '" + xml.string() + "' '" + database.string() + "'",
              "db-pass\ndb-pass\n");
    ASSERT_EQ(imported.exitCode, 0) << imported.text;
    for (const auto& [name, contents] : {std::pair{std::string("line ends.bin"), lineEnds},
                                         std::pair{std::string("every byte.bin"), everyByte}}) {
        const auto file = home.path() / ("out-" + name);
        const auto saved = shell(home.path(),
                                 "keepassxc-cli attachment-export '" + database.string() +
                                     "' 'Logins/Files' '" + name + "' '" + file.string() + "'",
                                 "db-pass\n");
        ASSERT_EQ(saved.exitCode, 0) << saved.text;
        std::ifstream in(file, std::ios::binary);
        std::ostringstream read;
        read << in.rdbuf();
        EXPECT_EQ(read.str(), contents) << name;
    }
}

} // namespace
