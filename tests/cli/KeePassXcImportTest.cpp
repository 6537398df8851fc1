#include "tests/cli/CliRun.h"
#include "tests/cli/CliVault.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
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
    const auto login = show("Work/Northwind Mail");
    ASSERT_EQ(login.exitCode, 0) << login.text;
    for (const char* line :
         {"Title: Northwind Mail\n", "UserName: sam@example.com\n", "Password: p<&>\"ss,1\n",
          "URL: https://mail.example.com/login\n", "Notes: line one\nline \"two\", with comma\n",
          "pin: 4242\n", "KP2A_URL: https://m.example.com\n"}) {
        EXPECT_NE(login.text.find(line), std::string::npos) << line << "\n" << login.text;
    }
    const auto card = show("Travel card");
    EXPECT_NE(card.text.find("verification number: 321\n"), std::string::npos) << card.text;
    EXPECT_NE(card.text.find("number: 5555 4444\n"), std::string::npos) << card.text;
    const auto energy = show("\u00d8rsted Energi");
    EXPECT_NE(energy.text.find("Password: Vindm\u00f8lle\n"), std::string::npos) << energy.text;
    const auto note = show("Lock, \"bike\"");
    EXPECT_NE(note.text.find("Notes: 4-1-7-9"), std::string::npos) << note.text;
    EXPECT_EQ(show("Recycle Bin/Old login").exitCode, 0);

    const auto listing =
        shell(fixture.home(), "keepassxc-cli ls -R -f '" + database.string() + "'", "db-pass\n");
    ASSERT_EQ(listing.exitCode, 0) << listing.text;
    EXPECT_EQ(listing.text.find("Deleted"), std::string::npos) << "no tombstone";
    // The folder is a group, not an entry of its own.
    EXPECT_NE(listing.text.find("Work/\nWork/Northwind Mail\n"), std::string::npos) << listing.text;
    EXPECT_EQ(listing.text.find("\nWork\n"), std::string::npos) << "no folder item";
}

} // namespace
