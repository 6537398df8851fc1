/*
 * Checks what a pane does with an item once it has been given one. loadItem remembers the item,
 * calls its info() and passes the "decrypted" object to displayInfo; when reading fails or that
 * value is not an object, the pane is emptied and a message goes to its failure label. The base
 * class is tested with fake items, the web form pane against a real vault folder with broken
 * items, and the unsupported pane through "Show as Text".
 */
#include "agilekeychain/Vault.h"
#include "detail/VaultItemDetailSubViewController.h"
#include "tests/detail/DetailScenes.h"
#include "tests/detail/FakeItem.h"
#include "tests/support/StdoutCapture.h"
#include "tests/support/TestVault.h"
#include "vault/ListedItem.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include <QLabel>

namespace detailtests {
namespace {
using namespace nlohmann::literals;
using LoadContentError = VaultItem::VaultItemError::LoadContentError;
using DecryptError = VaultItem::VaultItemError::DecryptError;

// A pane that only records what reaches displayInfo.
class DisplayRecordingPane : public VaultItemDetailSubViewController {
public:
    std::vector<nlohmann::json> displayed;
    // Keeps a copy, since `info` is only a reference to the caller's object.
    void displayInfo(const nlohmann::json& info) override { displayed.push_back(info); }
};

TEST(DetailPaneBase, EveryLoadDecryptsAgainAndPassesOnlyThePayload) {
    DisplayRecordingPane pane;
    auto item = FakeItem::withPayload("x.Y", "Same", R"({"a": 1})"_json);
    // The same item twice on purpose: the pane may not skip a repeated load or reuse the earlier
    // result, so info() runs both times.
    pane.loadItem(item);
    pane.loadItem(item);
    EXPECT_EQ(item->infoCalls(), 2);
    EXPECT_EQ(pane.item(), item);
    ASSERT_EQ(pane.displayed.size(), 2U);
    // Only the payload arrives; the outer members that withPayload puts beside "decrypted" must
    // not.
    EXPECT_EQ(pane.displayed[0], R"({"a": 1})"_json);
    EXPECT_EQ(pane.displayed[1], R"({"a": 1})"_json);
}

TEST(DetailPaneBase, WithoutAnOverrideNothingShowsButTheItemFollows) {
    VaultItemDetailSubViewController pane;
    auto first = FakeItem::withPayload("x.Y", "First", R"({"a": 1})"_json);
    auto second = FakeItem::withPayload("x.Y", "Second", R"({"b": 2})"_json);
    pane.loadItem(first);
    pane.loadItem(second);
    EXPECT_EQ(pane.item(), second);
    EXPECT_EQ(first->infoCalls(), 1);
    EXPECT_EQ(second->infoCalls(), 1);
    // The base displayInfo builds no widgets, so the view has no children even after two
    // successful loads.
    EXPECT_TRUE(pane.view()->findChildren<QWidget*>().isEmpty());
}

TEST(DetailPaneBase, ADecryptedValueThatIsNoObjectReachesNoPane) {
    // An array, a string, null and a number are all valid JSON, yet none has members to show, so
    // each is reported as a damaged item.
    for (const nlohmann::json& decrypted :
         {R"([1, 2])"_json, R"("text")"_json, R"(null)"_json, R"(3)"_json}) {
        SCOPED_TRACE(decrypted.dump());
        DisplayRecordingPane pane;
        QLabel failure;
        pane.setFailureLabel(&failure);
        auto item =
            std::make_shared<FakeItem>("x.Y", "Odd", nlohmann::json{{"decrypted", decrypted}});
        pane.loadItem(item);
        EXPECT_TRUE(pane.displayed.empty());
        EXPECT_EQ(failure.text(), VaultItemDetailSubViewController::damagedItemMessage());
    }
    // Here "decrypted" is absent altogether. No failure label is set either, so loading must also
    // cope without one.
    DisplayRecordingPane pane;
    pane.loadItem(std::make_shared<FakeItem>("x.Y", "No payload", R"({"uuid": "X"})"_json));
    EXPECT_TRUE(pane.displayed.empty());
}

// Each way an item can fail, in a real vault folder, after a login had been shown.
struct FailureCase {
    const char* identifier;
    // When false, the encryption key is dropped after the good item has been shown, so the failure
    // comes from the vault and not from the item.
    bool unlock;
    const char* message;
};

class DetailPaneFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(DetailPaneFailures, EmptyThePaneAndSayWhatWentWrong) {
    const FailureCase& tested = GetParam();
    const testsupport::TestVault folder(R"({
        "password": "pw", "iterations": 5, "seed": 7,
        "items": [
            {"identifier": "GOOD", "title": "Good", "payload": {
                "fields": [{"name": "username", "value": "previous-user"},
                           {"name": "password", "value": "previous-secret"}],
                "URLs": [{"url": "https://previous.example"}]}},
            {"identifier": "MISSING", "title": "Missing", "noFile": true},
            {"identifier": "NOTJSON", "title": "Not JSON", "fileRaw": "{ not json"},
            {"identifier": "GARBLED", "title": "Garbled", "payloadRaw": "no JSON inside"},
            {"identifier": "NOENCRYPTED", "title": "No blob", "omit": ["encrypted"]}
        ]})"_json);
    auto vault = Vault::initWithPath(folder.path(), Vault::Host::Dropbox);
    LoadedDetail scene = loadDetailScene();
    std::shared_ptr<ListedItem> good;
    std::shared_ptr<ListedItem> failing;
    QString previousPassword;
    {
        // The decryptions write their length lines; keep them out of the test's output.
        testsupport::StdoutCapture quiet;
        // Nothing is asserted while output is captured. If a step fails, `good` or `failing` stays
        // null, and the assertion after the block reports it.
        if (vault->authenticate("pw") && vault->loadContents()) {
            for (const auto& item : vault->items()) {
                if (item->identifier() == "GOOD") {
                    good = item;
                }
                if (item->identifier() == tested.identifier) {
                    failing = item;
                }
            }
        }
        if (good && failing) {
            scene.detail->showItem(good);
            // Must be read before the failing item is shown, as that empties the pane. It proves
            // there was a password to clear, so the later checks for empty fields mean something.
            previousPassword = scene.webForm->password();
            if (!tested.unlock) {
                // In this case `good` and `failing` are the same item. Showing it again must still
                // decrypt again and notice the missing key, not keep the fields already on screen.
                vault->setEncryptionKey(std::nullopt);
            }
            scene.detail->showItem(failing);
        }
    }
    ASSERT_TRUE(good && failing);
    ASSERT_EQ(previousPassword, QStringLiteral("previous-secret"));

    // The pane moves on to the failing item even though it could not be read, and the title, which
    // needs no decryption, is shown as usual.
    EXPECT_EQ(scene.webForm->item(), failing);
    EXPECT_TRUE(scene.webForm->usernameField()->text().isEmpty());
    EXPECT_TRUE(scene.webForm->passwordField()->text().isEmpty());
    EXPECT_TRUE(scene.webForm->password().isEmpty());
    EXPECT_TRUE(scene.webForm->websiteField()->text().isEmpty());
    EXPECT_FALSE(scene.webForm->failureLabel()->isHidden());
    EXPECT_EQ(scene.webForm->failureLabel()->text(), QString::fromUtf8(tested.message));
    EXPECT_EQ(scene.detail->titleField()->text(), QString::fromUtf8(failing->title()));

    // The next readable item replaces the message.
    {
        testsupport::StdoutCapture quiet;
        // Brings back the key for the locked case; in the other cases the vault is already
        // unlocked.
        if (vault->authenticate("pw")) {
            scene.detail->showItem(good);
        }
    }
    EXPECT_TRUE(scene.webForm->failureLabel()->isHidden());
    EXPECT_EQ(scene.webForm->usernameField()->text(), QStringLiteral("previous-user"));
}

INSTANTIATE_TEST_SUITE_P(
    Items, DetailPaneFailures,
    testing::Values(FailureCase{"MISSING", true, "This item's file is missing or cannot be read."},
                    FailureCase{"NOTJSON", true, "This item's file is damaged."},
                    FailureCase{"GARBLED", true, "This item's file is damaged."},
                    FailureCase{"NOENCRYPTED", true, "This item's file is damaged."},
                    FailureCase{"GOOD", false, "The vault is locked."}),
    [](const testing::TestParamInfo<FailureCase>& tested) {
        // The locked case uses the identifier "GOOD", which would make a misleading test name, so
        // it is called "LOCKED" instead.
        return std::string(tested.param.unlock ? tested.param.identifier : "LOCKED");
    });

TEST(DetailPaneFailures, TheUnsupportedPaneDropsThePreviousText) {
    LoadedDetail scene = loadDetailScene();
    scene.showAsText(
        FakeItem::withPayload("securenotes.SecureNote", "Note", R"({"notesPlain": "old"})"_json));
    ASSERT_TRUE(scene.unsupported->rawJSONScrollView()->toPlainText().contains(u"old"));
    // The failing item takes the same path as the readable one: shown first, then switched to
    // text. The old note must be gone, not left standing beside the message.
    scene.showAsText(FakeItem::failing("securenotes.SecureNote", DecryptError::VaultLocked));
    EXPECT_TRUE(scene.unsupported->rawJSONScrollView()->toPlainText().isEmpty());
    EXPECT_FALSE(scene.unsupported->failureLabel()->isHidden());
    EXPECT_EQ(scene.unsupported->failureLabel()->text(), QStringLiteral("The vault is locked."));
    EXPECT_EQ(VaultItemDetailSubViewController::failureMessage(ItemReadError::Damaged),
              QStringLiteral("This item's file is damaged."));
}

} // namespace
} // namespace detailtests
