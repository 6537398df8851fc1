#pragma once

#include "toolkit/ViewController.h"

#include <memory>

#include <QPointer>

class Segue;
class ListedItem;
class VaultReader;
class VaultItemDetailViewController;
class VaultOutlineViewController;

// The controller of the browsing scene: the item outline ("outlineEmbed") beside the item
// detail ("detailEmbed"). When its view loads it loads the vault's item index, tells the user
// with an alert when that fails, and hands the vault's items to the outline; afterwards it relays
// every item the outline selects to the detail.
class VaultViewController : public ViewController {
    Q_OBJECT

public:
    VaultViewController();
    ~VaultViewController() override;

    // The embedded children, recorded while their segues are prepared. Not owned: they belong
    // to this controller through Qt containment.
    virtual VaultOutlineViewController* vaultOutlineViewController() const;
    virtual void setVaultOutlineViewController(VaultOutlineViewController* controller);
    virtual VaultItemDetailViewController* vaultItemDetailViewController() const;
    virtual void setVaultItemDetailViewController(VaultItemDetailViewController* controller);

    // The unlocked vault, shared with the root controller; set before the view loads.
    virtual std::shared_ptr<VaultReader> vault() const { return m_vault; }
    virtual void setVault(std::shared_ptr<VaultReader> vault) { m_vault = std::move(vault); }

    // Loads the item index (an alert names a failure, then browsing goes on with whatever items
    // the vault holds) and hands the items to the outline.
    void viewDidLoad() override;
    // Passes the item unchanged to the detail's showItem.
    virtual void didSelectVaultItem(std::shared_ptr<ListedItem> item);
    // No item is selected any more (a category row, or the search hid it): the detail is emptied
    // as at lock, its panes wiped.
    virtual void didDeselectVaultItem();
    void prepareForSegue(const Segue& segue, QObject* sender) override;

    // The Lock button's action: asks the root controller to lock the vault.
    virtual void lockAction(QObject* sender);
    // Before the lock takes the browser out: closes the popovers opened from it (the revealed
    // password) and empties the detail's title and panes.
    virtual void discardContents();

private:
    QPointer<VaultOutlineViewController> m_vaultOutlineViewController;
    QPointer<VaultItemDetailViewController> m_vaultItemDetailViewController;
    std::shared_ptr<VaultReader> m_vault;
};
