/*
 * Joins the item outline and the item detail around one vault. prepareForSegue records both
 * children and connects them; viewDidLoad then reads the vault's index and fills the outline. From
 * there the outline reports selections, which are passed to the detail, and links followed in the
 * detail go back to the outline. The children are held by pointers that turn null when a child is
 * destroyed, so they are checked before each use.
 */
#include "app/VaultViewController.h"

#include "app/MainViewController.h"
#include "app/SegueLog.h"
#include "app/VaultOutlineViewController.h"
#include "detail/VaultItemDetailViewController.h"
#include "toolkit/Alert.h"
#include "toolkit/Segue.h"
#include "toolkit/WaitCursor.h"
#include "toolkit/WindowGeometryKeeper.h"
#include "vault/VaultReader.h"

#include <expected>
#include <utility>

#include <QSplitter>
#include <QString>

namespace {

// Each case returns its own text; the last line serves a value outside those listed. The index
// file's name takes the place of %1.
QString alertText(ItemListError error, const QString& indexFile) {
    switch (error) {
    case ItemListError::IndexUnreadable:
        return VaultViewController::tr("Failed to open %1").arg(indexFile);
    case ItemListError::IndexDamaged:
        return VaultViewController::tr("%1 is invalid").arg(indexFile);
    case ItemListError::IndexIsLink:
        return VaultViewController::tr(
                   "%1 is a symbolic link; Vorrel does not follow links inside a vault")
            .arg(indexFile);
    }
    return VaultViewController::tr("Unknown error");
}

} // namespace

VaultViewController::VaultViewController() = default;

VaultViewController::~VaultViewController() = default;

void VaultViewController::setVaultOutlineViewController(VaultOutlineViewController* controller) {
    m_vaultOutlineViewController = controller;
}

void VaultViewController::setVaultItemDetailViewController(
    VaultItemDetailViewController* controller) {
    m_vaultItemDetailViewController = controller;
}

void VaultViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    WindowGeometryKeeper::keepSplitter(view()->findChild<QSplitter*>(QStringLiteral("splitter")),
                                       QStringLiteral("splitter"));
    // Without a vault only the splitter is set up and the outline stays unfilled.
    if (!m_vault) {
        return;
    }
    // Declared outside the block so the result outlives the wait cursor, which has to be gone
    // before the alert waits for the user.
    std::expected<void, ItemListError> loaded;
    {
        const WaitCursor waiting;
        loaded = m_vault->loadItems();
    }
    if (!loaded) {
        // The alert waits for the user; browsing then goes on with what the vault holds.
        Alert::runModal(alertText(loaded.error(), QString::fromStdString(m_vault->indexFileName())),
                        view());
    }
    // Reached after a failed load too. The outline must have been recorded by prepareForSegue
    // before this point, or the items are not handed over.
    if (m_vaultOutlineViewController) {
        const WaitCursor waiting;
        m_vaultOutlineViewController->addItems(m_vault->listedItems());
    }
}

void VaultViewController::didSelectVaultItem(std::shared_ptr<ListedItem> item) {
    if (m_vaultItemDetailViewController) {
        m_vaultItemDetailViewController->showItem(std::move(item));
    }
}

// Presented controllers are closed first, since they may show contents of the item that is about
// to be cleared.
void VaultViewController::didDeselectVaultItem() {
    dismissPresentedControllers();
    if (m_vaultItemDetailViewController) {
        m_vaultItemDetailViewController->clearItem();
    }
}

void VaultViewController::prepareForSegue(const Segue& segue, QObject* /*sender*/) {
    // Logged before the identifier is looked at, so segues without one are recorded too.
    SegueLog::write(segue);
    if (!segue.identifier()) {
        return;
    }
    const std::string& identifier = *segue.identifier();
    if (identifier == "outlineEmbed") {
        if (auto* outline = segue.destinationAs<VaultOutlineViewController>()) {
            setVaultOutlineViewController(outline);
            // Both directions are needed: this controller fills the outline, and the outline
            // reports its selection back.
            outline->setVaultViewController(this);
        }
    } else if (identifier == "detailEmbed") {
        if (auto* detail = segue.destinationAs<VaultItemDetailViewController>()) {
            setVaultItemDetailViewController(detail);
            // A link in a pane selects its item in the outline, which then shows it.
            connect(detail, &VaultItemDetailViewController::itemLinkActivated, this,
                    [this](const QString& linked) {
                        // The outline is looked up when the link is activated, not when the
                        // connection is made, so the two embeds may be prepared in either order.
                        if (m_vaultOutlineViewController) {
                            m_vaultOutlineViewController->selectItemWithIdentifier(
                                linked.toStdString());
                        }
                    });
        }
    }
}

// Does nothing when the parent is of another class, since the cast then gives null.
void VaultViewController::lockAction(QObject* /*sender*/) {
    // The browser is embedded by the root controller only.
    if (auto* root = qobject_cast<MainViewController*>(parentViewController())) {
        root->lockVault();
    }
}

// The outline's selection is left alone here; only what shows an item's contents is emptied.
void VaultViewController::discardContents() {
    dismissPresentedControllers();
    if (m_vaultItemDetailViewController) {
        m_vaultItemDetailViewController->clearItem();
    }
}

VaultOutlineViewController* VaultViewController::vaultOutlineViewController() const {
    return m_vaultOutlineViewController;
}

VaultItemDetailViewController* VaultViewController::vaultItemDetailViewController() const {
    return m_vaultItemDetailViewController;
}
