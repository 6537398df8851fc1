// Vault ▸ Health Report… through the real storyboard: the audit runs on its worker with
// progress, the table shows each login's findings and no password, a row shows its item, Cancel
// stops it, a breach list made here is searched, and the lock empties and closes the report.
#include "app/ApplicationMain.h"
#include "app/AuthViewController.h"
#include "app/HealthReportViewController.h"
#include "app/MainMenuBar.h"
#include "app/MainViewController.h"
#include "app/VaultViewController.h"
#include "content/BreachedPasswordFile.h"
#include "detail/VaultItemDetailViewController.h"
#include "resources/MainStoryboard.h"
#include "tests/app/AppEnvironment.h"
#include "tests/support/StdoutCapture.h"

#include <fstream>
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

using apptest::AppEnvironment;
using apptest::settle;

// Builds one login as the JSON of a vault item. The update time is 86400 seconds, one day, before
// now, so the item has the same age whenever the test runs. In these nested braces a list of pairs
// that start with a string becomes an object, and other lists become arrays, so the number of
// braces matters.
nlohmann::json login(const std::string& title, const std::string& password,
                     const std::string& url) {
    return {{"title", title},
            {"members", {{"updatedAt", QDateTime::currentSecsSinceEpoch() - 86400}}},
            {"payload",
             {{"fields",
               {{{"name", "username"}, {"value", "sam"}, {"designation", "username"}},
                {{"name", "password"}, {"value", password}, {"designation", "password"}}}},
              {"URLs", {{{"url", url}}}}}}};
}

// Starts the main window on a remembered vault with three logins and leaves it locked. A test then
// calls unlock(), openReport() and waitForReport(), in that order, before it reads the table.
class HealthReport : public testing::Test {
protected:
    void SetUp() override {
        // Mail has a weak password of its own. Shop and Bank share a strong one, so they are
        // reused but not weak, and Shop's address is plain http.
        m_environment.writeVault("Dropbox/Apps/1Password/1Password.agilekeychain",
                                 apptest::smallVault({
                                     login("Mail", "password1", "https://mail.example.com"),
                                     login("Shop", "vT8#qLw2!zR9@mKe5$pX", "http://shop.example"),
                                     login("Bank", "vT8#qLw2!zR9@mKe5$pX", "https://bank.example"),
                                 }));
        // Must be written before the window is made, so that it starts on this vault's unlock
        // scene and not on the choice of a vault.
        m_environment.writeSettingsFile("[General]\nvaultPath=" + m_environment.foundVaultPath() +
                                        "\nvaultHost=2\n");
        // Keeps what the start prints out of the test's output.
        testsupport::StdoutCapture quiet;
        m_window = ApplicationMain::makeMainWindow(mainStoryboard());
        settle();
        m_menus = m_window->findChild<MainMenuBar*>();
        ASSERT_NE(m_menus, nullptr);
    }
    void TearDown() override {
        // The window goes while m_environment, with the vault's files, still exists.
        m_window.reset();
        settle();
    }

    // The cast is to a reference, so a window of another type throws instead of giving null.
    MainViewController& root() const { return dynamic_cast<MainViewController&>(*m_window); }

    void unlock() {
        testsupport::StdoutCapture quiet;
        AuthViewController* auth = nullptr;
        for (ViewController* child : root().childViewControllers()) {
            // Keeps the first match, and later children don't replace it.
            auth = auth != nullptr ? auth : dynamic_cast<AuthViewController*>(child);
        }
        // A failed ASSERT returns from this helper only, not from the test that called it, so the
        // tests make checks of their own afterwards.
        ASSERT_NE(auth, nullptr);
        QTest::keyClicks(auth->passwordField(), QStringLiteral("right password"));
        QTest::keyClick(auth->passwordField(), Qt::Key_Return);
        settle();
        ASSERT_TRUE(root().isUnlocked());
    }

    // Goes through the menu action as a user would. Gives null if no report was presented, which
    // callers check before using it.
    HealthReportViewController* openReport() {
        m_menus->healthReportAction()->trigger();
        settle();
        for (ViewController* presented : root().presentedViewControllers()) {
            if (auto* report = dynamic_cast<HealthReportViewController*>(presented)) {
                return report;
            }
        }
        return nullptr;
    }

    static bool waitForReport(HealthReportViewController* report) {
        // Qt's events keep being handled while this waits, so the worker's result can arrive. It
        // gives up after 20000 ms and returns false.
        return QTest::qWaitFor([report] { return !report->isAuditing(); }, 20000);
    }

    // Finds a row by its title in column 0, so tests don't depend on the order of the rows. An
    // unknown title gives an empty list, which must not be indexed.
    static QStringList row(const QTableWidget* table, const QString& title) {
        for (int index = 0; index < table->rowCount(); ++index) {
            if (table->item(index, 0)->text() == title) {
                QStringList cells;
                for (int column = 0; column < table->columnCount(); ++column) {
                    cells << table->item(index, column)->text();
                }
                return cells;
            }
        }
        return {};
    }

    // Declared before m_window and so destroyed after it.
    AppEnvironment m_environment;
    std::unique_ptr<ViewController> m_window;
    // Belongs to the window, and is not to be used once m_window is reset.
    MainMenuBar* m_menus = nullptr;
};

TEST_F(HealthReport, ShowsEachLoginsFindingsAndNoPassword) {
    EXPECT_FALSE(m_menus->healthReportAction()->isEnabled()) << "locked: nothing to report";
    unlock();
    ASSERT_TRUE(m_menus->healthReportAction()->isEnabled());
    HealthReportViewController* report = openReport();
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(waitForReport(report));
    QTableWidget* table = report->reportTable();
    ASSERT_EQ(table->rowCount(), 3);
    using C = HealthReportViewController;
    const QStringList mail = row(table, QStringLiteral("Mail"));
    // Checked before the columns are indexed, as a missing row would be an empty list.
    ASSERT_EQ(mail.size(), C::ColumnCount);
    EXPECT_TRUE(mail[C::StrengthColumn].contains(u"weak")) << mail.join(u'|').toStdString();
    EXPECT_TRUE(mail[C::ReusedColumn].isEmpty());
    EXPECT_EQ(mail[C::OneTimeColumn], QStringLiteral("no"));
    const QStringList shop = row(table, QStringLiteral("Shop"));
    EXPECT_EQ(shop[C::WebsiteColumn], QStringLiteral("http://shop.example"));
    // The count includes the login itself: Shop and Bank make 2.
    EXPECT_TRUE(shop[C::ReusedColumn].startsWith(u"2 items"))
        << shop[C::ReusedColumn].toStdString();
    EXPECT_FALSE(shop[C::StrengthColumn].contains(u"weak"));
    // Looks through every cell of the table, not only the columns about passwords, for either
    // password or the start of it.
    for (int index = 0; index < table->rowCount(); ++index) {
        for (int column = 0; column < table->columnCount(); ++column) {
            const QString text = table->item(index, column)->text();
            EXPECT_FALSE(text.contains(u"password1") || text.contains(u"vT8#")) << index;
        }
    }
    // Only Mail counts as weak.
    EXPECT_TRUE(report->summaryLabel()->text().contains(u"Weak: 1"))
        << report->summaryLabel()->text().toStdString();

    // A row shows its item in the window.
    table->setCurrentCell(
        static_cast<int>(table->row(table->findItems(QStringLiteral("Bank"), Qt::MatchExactly)[0])),
        0);
    settle();
    ASSERT_NE(root().vaultViewController(), nullptr);
    VaultItemDetailViewController* detail =
        root().vaultViewController()->vaultItemDetailViewController();
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(detail->item(), nullptr);
    EXPECT_EQ(detail->item()->title(), "Bank");
}

TEST_F(HealthReport, SearchesABreachListAndEmptiesAtTheLock) {
    unlock();
    HealthReportViewController* report = openReport();
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(waitForReport(report));
    const std::string list = (m_environment.home() / "pwned.txt").string();
    {
        // Each line is a password's SHA-1 in hex, a colon and a count. Mail's password is in the
        // list, with 500 hashes of plain numbers around it so that it has to be searched for.
        std::vector<std::string> lines{BreachedPasswordFile::sha1Hex("password1") + ":3861493"};
        for (int index = 0; index < 500; ++index) {
            lines.push_back(BreachedPasswordFile::sha1Hex(std::to_string(index)) + ":1");
        }
        // Every line starts with a hash of the same length, so sorting the lines puts them in the
        // order of their hashes.
        std::ranges::sort(lines);
        // The stream closes at the end of this block, so the whole list is on disk before the
        // audit opens it.
        std::ofstream out(list);
        for (const std::string& line : lines) {
            out << line << "\n";
        }
    }
    // Audits again, this time with the list. Passing std::nullopt, as further down, audits without
    // one.
    report->startAudit(list);
    ASSERT_TRUE(waitForReport(report));
    const QStringList mail = row(report->reportTable(), QStringLiteral("Mail"));
    ASSERT_FALSE(mail.isEmpty());
    // Looks for one digit of 3861493 only, so the way the count is written may change.
    EXPECT_TRUE(mail[HealthReportViewController::BreachedColumn].contains(u"3"))
        << mail[HealthReportViewController::BreachedColumn].toStdString();
    EXPECT_EQ(row(report->reportTable(),
                  QStringLiteral("Bank"))[HealthReportViewController::BreachedColumn],
              QStringLiteral("not found"));

    // Cancel stops a running audit and reports nothing.
    report->startAudit(std::nullopt);
    // Nothing is waited for in between: right after the call the audit counts as stopped, and the
    // rows of the audit before are gone too.
    report->cancelAudit();
    EXPECT_FALSE(report->isAuditing());
    EXPECT_EQ(report->reportTable()->rowCount(), 0);

    // Fills the table again after the cancel, as an empty one would prove nothing about the lock.
    report->startAudit(std::nullopt);
    ASSERT_TRUE(waitForReport(report));
    ASSERT_GT(report->reportTable()->rowCount(), 0);
    // A QPointer turns null when its object is deleted, so both can be asked after the lock, when
    // the raw pointers might dangle.
    QPointer<QTableWidget> table = report->reportTable();
    QPointer<HealthReportViewController> open = report;
    root().lockVault();
    // Checked before settle(): the findings must be gone as soon as lockVault() returns, while the
    // report itself may close a little later.
    EXPECT_TRUE(table.isNull() || table->rowCount() == 0) << "emptied at the lock";
    settle();
    EXPECT_TRUE(open.isNull()) << "closed at the lock";
}

// Times are in seconds: 7200 / 3600 gives "2 hours", and exactly 3600 takes the singular. 1e12
// seconds is over 31,000 years, where the text stops counting and says "centuries".
TEST(HealthReportWords, CrackTimes) {
    EXPECT_EQ(HealthReportViewController::crackTimeText(0.5), QStringLiteral("less than a second"));
    EXPECT_EQ(HealthReportViewController::crackTimeText(7200), QStringLiteral("2 hours"));
    EXPECT_EQ(HealthReportViewController::crackTimeText(3600), QStringLiteral("1 hour"));
    EXPECT_EQ(HealthReportViewController::crackTimeText(1e12), QStringLiteral("centuries"));
}

} // namespace
