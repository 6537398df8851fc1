// The viewer never changes a vault: a whole session through the real storyboard and controllers
// leaves the vault's storage exactly as it was, and the vault's files are opened for reading only.

#include "agilekeychain/VaultItem.h"
#include "tests/reliability/AppSession.h"
#include "tests/reliability/FolderSnapshot.h"
#include "tests/reliability/OpenRecorder.h"
#include "tests/reliability/SessionHome.h"
#include "toolkit/Alert.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

namespace reliability {
namespace {

using json = nlohmann::json;

json sessionVault() {
    const json login = {
        {"fields",
         {{{"name", "username"}, {"value", "ann"}, {"designation", "username"}},
          {{"name", "password"}, {"value", "s3cret"}, {"designation", "password"}}}},
        {"URLs", {{{"url", "https://example.com/login"}}}}};
    const json mail = {
        {"fields",
         {{{"name", "Email"}, {"value", "bo@example.com"}, {"designation", "username"}},
          {{"name", "Passwd"}, {"value", "p\u00e4ss"}, {"designation", "password"}}}}};
    return {{"seed", 5},
            {"items",
             {{{"identifier", "LOGIN"}, {"title", "Example"}, {"payload", login}},
              {{"identifier", "MAIL"}, {"title", "Mail"}, {"payload", mail}},
              {{"identifier", "NOTE"},
               {"type", "securenotes.SecureNote"},
               {"title", "Note"},
               {"payload", {{"notesPlain", "a note"}}}},
              // Shown with a failure, not decrypted: that path must not write either.
              {{"identifier", "GONE"}, {"title", "Gone"}, {"noFile", true}}}},
            {"extraRows", json::array({json::array({"short", "row"})})}};
}

// Ages every entry of the tree, so that a write during the session cannot fall in the same tick
// of the file system's clock as the writing of the vault and keep its modification time.
void ageTree(const std::filesystem::path& folder) {
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    std::filesystem::last_write_time(folder, past);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_symlink()) {
            std::filesystem::last_write_time(entry.path(), past);
        }
    }
}

struct SessionRecord {
    bool confirmed = false;
    bool wrongPasswordRefused = false;
    bool unlocked = false;
    std::vector<std::string> titles; // as the outline shows them
    std::map<std::string, QString> shownTexts;
    std::map<std::string, std::vector<QString>> copiedAndRevealed; // of the logins
    QStringList alerts;
    std::vector<OpenRecorder::Open> opens;
};

// Select the vault, unlock it with a wrong and then the right password, show every item, and on
// every login copy the username and the password and reveal the password.
SessionRecord runFullSession() {
    SessionRecord record;
    Alert::answerNextAlerts(100);
    {
        const OpenRecorder recorder;
        {
            AppSession session;
            record.confirmed = session.confirmFoundVault();
            record.wrongPasswordRefused = !session.submitPassword(QStringLiteral("wrong password"));
            record.unlocked = session.submitPassword(QString::fromLatin1(SessionHome::password));
            for (const auto& item : session.itemsShown()) {
                const std::string title(item->title());
                record.titles.push_back(title);
                session.selectItem(item);
                record.shownTexts[title] = session.shownText();
                if (session.webFormPane() != nullptr) {
                    record.copiedAndRevealed[title] = session.copyAndReveal();
                }
            }
        }
        record.opens = recorder.opens();
    }
    record.alerts = Alert::takeAnsweredTexts();
    Alert::answerNextAlerts(0);
    return record;
}

void expectAFullSession(const SessionRecord& record) {
    EXPECT_TRUE(record.confirmed);
    EXPECT_TRUE(record.wrongPasswordRefused);
    ASSERT_TRUE(record.unlocked);
    // Grouped by type, then by title.
    EXPECT_EQ(record.titles, (std::vector<std::string>{"Note", "Example", "Gone", "Mail"}));
    const std::map<std::string, QString> shown = {
        {"Example", QStringLiteral("ann/s3cret")},
        {"Gone", QStringLiteral("/")}, // the pane shows the failure and empty fields
        {"Mail", QStringLiteral("bo@example.com/p\u00e4ss")},
        {"Note", record.shownTexts.contains("Note") ? record.shownTexts.at("Note") : QString()}};
    EXPECT_EQ(record.shownTexts, shown);
    EXPECT_TRUE(shown.at("Note").contains(QStringLiteral("a note")))
        << shown.at("Note").toStdString();
    const std::map<std::string, std::vector<QString>> copied = {
        {"Example", {QStringLiteral("ann"), QStringLiteral("s3cret"), QStringLiteral("s3cret")}},
        {"Gone", {QString(), QString(), QString()}},
        {"Mail",
         {QStringLiteral("bo@example.com"), QStringLiteral("p\u00e4ss"),
          QStringLiteral("p\u00e4ss")}}};
    EXPECT_EQ(record.copiedAndRevealed, copied);
    EXPECT_EQ(record.alerts, QStringList{});
}

TEST(ReadOnly, AFullSessionLeavesTheVaultsStorageAsItWas) {
    const SessionHome home;
    home.writeVault(sessionVault());
    ageTree(home.dropbox());
    const FolderSnapshot before(home.dropbox());
    ASSERT_GE(before.entryCount(), 8U); // Dropbox/Apps/1Password/vault/data/default and 5 files

    const SessionRecord record = runFullSession();
    expectAFullSession(record);

    const std::vector<std::string> differences =
        FolderSnapshot(home.dropbox()).differencesFrom(before);
    std::string listed;
    for (const std::string& difference : differences) {
        listed += "\n  " + difference;
    }
    EXPECT_TRUE(differences.empty()) << "the session changed the vault's storage:" << listed;
    // The session did write, but only its settings.
    EXPECT_TRUE(std::filesystem::exists(home.settingsFile()));
}

TEST(ReadOnly, TheVaultsFilesAreOpenedForReadingOnly) {
    const SessionHome home;
    home.writeVault(sessionVault());
    const SessionRecord record = runFullSession();
    expectAFullSession(record);

    const std::string main = (home.vaultFolder() / "data" / "default").string() + "/";
    std::set<std::string> seen;
    for (const OpenRecorder::Open& open : record.opens) {
        if (!open.path.starts_with(home.vaultFolder().string())) {
            continue;
        }
        // The vault folder itself, opened as the handle below which its files are opened.
        if ((open.requestedFlags & O_DIRECTORY) == 0) {
            seen.insert(open.path);
        }
        constexpr int writing = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND;
        EXPECT_EQ(open.requestedFlags & writing, 0)
            << open.path << " opened with flags 0" << std::oct << open.requestedFlags;
        if (open.grantedFlags >= 0) {
            EXPECT_EQ(open.grantedFlags & O_ACCMODE, O_RDONLY) << open.path;
        }
    }
    // Every file the session reads was seen: the key file on each unlock attempt, the index, the
    // item files (the missing one too, whose open fails) and the password hint, which the unlock
    // scene looks for (missing here too).
    const std::set<std::string> expected = {main + "encryptionKeys.js", main + "contents.js",
                                            main + "LOGIN.1password",   main + "MAIL.1password",
                                            main + "NOTE.1password",    main + "GONE.1password",
                                            main + ".password.hint"};
    EXPECT_EQ(seen, expected);
}

} // namespace
} // namespace reliability
