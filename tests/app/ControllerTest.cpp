// The controllers one at a time: the root controller's unlock and segue wiring, the unlock
// scene's action, and the segue lines.
#include "agilekeychain/Vault.h"
#include "app/AuthViewController.h"
#include "app/MainViewController.h"
#include "app/SegueLog.h"
#include "app/VaultOutlineViewController.h"
#include "app/VaultViewController.h"
#include "detail/VaultItemDetailViewController.h"
#include "discovery/VaultSelectionViewController.h"
#include "resources/MainStoryboard.h"
#include "tests/app/AppEnvironment.h"
#include "tests/support/StdoutCapture.h"
#include "toolkit/Segue.h"
#include "toolkit/Storyboard.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace {

using apptest::AppEnvironment;

// A vault whose unlock answers as told and notes the cursor it ran under.
class ScriptedVault : public Vault {
public:
    // The path is only a name here; the answer to an unlock comes from the flag.
    explicit ScriptedVault(bool unlocks)
        : Vault(Token(), "/scripted/1Password.agilekeychain", Host::Dropbox), m_unlocks(unlocks) {}

    std::expected<void, AuthenticateError> authenticate(std::string_view password) override {
        passwords.emplace_back(password);
        const QCursor* cursor = QGuiApplication::overrideCursor();
        // With no override cursor set, the arrow is noted, so an unlock that forgot the wait
        // cursor shows up as a wrong shape rather than as a missing entry.
        cursorShapes.push_back(cursor != nullptr ? cursor->shape() : Qt::ArrowCursor);
        if (!m_unlocks) {
            return std::unexpected(EncryptionKeyValidationError::InvalidKey);
        }
        return {};
    }

    std::vector<std::string> passwords;
    std::vector<Qt::CursorShape> cursorShapes;

private:
    bool m_unlocks;
};

// A root controller whose vault has no key file: it only counts the unlock scene's requests.
class RecordingMainViewController : public MainViewController {
public:
    // Failing at this step ends an unlock before any key is derived, so the tests can count
    // attempts without a vault or a wait.
    std::expected<std::shared_ptr<const UnlockStep>, UnlockError> prepareUnlock() const override {
        ++requests;
        return std::unexpected(UnlockError::KeyFileUnreadable);
    }
    // Mutable because the overridden method is const and still has to count.
    mutable int requests = 0;
};

// Checks the text alone, without the line end that the captured output shows in the tests below.
// An empty identifier is still an identifier and prints as Optional(""), while only a missing one
// prints as nil.
TEST(SegueLog, WritesTheIdentifierInItsOptionalForm) {
    EXPECT_EQ(SegueLog::lineForIdentifier(std::string("authEmbed")),
              "segue with identifier Optional(\"authEmbed\") triggered");
    EXPECT_EQ(SegueLog::lineForIdentifier(std::nullopt), "segue with identifier nil triggered");
    EXPECT_EQ(SegueLog::lineForIdentifier(std::string()),
              "segue with identifier Optional(\"\") triggered");
}

TEST(MainViewController, UnlockRunsUnderTheWaitCursorAndRestoresIt) {
    AppEnvironment environment;
    // Each outcome gets its own controller, container and vault, so the state left by the failed
    // unlock cannot influence the successful one.
    for (const bool unlocks : {false, true}) {
        MainViewController controller;
        QWidget container;
        // Shown first, because a widget that was never shown reports itself as not visible and the
        // check at the end of the loop would then prove nothing.
        container.show();
        controller.setAuthContainerView(&container);
        auto vault = std::make_shared<ScriptedVault>(unlocks);
        controller.setVault(vault);
        EXPECT_EQ(controller.unlockVault("secret"), unlocks);
        // Comparing whole vectors also proves that the vault was asked exactly once, with the
        // password as given.
        EXPECT_EQ(vault->passwords, std::vector<std::string>{"secret"});
        EXPECT_EQ(vault->cursorShapes, std::vector<Qt::CursorShape>{Qt::WaitCursor});
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        // A successful unlock opens the way for the browser and hides the unlock container; a
        // failed one leaves both as they were.
        EXPECT_EQ(controller.shouldLoadVaultViewController(), unlocks);
        EXPECT_EQ(container.isVisible(), !unlocks);
    }
}

// Without a vault the unlock reports failure instead of reaching for one, and the browser stays
// held back.
TEST(MainViewController, UnlockWithoutAVaultFails) {
    AppEnvironment environment;
    MainViewController controller;
    EXPECT_FALSE(controller.unlockVault("secret"));
    EXPECT_FALSE(controller.shouldLoadVaultViewController());
}

// The environment's home is fresh, so a settings file found here could only have come from
// setVault(nullptr).
TEST(MainViewController, StoringNoVaultWritesNothing) {
    AppEnvironment environment;
    MainViewController controller;
    controller.setVault(nullptr);
    EXPECT_FALSE(std::filesystem::exists(environment.settingsFile()));
}

// Only the exact identifier "vaultEmbed" is held back until the flag is set. Identifiers are
// compared with their case, so "VaultEmbed" counts as any other segue and passes.
TEST(MainViewController, VaultEmbedWaitsForTheUnlock) {
    AppEnvironment environment;
    MainViewController controller;
    EXPECT_FALSE(controller.shouldPerformSegueWithIdentifier("vaultEmbed", nullptr));
    EXPECT_TRUE(controller.shouldPerformSegueWithIdentifier("authEmbed", nullptr));
    EXPECT_TRUE(controller.shouldPerformSegueWithIdentifier("vaultSelect", nullptr));
    EXPECT_TRUE(controller.shouldPerformSegueWithIdentifier("VaultEmbed", nullptr));
    controller.setShouldLoadVaultViewController(true);
    EXPECT_TRUE(controller.shouldPerformSegueWithIdentifier("vaultEmbed", nullptr));
}

// Runs the segues by hand, without a storyboard, to show that wiring depends on the identifier
// while logging does not.
TEST(MainViewController, PrepareWiresEachDestinationAndLogsEverySegue) {
    AppEnvironment environment;
    MainViewController controller;
    auto vault = std::make_shared<ScriptedVault>(true);
    controller.setVault(vault);
    AuthViewController auth;
    VaultSelectionViewController selection;
    VaultViewController browser;
    // Serves as the destination of the two segues that match nothing: one differs from "authEmbed"
    // by a capital, the other has no identifier. It has to stay without a root controller.
    AuthViewController unwired;

    // Starts after the vault is set, so that the captured text holds only what the segues write.
    testsupport::StdoutCapture capture;
    controller.prepareForSegue(Segue("authEmbed", &controller, &auth, Segue::Kind::Embed), nullptr);
    controller.prepareForSegue(Segue("vaultSelect", &controller, &selection, Segue::Kind::Present),
                               nullptr);
    controller.prepareForSegue(Segue("vaultEmbed", &controller, &browser, Segue::Kind::Embed),
                               nullptr);
    controller.prepareForSegue(Segue("AuthEmbed", &controller, &unwired, Segue::Kind::Embed),
                               nullptr);
    controller.prepareForSegue(Segue(std::nullopt, &controller, &unwired, Segue::Kind::Embed),
                               nullptr);
    EXPECT_EQ(capture.release(), "segue with identifier Optional(\"authEmbed\") triggered\n"
                                 "segue with identifier Optional(\"vaultSelect\") triggered\n"
                                 "segue with identifier Optional(\"vaultEmbed\") triggered\n"
                                 "segue with identifier Optional(\"AuthEmbed\") triggered\n"
                                 "segue with identifier nil triggered\n");
    EXPECT_EQ(auth.mainViewController(), &controller);
    EXPECT_EQ(selection.mainViewController(), &controller);
    // The browser receives the same vault object that the root controller holds, not just an equal
    // one.
    EXPECT_EQ(browser.vault(), vault);
    EXPECT_EQ(unwired.mainViewController(), nullptr);
}

// Covers the path from the field to the bytes of the password: no trimming, no change of
// characters, and UTF-8 as the encoding.
TEST(AuthViewController, HandsTheFieldsTextUnchanged) {
    RecordingMainViewController root;
    AuthViewController controller;
    QLineEdit field;
    controller.setMainViewController(&root);
    controller.setPasswordField(&field);

    EXPECT_EQ(AuthViewController::passwordBytes(field), Bytes{});
    // The field is still empty at this point; an empty password is submitted like any other and
    // counts as the first request.
    controller.authenticate(&field);
    field.setText(QStringLiteral("  pässwörd \t"));
    // The expected bytes are spelled out: ä is C3 A4 and ö is C3 B6. The spaces at both ends and
    // the tab belong to the password.
    const std::string utf8 = "  p\xc3\xa4ssw\xc3\xb6rd \t";
    EXPECT_EQ(AuthViewController::passwordBytes(field), Bytes(utf8.begin(), utf8.end()));
    // The sender may be null; the request is made all the same.
    controller.authenticate(nullptr);
    // Each action reads the key file afresh; a failure leaves the field as it was.
    EXPECT_EQ(root.requests, 2);
    // The root controller refused both requests, so no unlock may be left marked as running.
    EXPECT_FALSE(controller.isUnlocking());
    EXPECT_EQ(field.text(), QStringLiteral("  pässwörd \t"));
}

TEST(AuthViewController, NamesTheVaultWithItsPathOrSaysWhatToDo) {
    AppEnvironment environment;
    // The scene comes from the storyboard because the path label is made in the scene's wiring; a
    // bare controller would have none. The returned pointer owns the controller, and the one below
    // only looks at it.
    auto made = mainStoryboard().instantiateController("Unlock");
    auto* auth = dynamic_cast<AuthViewController*>(made.get());
    ASSERT_NE(auth, nullptr);
    // The view has to be shown, since isVisible() on a child is false as long as its parent is not
    // shown.
    auth->view()->show();
    ASSERT_NE(auth->vaultPathLabel(), nullptr);
    ASSERT_NE(auth->explanationLabel(), nullptr);
    const QString path = QStringLiteral("/home/sam/Backups/Family.agilekeychain");
    auth->showVaultName(QStringLiteral("Family"), path);
    EXPECT_EQ(auth->vaultNameLabel()->text(), QStringLiteral("Family"));
    // The label may shorten what it draws, so the test reads the full text, and the tool tip has
    // to give the whole path too.
    EXPECT_EQ(auth->vaultPathLabel()->fullText(), path);
    EXPECT_EQ(auth->vaultPathLabel()->toolTip(), path);
    EXPECT_TRUE(auth->vaultPathLabel()->isVisible());

    // Remembered so that the test can prove the wording changes and later comes back, without
    // repeating the text itself.
    const QString typing = auth->explanationLabel()->text();
    auth->showChooseVault(true);
    EXPECT_NE(auth->explanationLabel()->text(), typing) << "no field: no talk of typing";
    EXPECT_FALSE(auth->passwordField()->isVisible());
    auth->showChooseVault(false);
    EXPECT_EQ(auth->explanationLabel()->text(), typing);

    auth->showUnlockFailure(QStringLiteral("Wrong password."));
    EXPECT_TRUE(auth->messageLabel()->isVisible());
    // The reason for the failure has to be in the accessible description as well, not only on the
    // screen.
    EXPECT_TRUE(auth->messageLabel()->accessibleDescription().contains(u"Wrong password."));
}

// The browser's counterpart of the root controller's segue test: the two known identifiers record
// their child, the others are only logged.
TEST(VaultViewController, PrepareRecordsTheChildrenAndLogs) {
    VaultViewController browser;
    VaultOutlineViewController outline;
    VaultItemDetailViewController detail;
    // Takes the place of the outline in the segues that must not match, so a wrong match would
    // replace the first outline or set a link here.
    VaultOutlineViewController otherOutline;

    testsupport::StdoutCapture capture;
    browser.prepareForSegue(Segue("outlineEmbed", &browser, &outline, Segue::Kind::Embed), nullptr);
    browser.prepareForSegue(Segue("detailEmbed", &browser, &detail, Segue::Kind::Embed), nullptr);
    browser.prepareForSegue(Segue("OutlineEmbed", &browser, &otherOutline, Segue::Kind::Embed),
                            nullptr);
    browser.prepareForSegue(Segue(std::nullopt, &browser, &otherOutline, Segue::Kind::Embed),
                            nullptr);
    EXPECT_EQ(capture.release(), "segue with identifier Optional(\"outlineEmbed\") triggered\n"
                                 "segue with identifier Optional(\"detailEmbed\") triggered\n"
                                 "segue with identifier Optional(\"OutlineEmbed\") triggered\n"
                                 "segue with identifier nil triggered\n");
    // Still the first outline, although two later segues brought another one.
    EXPECT_EQ(browser.vaultOutlineViewController(), &outline);
    EXPECT_EQ(outline.vaultViewController(), &browser);
    EXPECT_EQ(browser.vaultItemDetailViewController(), &detail);
    EXPECT_EQ(otherOutline.vaultViewController(), nullptr);
}

} // namespace
