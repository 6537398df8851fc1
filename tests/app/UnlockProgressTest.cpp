// The unlock scene while the key is derived on its worker thread: progress, Cancel (Escape), the
// question before a very long unlock, quitting in the middle, and the field emptied once unlocked.
#include "agilekeychain/EncryptionKeyUnlock.h"
#include "agilekeychain/Vault.h"
#include "app/ApplicationMain.h"
#include "app/AuthViewController.h"
#include "app/LongUnlockConsent.h"
#include "app/MainViewController.h"
#include "app/UnlockWorker.h"
#include "app/VaultViewController.h"
#include "resources/MainStoryboard.h"
#include "tests/app/AppEnvironment.h"
#include "tests/support/StdoutCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

using apptest::AppEnvironment;
using apptest::settle;

// The key entry says `iterations`; make-vault wraps the key with 3, so the unlock derives for as
// long as the count says and then fails (it is cancelled long before in these tests).
nlohmann::json vaultAsking(std::int64_t iterations) {
    nlohmann::json description = apptest::smallVault({{{"title", "Mail"}}});
    description["keys"] = {{{"members", {{"iterations", iterations}}}}};
    return description;
}

class UnlockProgress : public testing::Test {
protected:
    void launchOn(const nlohmann::json& description) {
        const std::string path =
            m_environment.writeVault("vaults/1Password.agilekeychain", description).string();
        m_environment.writeSettingsFile("[General]\nvaultPath=" + path + "\nvaultHost=2\n");
        const testsupport::StdoutCapture quiet;
        m_window = ApplicationMain::makeMainWindow(mainStoryboard());
        // Escape, like every shortcut, reaches the active window.
        m_window->view()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window->view()));
        settle();
        ASSERT_NE(auth(), nullptr);
    }

    MainViewController& root() const { return dynamic_cast<MainViewController&>(*m_window); }
    AuthViewController* auth() const {
        for (ViewController* child : root().childViewControllers()) {
            if (auto* found = dynamic_cast<AuthViewController*>(child)) {
                return found;
            }
        }
        return nullptr;
    }

    void submit(const QString& password) {
        auth()->passwordField()->setText(password);
        QTest::keyClick(auth()->passwordField(), Qt::Key_Return);
    }

    // Lets the event loop run until the progress bar shows the derivation under way.
    bool waitForProgress() const {
        for (int waited = 0; waited < 30'000; waited += 10) {
            if (auth()->unlockProgressBar()->value() > 0) {
                return true;
            }
            QTest::qWait(10);
        }
        return false;
    }

    AppEnvironment m_environment;
    std::unique_ptr<ViewController> m_window;
};

TEST_F(UnlockProgress, ShowsProgressAndEscapeCancelsWithTheFieldKept) {
    launchOn(vaultAsking(9'000'000));
    EXPECT_FALSE(auth()->unlockBusyPanel()->isVisibleTo(auth()->view()));
    submit(QStringLiteral("right password"));

    EXPECT_TRUE(auth()->isUnlocking());
    EXPECT_FALSE(auth()->passwordField()->isEnabled());
    EXPECT_FALSE(auth()->unlockButton()->isEnabled());
    ASSERT_TRUE(waitForProgress());
    EXPECT_TRUE(auth()->unlockBusyPanel()->isVisible());
    const int shown = auth()->unlockProgressBar()->value();
    EXPECT_LT(shown, auth()->unlockProgressBar()->maximum());
    // The window answers meanwhile: events are handled while the key is derived.
    QTest::qWait(50);

    ASSERT_EQ(QApplication::focusWidget(), auth()->cancelUnlockButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Cancelling waits for the worker thread: once it returns, nothing derives any more.
    EXPECT_FALSE(auth()->isUnlocking());
    EXPECT_EQ(UnlockWorker::pendingCount(), 0);
    EXPECT_FALSE(auth()->unlockBusyPanel()->isVisible());
    EXPECT_TRUE(auth()->passwordField()->isEnabled());
    EXPECT_EQ(auth()->passwordField()->text(), QStringLiteral("right password"));
    EXPECT_FALSE(root().vault()->unlocked());
    EXPECT_FALSE(root().shouldLoadVaultViewController());
    settle();
    EXPECT_FALSE(root().vault()->unlocked());
}

TEST_F(UnlockProgress, AVeryLongUnlockAsksFirstAndSaysHowLongItTakes) {
    launchOn(vaultAsking(2'147'483'648LL));
    submit(QStringLiteral("right password"));
    QMessageBox* question = auth()->longUnlockQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->text().contains(QStringLiteral("2,147,483,648")))
        << question->text().toStdString();
    EXPECT_TRUE(question->text().contains(QStringLiteral("expected to take about")));
    EXPECT_EQ(UnlockWorker::pendingCount(), 0);

    // Cancel: nothing starts.
    question->button(QMessageBox::Cancel)->click();
    settle();
    EXPECT_EQ(auth()->longUnlockQuestion(), nullptr);
    EXPECT_FALSE(auth()->isUnlocking());
    EXPECT_EQ(UnlockWorker::pendingCount(), 0);

    // Unlock: the derivation starts, and the Cancel button stops it.
    submit(QStringLiteral("right password"));
    question = auth()->longUnlockQuestion();
    ASSERT_NE(question, nullptr);
    dynamic_cast<QPushButton*>(question->defaultButton())->click();
    ASSERT_TRUE(auth()->isUnlocking());
    ASSERT_TRUE(waitForProgress());
    QTest::mouseClick(auth()->cancelUnlockButton(), Qt::LeftButton);
    EXPECT_FALSE(auth()->isUnlocking());
    EXPECT_EQ(UnlockWorker::pendingCount(), 0);
    EXPECT_FALSE(root().vault()->unlocked());
}

TEST_F(UnlockProgress, DontAskAgainHoldsForThisVaultAndIterationCount) {
    launchOn(vaultAsking(2'147'483'648LL));
    const std::string path = root().vault()->path();
    // Unlocking without the box ticked asks again next time.
    submit(QStringLiteral("right password"));
    QMessageBox* question = auth()->longUnlockQuestion();
    ASSERT_NE(question, nullptr);
    ASSERT_NE(question->checkBox(), nullptr);
    EXPECT_FALSE(question->checkBox()->isChecked()) << "never ticked from the start";
    dynamic_cast<QPushButton*>(question->defaultButton())->click();
    auth()->cancelUnlock(nullptr);
    EXPECT_FALSE(LongUnlockConsent::isGiven(path, 2'147'483'648ULL));
    submit(QStringLiteral("right password"));
    question = auth()->longUnlockQuestion();
    ASSERT_NE(question, nullptr);
    // Cancel with the box ticked remembers nothing either.
    question->checkBox()->setChecked(true);
    question->button(QMessageBox::Cancel)->click();
    settle();
    EXPECT_FALSE(LongUnlockConsent::isGiven(path, 2'147'483'648ULL));
    // Ticked and unlocked: the next unlock of this vault starts at once.
    submit(QStringLiteral("right password"));
    question = auth()->longUnlockQuestion();
    ASSERT_NE(question, nullptr);
    question->checkBox()->setChecked(true);
    dynamic_cast<QPushButton*>(question->defaultButton())->click();
    auth()->cancelUnlock(nullptr);
    settle();
    EXPECT_TRUE(LongUnlockConsent::isGiven(path, 2'147'483'648ULL));
    EXPECT_FALSE(LongUnlockConsent::isGiven(path, 2'147'483'649ULL)) << "another count asks again";
    EXPECT_FALSE(LongUnlockConsent::isGiven(path + "x", 2'147'483'648ULL)) << "another vault too";
    submit(QStringLiteral("right password"));
    EXPECT_EQ(auth()->longUnlockQuestion(), nullptr);
    EXPECT_TRUE(auth()->isUnlocking());
    auth()->cancelUnlock(nullptr);
    EXPECT_EQ(UnlockWorker::pendingCount(), 0);
}

TEST_F(UnlockProgress, ClosingTheWindowMidDerivationStopsTheWorker) {
    launchOn(vaultAsking(9'000'000));
    submit(QStringLiteral("right password"));
    ASSERT_TRUE(waitForProgress());
    // What quitting does once the event loop has ended: the window and its controllers go.
    m_window.reset();
    EXPECT_EQ(UnlockWorker::pendingCount(), 0);
    settle();
}

TEST_F(UnlockProgress, TheFieldIsEmptiedOnceTheVaultIsUnlocked) {
    launchOn(apptest::smallVault({{{"title", "Mail"}}}));
    submit(QStringLiteral("wrong password"));
    settle();
    EXPECT_EQ(auth()->passwordField()->text(), QStringLiteral("wrong password"));
    submit(QStringLiteral("right password"));
    {
        const testsupport::StdoutCapture quiet;
        settle();
    }
    ASSERT_TRUE(root().vault()->unlocked());
    EXPECT_TRUE(auth()->passwordField()->text().isEmpty());
    EXPECT_FALSE(auth()->passwordField()->isUndoAvailable());
}

TEST(UnlockEstimate, DurationsAreRoundedToWholeUnits) {
    EXPECT_EQ(AuthViewController::approximateDuration(0.2), QStringLiteral("about 1 second"));
    EXPECT_EQ(AuthViewController::approximateDuration(42), QStringLiteral("about 42 seconds"));
    EXPECT_EQ(AuthViewController::approximateDuration(290), QStringLiteral("about 5 minutes"));
    EXPECT_EQ(AuthViewController::approximateDuration(3600), QStringLiteral("about 60 minutes"));
    EXPECT_EQ(AuthViewController::approximateDuration(7200), QStringLiteral("about 2 hours"));
    EXPECT_GT(EncryptionKeyUnlock(nullptr).iterationsPerSecond(), 1000.0);
}

} // namespace
