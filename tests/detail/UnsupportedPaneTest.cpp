/*
 * Checks the plain-text pane that displays an item's payload as an indented property list. Each
 * test loads its own scene, pushes fake items through scene.showAsText() or the detail view, then
 * compares the pane's full text with the expected string. The scene stays alive between the steps
 * of a test, so text left over from an earlier item would show up in the comparison.
 */
#include "detail/UnsupportedViewController.h"
#include "tests/detail/DetailScenes.h"
#include "tests/detail/FakeItem.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>

namespace detailtests {
namespace {
using namespace nlohmann::literals;

// Every item type but logins has the fields pane; the unsupported pane shows an item's text when
// the user switches to it ("Show as Text").
class UnsupportedPane : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(scene.unsupported, nullptr); }

    QString shown() const { return scene.unsupported->rawJSONScrollView()->toPlainText(); }

    LoadedDetail scene = loadDetailScene();
};

TEST_F(UnsupportedPane, ShowsTheWholePayloadAsAPropertyList) {
    scene.showAsText(FakeItem::withPayload("wallet.financial.CreditCard", "Visa", R"({
        "cardholder": "Ann Example",
        "sections": [{"name": "details", "fields": [{"k": "ccnum", "v": "4111 1111", "n": 3}]}],
        "expiry": {"month": 12, "year": 2030},
        "tags": [],
        "notesPlain": "line \"one\"\nline two"
    })"_json));
    // Keys come out sorted, not in the order written above: cardholder, expiry, notesPlain,
    // sections, tags. Strings of plain letters such as ccnum stay bare, while 4111 1111 is quoted
    // for its space, and the newline in notesPlain is written as an escape.
    EXPECT_EQ(shown(), QStringLiteral(R"({
    cardholder = "Ann Example";
    expiry = {
        month = 12;
        year = 2030;
    };
    notesPlain = "line \"one\"\nline two";
    sections = (
        {
            fields = (
                {
                    k = ccnum;
                    n = 3;
                    v = "4111 1111";
                }
            );
            name = details;
        }
    );
    tags = (
    );
})"));
    EXPECT_FALSE(shown().contains(u"outerOnly")) << "only the decrypted payload is shown";
    EXPECT_TRUE(scene.unsupported->rawJSONScrollView()->isReadOnly());
}

TEST_F(UnsupportedPane, TheNextItemReplacesTheTextEntirely) {
    scene.showAsText(
        FakeItem::withPayload("securenotes.SecureNote", "First",
                              R"({"notesPlain": "first secret", "extra": [1, 2]})"_json));
    scene.showAsText(
        FakeItem::withPayload("identities.Identity", "Second", R"({"city": "Oslo"})"_json));
    EXPECT_EQ(shown(), QStringLiteral("{\n    city = Oslo;\n}"));

    // json::object() gives an empty object; bare braces would give null.
    scene.showAsText(
        FakeItem::withPayload("identities.Identity", "Empty", nlohmann::json::object()));
    EXPECT_EQ(shown(), QStringLiteral("{\n}"));
}

TEST_F(UnsupportedPane, ALoginKeepsTheLastTextHidden) {
    scene.showAsText(
        FakeItem::withPayload("passwords.Password", "P", R"({"password": "kept"})"_json));
    // A login goes to the web form pane, so nothing rewrites this pane's text and the password
    // item's list remains behind the hidden container.
    scene.detail->showItem(FakeItem::login("L", R"({"fields": []})"_json));
    EXPECT_TRUE(scene.detail->unsupportedContainerView()->isHidden());
    EXPECT_EQ(shown(), QStringLiteral("{\n    password = kept;\n}"));
}

} // namespace
} // namespace detailtests
