#pragma once

#include "content/ItemListing.h"
#include "toolkit/ViewController.h"
#include "vault/ListedItem.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QString>

// The common base of the per-type detail panes. loadItem remembers the item, decrypts it afresh
// (nothing is cached) and hands the decrypted payload to displayInfo, which each pane overrides;
// once shown, the decrypted item file is wiped. A pane renders what readItemContent makes of the
// payload and of listing(): the rules of what an item holds live in content/, not in the panes.
//
// When the item cannot be read, the pane must not go on showing the previous item: loadItem then
// calls clearInfo (each pane empties its own views) and shows one short line saying what went
// wrong in failureLabel, an optional outlet of the pane's scene. A successful load hides it again.
class VaultItemDetailSubViewController : public ViewController {
    Q_OBJECT

public:
    explicit VaultItemDetailSubViewController(QObject* parent = nullptr);
    ~VaultItemDetailSubViewController() override;

    virtual std::shared_ptr<ListedItem> item() const { return m_item; }
    virtual void setItem(std::shared_ptr<ListedItem> item) { m_item = std::move(item); }

    QLabel* failureLabel() const { return m_failureLabel; }
    void setFailureLabel(QLabel* label) { m_failureLabel = label; }

    // Shows the decrypted payload (a JSON object). The base shows nothing.
    virtual void displayInfo(const nlohmann::json& info);
    // Replaces the item, decrypts it and shows it (or the reason it cannot be shown). nullptr
    // empties the pane.
    virtual void loadItem(std::shared_ptr<ListedItem> item);

    // The line shown for a failed load, in the user's words.
    static QString failureMessage(ItemReadError error);
    static QString damagedItemMessage();

    // The window's menu entries a pane may serve with an action of its own.
    enum class MenuEntry { CopyUsername, CopyPassword };
    // The pane's action for `entry`, which the menu places while the pane exists; nullptr (the
    // base) when the pane has none.
    virtual QAction* menuAction(MenuEntry entry) const;

    // What the index knows of the item shown (empty while there is none), for readItemContent.
    ItemListing listing() const;
    // The path of the folder the item shown is filed in ("Personal / Health"); empty for none.
    QString folderPath() const;

signals:
    // The user followed a link to another item of the vault (a folder's pane lists its items).
    void itemLinkActivated(const QString& identifier);

protected:
    // Empties the pane's views after a failed load. The base has no views of its own.
    virtual void clearInfo();
    // Whether the pane currently shows a failure instead of an item.
    bool showsFailure() const { return m_showsFailure; }

private:
    void showFailure(const QString& message);
    void hideFailure();

    std::shared_ptr<ListedItem> m_item;
    // The shown item's own location, from its decryption (DecryptedItem::location).
    std::string m_ownLocation;
    QPointer<QLabel> m_failureLabel;
    bool m_showsFailure = false;
};
