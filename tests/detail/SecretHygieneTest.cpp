// What the panes leave of a secret: a hidden pane keeps nothing of the item it showed, every copy
// key of a field goes through the Pasteboard with its hint, the overlay says when the copy is
// cleared, and clearing the detail empties everything.

#include "detail/VaultItemDetailViewController.h"
#include "detail/webforms_WebFormViewController.h"
#include "tests/detail/ClipboardProbe.h"
#include "tests/detail/DetailScenes.h"
#include "tests/detail/FakeItem.h"
#include "toolkit/Pasteboard.h"
#include "toolkit/ProgressHud.h"

#include <chrono>
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>

namespace detailtests {
namespace {
using namespace nlohmann::literals;
using namespace std::chrono_literals;

// Gives all three login fields a value, so that finding them empty later means they were emptied.
const nlohmann::json loginPayload =
    R"({"fields": [{"name": "username", "value": "ann"}, {"name": "password", "value": "s3cret"}],
        "URLs": [{"url": "https://example.com/"}]})"_json;

class SecretHygiene : public testing::Test {
protected:
    // The tests read both panes through these pointers, so a scene without them stops here. The
    // clipboard is shared by the whole process and starts out empty, lest a test read the copy of
    // an earlier one.
    void SetUp() override {
        ASSERT_NE(scene.webForm, nullptr);
        ASSERT_NE(scene.unsupported, nullptr);
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override {
        // The delay is static and outlives the fixture; a test that changed it would otherwise
        // pass its value on to the next.
        Pasteboard::setClearDelay(Pasteboard::defaultClearDelay);
        QGuiApplication::clipboard()->clear();
    }

    LoadedDetail scene = loadDetailScene();
};

TEST_F(SecretHygiene, ANoteEmptiesTheHiddenLoginPane) {
    scene.detail->showItem(FakeItem::login("Login", loginPayload));
    // Establishes that the pane did hold the secret, without which the checks for emptiness below
    // would prove nothing.
    ASSERT_EQ(scene.webForm->password(), QStringLiteral("s3cret"));
    scene.detail->showItem(
        FakeItem::withPayload("securenotes.SecureNote", "Note", R"({"notesPlain": "text"})"_json));
    // The stored password and the field are checked separately, since the field shows only a mask
    // and the real value is kept beside it.
    EXPECT_TRUE(scene.webForm->password().isEmpty());
    EXPECT_TRUE(scene.detail->webforms_WebFormsContainerView()->isHidden());
    EXPECT_TRUE(scene.webForm->usernameField()->text().isEmpty());
    EXPECT_TRUE(scene.webForm->passwordField()->text().isEmpty());
    EXPECT_TRUE(scene.webForm->websiteField()->text().isEmpty());
    EXPECT_EQ(scene.webForm->item(), nullptr) << "the hidden pane keeps no item either";
    EXPECT_FALSE(scene.detail->fieldsContainerView()->isHidden()) << "the note is shown";
}

TEST_F(SecretHygiene, ClearingTheDetailEmptiesTitleAndEveryPane) {
    scene.detail->showItem(FakeItem::login("Login", loginPayload));
    scene.detail->clearItem();
    EXPECT_EQ(scene.detail->item(), nullptr);
    EXPECT_TRUE(scene.detail->titleField()->text().isEmpty());
    // isHidden reports the widget's own state, so the check does not depend on the window being on
    // the screen.
    EXPECT_TRUE(scene.detail->titleField()->isHidden());
    EXPECT_TRUE(scene.detail->webforms_WebFormsContainerView()->isHidden());
    EXPECT_TRUE(scene.webForm->passwordField()->text().isEmpty());
    EXPECT_TRUE(scene.webForm->password().isEmpty());
    EXPECT_TRUE(scene.webForm->usernameField()->text().isEmpty());
    // As before any item was chosen: the placeholder, no "Show as Text" for nothing.
    EXPECT_FALSE(scene.detail->placeholderLabel()->isHidden());
    EXPECT_TRUE(scene.detail->showAsTextButton()->isHidden());
    EXPECT_FALSE(scene.detail->showAsTextShortcut()->isEnabled());
}

TEST_F(SecretHygiene, EveryCopyKeyOfTheUsernameFieldCarriesTheHint) {
    scene.detail->showItem(FakeItem::login("Login", loginPayload));
    QLineEdit* field = scene.webForm->usernameField();
    for (const QKeyCombination key : {QKeyCombination(Qt::ControlModifier, Qt::Key_Insert),
                                      QKeyCombination(Qt::ControlModifier, Qt::Key_C)}) {
        // Emptied and selected anew for each key, so the second key cannot pass on the text the
        // first one copied.
        QGuiApplication::clipboard()->clear();
        field->selectAll();
        QTest::keyClick(field, key.key(), key.keyboardModifiers());
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ann"));
        EXPECT_EQ(clipboardHint(), QByteArrayLiteral("secret"));
        EXPECT_TRUE(Pasteboard::holdsCopy()) << "expires like every other copy";
    }
}

TEST_F(SecretHygiene, TheMaskedPasswordFieldCopiesNothingOfItsSelection) {
    scene.detail->showItem(FakeItem::login("Login", loginPayload));
    QLineEdit* field = scene.webForm->passwordField();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Insert, Qt::ControlModifier);
    // SetUp left the clipboard empty, so any text here, even the mask's dots, would have come from
    // this key.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST_F(SecretHygiene, TheOverlaySaysWhenTheCopyIsCleared) {
    scene.detail->showItem(FakeItem::login("Login", loginPayload));
    // Copies under the default delay, which the overlay has to report as 30 seconds. The delay is
    // changed between the copies, so each copy has to read it anew.
    scene.webForm->passwordCopyAction(nullptr);
    ProgressHud* hud = scene.webForm->hud();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->labelText(), QStringLiteral("Copied to clipboard"));
    EXPECT_EQ(hud->detailsLabelText(), QStringLiteral("Cleared in 30 seconds"));

    // One second is also the case where the wording turns singular.
    Pasteboard::setClearDelay(1s);
    scene.webForm->usernameCopyAction(nullptr);
    EXPECT_EQ(hud->labelText(), QStringLiteral("Copied to clipboard"));
    EXPECT_EQ(hud->detailsLabelText(), QStringLiteral("Cleared in 1 second"));

    // No value means that the copy is not cleared by time. The overlay is the same object as
    // before, so its old second line has to be removed, not merely left unset.
    Pasteboard::setClearDelay(std::nullopt);
    scene.webForm->usernameCopyAction(nullptr);
    EXPECT_TRUE(hud->detailsLabelText().isEmpty()) << "no second line when it is never cleared";
}

} // namespace
} // namespace detailtests
