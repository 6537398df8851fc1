/*
 * Checks how the detail view controller picks a pane and a container for an item. Panes enter a
 * registry through embed segues, keyed by the part of the segue identifier after "itemEmbed-";
 * showItem then looks there for a pane that fits the item's type and hands it the item. Some tests
 * load the whole storyboard scene, others build a bare controller and register recording panes by
 * hand. FakeItem counts its info() calls, which tells whether a pane really loaded an item or was
 * passed over.
 */
#include "detail/VaultItemDetailSubViewController.h"
#include "detail/VaultItemDetailViewController.h"
#include "tests/detail/DetailScenes.h"
#include "tests/detail/FakeItem.h"
#include "toolkit/Segue.h"
#include "vault/ListedItem.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QLabel>
#include <QWidget>

namespace detailtests {
using namespace nlohmann::literals;
namespace {

// A pane that records what it is asked to load.
class RecordingPane : public VaultItemDetailSubViewController {
public:
    std::vector<std::shared_ptr<ListedItem>> loaded;
    // Replaces the base loading completely: info() is not called and item() is not updated, so
    // tests with this pane look at `loaded` or at the item's own call count.
    void loadItem(std::shared_ptr<ListedItem> item) override { loaded.push_back(std::move(item)); }
};

// Takes the same route as a storyboard embed, but without a storyboard: the controller sees only a
// segue with an identifier and a destination. The pane stays owned by the caller.
void registerPane(VaultItemDetailViewController& detail, std::optional<std::string> identifier,
                  ViewController* pane) {
    detail.prepareForSegue(Segue(std::move(identifier), &detail, pane, Segue::Kind::Embed),
                           nullptr);
}

TEST(DetailContainer, BothContainersHiddenUntilTheFirstItem) {
    LoadedDetail scene = loadDetailScene();
    ASSERT_NE(scene.detail, nullptr);
    ASSERT_NE(scene.webForm, nullptr) << "the web form pane is registered by its segue";
    ASSERT_NE(scene.unsupported, nullptr) << "the unsupported pane is registered by its segue";
    ASSERT_NE(scene.fields, nullptr) << "the fields pane is registered by its segue";
    EXPECT_EQ(scene.detail->subDetailViewControllers().size(), 3U);
    // Asserted rather than expected, because the next lines index into the list. The order web
    // forms, unsupported, fields is part of what is checked.
    ASSERT_EQ(scene.detail->containerViews().size(), 3);
    EXPECT_EQ(scene.detail->containerViews()[0], scene.detail->webforms_WebFormsContainerView());
    EXPECT_EQ(scene.detail->containerViews()[1], scene.detail->unsupportedContainerView());
    EXPECT_EQ(scene.detail->containerViews()[2], scene.detail->fieldsContainerView());
    EXPECT_TRUE(scene.detail->webforms_WebFormsContainerView()->isHidden());
    EXPECT_TRUE(scene.detail->unsupportedContainerView()->isHidden());
    EXPECT_TRUE(scene.detail->fieldsContainerView()->isHidden());
    EXPECT_TRUE(scene.detail->showAsTextButton()->isHidden());
    // The panes are children of the container, as the embed segues placed them.
    EXPECT_EQ(scene.webForm->parentViewController(), scene.detail);
    EXPECT_EQ(scene.unsupported->parentViewController(), scene.detail);
    EXPECT_EQ(scene.fields->parentViewController(), scene.detail);
}

// One item type and the side that must show it. The unsupported container has to stay hidden in
// both outcomes.
struct VisibilityCase {
    const char* type;
    bool webForm; // else the fields container and pane
};

class DetailContainerVisibility : public testing::TestWithParam<VisibilityCase> {};

TEST_P(DetailContainerVisibility, ContainerAndPaneFollowTheType) {
    const VisibilityCase& tested = GetParam();
    LoadedDetail scene = loadDetailScene();
    ASSERT_NE(scene.webForm, nullptr);
    ASSERT_NE(scene.unsupported, nullptr);
    // Something else first, so that every container has been shown once.
    scene.detail->showItem(
        FakeItem::withPayload(tested.webForm ? "passwords.Password" : "webforms.WebForm", "Before",
                              nlohmann::json::object()));
    // A fresh item with its own counter, so the load of the item shown before does not count
    // towards the single call expected below.
    auto item = FakeItem::withPayload(tested.type, "Shown title", nlohmann::json::object());
    scene.detail->showItem(item);

    EXPECT_EQ(scene.detail->item(), item);
    EXPECT_FALSE(scene.detail->titleField()->isHidden());
    EXPECT_EQ(scene.detail->titleField()->text(), QStringLiteral("Shown title"));
    EXPECT_EQ(scene.detail->webforms_WebFormsContainerView()->isHidden(), !tested.webForm);
    EXPECT_EQ(scene.detail->fieldsContainerView()->isHidden(), tested.webForm);
    EXPECT_TRUE(scene.detail->unsupportedContainerView()->isHidden());
    // The two panes have different classes, so one branch is cast to the shared base to give the
    // conditional expression a common type.
    VaultItemDetailSubViewController* receiver =
        tested.webForm ? static_cast<VaultItemDetailSubViewController*>(scene.webForm)
                       : scene.fields;
    EXPECT_EQ(receiver->item(), item);
    // A second pane loading the same item would raise the count to 2, even if that pane's
    // container were hidden.
    EXPECT_EQ(item->infoCalls(), 1) << "loaded exactly once, by one pane";
}

// The type comparison is exact. Different letter case, a trailing space or an empty type all fall
// through to the fields container, and only "webforms.WebForm" itself selects the web form.
INSTANTIATE_TEST_SUITE_P(Types, DetailContainerVisibility,
                         testing::Values(VisibilityCase{"webforms.WebForm", true},
                                         VisibilityCase{"wallet.financial.CreditCard", false},
                                         VisibilityCase{"webforms.webform", false},
                                         VisibilityCase{"WEBFORMS.WEBFORM", false},
                                         VisibilityCase{"webforms.WebForm ", false},
                                         VisibilityCase{"", false}),
                         [](const testing::TestParamInfo<VisibilityCase>& tested) {
                             // The index keeps the names unique, since several cases end in
                             // "Fields": the second one becomes "Case1Fields". The type itself
                             // could not serve as a name, because it holds dots and a space and
                             // may be empty.
                             return "Case" + std::to_string(tested.index) +
                                    (tested.param.webForm ? "WebForm" : "Fields");
                         });

// Walks through the fallback order. With no pane for the type and no fields pane, the note lands
// in unsupported; once a fields pane exists, the note goes there instead. A login without its own
// pane skips fields and goes straight to unsupported.
TEST(DetailContainerRegistry, WithoutAFieldsPaneOtherTypesGoToUnsupported) {
    VaultItemDetailViewController detail;
    RecordingPane unsupported;
    RecordingPane webForms;
    registerPane(detail, "itemEmbed-unsupported", &unsupported);
    registerPane(detail, "itemEmbed-webforms.WebForm", &webForms);
    auto note = FakeItem::withPayload("securenotes.SecureNote", "Note", nlohmann::json::object());
    detail.showItem(note);
    ASSERT_EQ(unsupported.loaded.size(), 1U);
    EXPECT_EQ(unsupported.loaded.front(), note);

    // Logins never go to the fields pane, even when theirs is gone.
    RecordingPane fields;
    registerPane(detail, "itemEmbed-fields", &fields);
    // The registry is copied, changed and set back as a whole. Erasing the key differs from a pane
    // that was destroyed: here the lookup finds no entry at all, so the fallback applies.
    detail.setSubDetailViewControllers([&] {
        auto registry = detail.subDetailViewControllers();
        registry.erase("webforms.WebForm");
        return registry;
    }());
    detail.showItem(FakeItem::login("L", nlohmann::json::object()));
    EXPECT_TRUE(fields.loaded.empty());
    // The note shown earlier was the first load and the login is the second.
    EXPECT_EQ(unsupported.loaded.size(), 2U);
    detail.showItem(note);
    EXPECT_EQ(fields.loaded.size(), 1U);
}

TEST(DetailContainer, AnItemInTheTrashSaysSo) {
    LoadedDetail scene = loadDetailScene();
    QLabel* trash = scene.detail->trashLabel();
    ASSERT_NE(trash, nullptr);
    EXPECT_TRUE(trash->isHidden()) << "before the first item";
    EXPECT_EQ(trash->text(), QStringLiteral("In Trash"));
    const auto binned =
        FakeItem::withPayload("securenotes.SecureNote", "Old", nlohmann::json::object());
    binned->setTrashed(true);
    const auto kept = FakeItem::login("Mail", nlohmann::json::object());
    // The binned item comes both first and last, so the label has to appear, disappear and appear
    // again. A label that was set once and left alone would fail at the second or third step.
    for (const auto& [shown, inTrash] :
         {std::pair{binned, true}, std::pair{kept, false}, std::pair{binned, true}}) {
        scene.detail->showItem(shown);
        EXPECT_EQ(trash->isHidden(), !inTrash) << shown->title();
        // Only a lower bound fits here, because the binned item is shown twice and each showing
        // may load it again.
        EXPECT_GT(shown->infoCalls(), 0) << "its pane still shows it";
    }
    scene.detail->showItem(nullptr);
    EXPECT_TRUE(trash->isHidden());
}

// A right-to-left override in the title shows as a mark instead of reversing the title.
TEST(DetailContainer, ShowsBidirectionalControlsInTheTitleAsMarks) {
    LoadedDetail scene = loadDetailScene();
    // One type for each of the two containers, as the title must be treated alike whichever pane
    // receives the item.
    for (const char* type : {"webforms.WebForm", "passwords.Password"}) {
        scene.detail->showItem(
            FakeItem::withPayload(type, "invoice\u202Egpj.exe", nlohmann::json::object()));
        // The title holds the single character U+202E, while the expected text holds six plain
        // ones: a backslash followed by u202e. The letters after it keep their stored order,
        // "gpj.exe".
        EXPECT_EQ(scene.detail->titleField()->text(), QStringLiteral("invoice\\u202egpj.exe"))
            << type;
    }
}

TEST(DetailContainer, ShowingNothingHidesOnlyTheTitle) {
    LoadedDetail scene = loadDetailScene();
    auto login =
        FakeItem::login("Mail", R"({"fields": [{"name": "username", "value": "ann"}]})"_json);
    scene.detail->showItem(login);
    // Passing null clears the controller's item and hides the title, but no pane is told. The
    // container therefore stays visible and the web form still holds the login and its user name.
    scene.detail->showItem(nullptr);

    EXPECT_EQ(scene.detail->item(), nullptr);
    EXPECT_TRUE(scene.detail->titleField()->isHidden());
    EXPECT_FALSE(scene.detail->webforms_WebFormsContainerView()->isHidden());
    EXPECT_TRUE(scene.detail->unsupportedContainerView()->isHidden());
    EXPECT_EQ(scene.webForm->item(), login) << "the pane keeps its last item";
    EXPECT_EQ(scene.webForm->usernameField()->text(), QStringLiteral("ann"));
    EXPECT_EQ(login->infoCalls(), 1) << "nothing is loaded for nothing";

    // Showing the same item again must bring the title back, so hiding it may not be a lasting
    // state.
    scene.detail->showItem(login);
    EXPECT_FALSE(scene.detail->titleField()->isHidden()) << "the next item shows the title again";
}

TEST(DetailContainerRegistry, KeysAreTheIdentifiersAfterThePrefix) {
    VaultItemDetailViewController detail;
    RecordingPane first;
    RecordingPane second;
    RecordingPane third;
    registerPane(detail, "itemEmbed-webforms.WebForm", &first);
    // Nothing follows the prefix, which is still a valid registration under the empty key.
    registerPane(detail, "itemEmbed-", &second);
    registerPane(detail, "itemEmbed-unsupported", &third);
    // From here on none of the identifiers may register: wrong letter case, a missing start, a
    // missing dash, and no identifier. They all carry `first`, so accepting "Embed-unsupported" by
    // mistake would replace `third` and show up in the last check.
    registerPane(detail, "itemembed-wallet", &first);
    registerPane(detail, "Embed-unsupported", &first);
    registerPane(detail, "itemEmbed", &first);
    registerPane(detail, std::nullopt, &first);

    const auto& registry = detail.subDetailViewControllers();
    std::vector<std::string> keys;
    for (const auto& [key, pane] : registry) {
        keys.push_back(key);
    }
    // Comparing vectors also compares order, so the registry has to iterate with its keys sorted,
    // the empty one first.
    EXPECT_EQ(keys, (std::vector<std::string>{"", "unsupported", "webforms.WebForm"}));
    EXPECT_EQ(registry.at("webforms.WebForm").value(), &first);
    EXPECT_EQ(registry.at("").value(), &second);
    EXPECT_EQ(registry.at("unsupported").value(), &third);
}

TEST(DetailContainerRegistry, TheLaterSegueWinsAndTheRegistryDoesNotOwnItsPanes) {
    VaultItemDetailViewController detail;
    RecordingPane earlier;
    auto later = std::make_unique<RecordingPane>();
    registerPane(detail, "itemEmbed-unsupported", &earlier);
    registerPane(detail, "itemEmbed-unsupported", later.get());
    ASSERT_EQ(detail.subDetailViewControllers().size(), 1U);
    EXPECT_EQ(detail.subDetailViewControllers().at("unsupported").value(), later.get());

    // Destroying the pane leaves the key in place, otherwise at() would throw, but its value turns
    // into null. Code that reads the registry must therefore check the pointer even when the key
    // is found.
    later.reset();
    EXPECT_EQ(detail.subDetailViewControllers().at("unsupported").value(), nullptr);
}

TEST(DetailContainerRegistry, ThePaneOfTheTypeComesBeforeUnsupported) {
    LoadedDetail scene = loadDetailScene();
    RecordingPane cards;
    // Adds a fourth key beside the three from the storyboard. The exact type is tried first, so
    // this pane gets the card although a fields pane is registered too.
    registerPane(*scene.detail, "itemEmbed-wallet.financial.CreditCard", &cards);

    auto card =
        FakeItem::withPayload("wallet.financial.CreditCard", "Visa", nlohmann::json::object());
    scene.detail->showItem(card);
    ASSERT_EQ(cards.loaded.size(), 1U);
    EXPECT_EQ(cards.loaded.front(), card);
    EXPECT_EQ(scene.unsupported->item(), nullptr);
    // The container still follows the fixed comparison.
    EXPECT_FALSE(scene.detail->unsupportedContainerView()->isHidden());

    // A pane registered under the empty key serves an item with an empty type.
    RecordingPane untyped;
    registerPane(*scene.detail, "itemEmbed-", &untyped);
    auto blank = FakeItem::withPayload("", "No type", nlohmann::json::object());
    // Without that registration an empty type ends up in the fields pane, as the visibility cases
    // above show.
    scene.detail->showItem(blank);
    ASSERT_EQ(untyped.loaded.size(), 1U);
    EXPECT_EQ(untyped.loaded.front(), blank);
}

TEST(DetailContainerRegistry, AGonePaneLoadsNothingButTheTitleAndContainerShow) {
    LoadedDetail scene = loadDetailScene();
    auto gone = std::make_unique<RecordingPane>();
    // Overwrites the scene's own web form entry and then loses its pane, which leaves the key
    // present with a null value.
    registerPane(*scene.detail, "itemEmbed-webforms.WebForm", gone.get());
    gone.reset();

    auto login = FakeItem::login("Bank", R"({"fields": []})"_json);
    scene.detail->showItem(login);
    EXPECT_EQ(scene.detail->titleField()->text(), QStringLiteral("Bank"));
    EXPECT_FALSE(scene.detail->titleField()->isHidden());
    EXPECT_FALSE(scene.detail->webforms_WebFormsContainerView()->isHidden());
    // A null entry does not trigger the fallback: no other pane loads the login in its place.
    EXPECT_EQ(login->infoCalls(), 0);
    EXPECT_EQ(scene.webForm->item(), nullptr) << "the replaced registration is not consulted";
}

} // namespace
} // namespace detailtests
