// How the container chooses a pane from the type table, and where the menu's pane actions come
// from.
#include "content/ItemTypes.h"
#include "detail/VaultItemDetailSubViewController.h"
#include "detail/VaultItemDetailViewController.h"
#include "tests/detail/DetailScenes.h"
#include "toolkit/Segue.h"

#include <gtest/gtest.h>
#include <string>

#include <QAction>

namespace detailtests {
namespace {

// Offers an action for Copy Password only and null for the other entries, so a test can tell a
// found action from a missing one.
class PaneWithAction : public VaultItemDetailSubViewController {
public:
    // Mutable because menuAction is const but must hand out a pointer the caller can change; tests
    // compare its address, so it has to be a member and not a temporary.
    mutable QAction copy;
    QAction* menuAction(MenuEntry entry) const override {
        return entry == MenuEntry::CopyPassword ? &copy : nullptr;
    }
};

// Enters a pane the way an embed segue does: the key is what follows "itemEmbed-", so "fields"
// arrives as "itemEmbed-fields". The pane stays with the caller.
void registerPane(VaultItemDetailViewController& detail, const std::string& key,
                  ViewController* pane) {
    detail.prepareForSegue(Segue("itemEmbed-" + key, &detail, pane, Segue::Kind::Embed), nullptr);
}

TEST(PaneRegistry, EveryTypeOfTheTableGoesToItsPaneKeyAndUnknownOnesToTheFieldsPane) {
    LoadedDetail scene = loadDetailScene();
    for (const ItemType& type : itemTypes()) {
        EXPECT_EQ(scene.detail->paneKeyFor(type.identifier), type.paneKey) << type.identifier;
    }
    EXPECT_EQ(scene.detail->paneKeyFor("no.such.Type"), fieldsPaneKey);

    // This container is built without the scene, so it knows the one pane registered below. The
    // login type has none here, not even the fields pane, and ends at the unsupported key.
    VaultItemDetailViewController bare;
    PaneWithAction own;
    registerPane(bare, "wallet.financial.CreditCard", &own);
    EXPECT_EQ(bare.paneKeyFor("wallet.financial.CreditCard"), "wallet.financial.CreditCard");
    EXPECT_EQ(bare.paneKeyFor("webforms.WebForm"), unsupportedPaneKey) << "no pane registered";
}

TEST(PaneRegistry, TheMenuTakesEachEntrysActionFromThePaneThatHasOne) {
    LoadedDetail scene = loadDetailScene();
    using Entry = VaultItemDetailSubViewController::MenuEntry;
    EXPECT_EQ(scene.detail->paneMenuAction(Entry::CopyUsername),
              scene.webForm->usernameCopyShortcut());
    EXPECT_EQ(scene.detail->paneMenuAction(Entry::CopyPassword),
              scene.webForm->passwordCopyShortcut());

    VaultItemDetailViewController bare;
    // With no pane registered the answer must be null, not a crash.
    EXPECT_EQ(bare.paneMenuAction(Entry::CopyPassword), nullptr);
    PaneWithAction pane;
    registerPane(bare, "fields", &pane);
    EXPECT_EQ(bare.paneMenuAction(Entry::CopyPassword), &pane.copy);
    EXPECT_EQ(bare.paneMenuAction(Entry::CopyUsername), nullptr);
}

} // namespace
} // namespace detailtests
