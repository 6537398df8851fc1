#pragma once

#include "content/ItemTypes.h"
#include "detail/AttachmentsSection.h"
#include "detail/VaultItemDetailSubViewController.h"
#include "detail/Weak.h"
#include "toolkit/ViewController.h"
#include "vault/ListedItem.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QWidget>

// The detail side of the browser: shows the selected item's title, makes the container of its
// pane visible and hands the item to the pane registered for its type, else to the one
// registered under the pane key the type table gives the type (content/ItemTypes.h: the login
// pane's for logins, "fields" for every other type, known or not), else to the one registered
// under "unsupported". The panes are embedded by the segues "itemEmbed-<key>"; the registry
// refers to them without owning them. Nothing here names a type: a new pane is a new key.
//
// "Show as Text" (showAsTextButton, checkable, and its shortcut) shows the item shown in the
// unsupported pane instead, that is the payload's whole property-list text, secrets in clear;
// every item starts in its own pane again.
class VaultItemDetailViewController : public ViewController {
    Q_OBJECT

public:
    using Registry = std::map<std::string, Weak<VaultItemDetailSubViewController>, std::less<>>;

    static constexpr std::string_view segueIdentifierPrefix = "itemEmbed-";
    static constexpr std::string_view webFormType = loginPaneKey;
    static constexpr std::string_view unsupportedKey = unsupportedPaneKey;
    static constexpr std::string_view fieldsKey = fieldsPaneKey;

    explicit VaultItemDetailViewController(QObject* parent = nullptr);
    ~VaultItemDetailViewController() override;

    virtual std::shared_ptr<ListedItem> item() const { return m_item; }
    virtual void setItem(std::shared_ptr<ListedItem> item) { m_item = std::move(item); }
    // The hint shown while no item is shown (outlet).
    virtual QLabel* placeholderLabel() const { return m_placeholderLabel; }
    virtual void setPlaceholderLabel(QLabel* label) { m_placeholderLabel = label; }
    virtual QLabel* titleField() const { return m_titleField; }
    virtual void setTitleField(QLabel* field) { m_titleField = field; }
    // Says "In Trash" under the title of an item in the trash; hidden for every other item.
    virtual QLabel* trashLabel() const { return m_trashLabel; }
    virtual void setTrashLabel(QLabel* label) { m_trashLabel = label; }
    virtual QWidget* webforms_WebFormsContainerView() const {
        return m_webforms_WebFormsContainerView;
    }
    virtual void setWebforms_WebFormsContainerView(QWidget* view) {
        m_webforms_WebFormsContainerView = view;
    }
    virtual QWidget* unsupportedContainerView() const { return m_unsupportedContainerView; }
    virtual void setUnsupportedContainerView(QWidget* view) { m_unsupportedContainerView = view; }
    virtual QWidget* fieldsContainerView() const { return m_fieldsContainerView; }
    virtual void setFieldsContainerView(QWidget* view) { m_fieldsContainerView = view; }
    // The item's attachments under its pane, made by the scene; not owned.
    virtual AttachmentsSection* attachmentsSection() const { return m_attachmentsSection; }
    virtual void setAttachmentsSection(AttachmentsSection* section) {
        m_attachmentsSection = section;
    }
    virtual QAbstractButton* showAsTextButton() const { return m_showAsTextButton; }
    virtual void setShowAsTextButton(QAbstractButton* button) { m_showAsTextButton = button; }
    // The button's window-wide shortcut (Ctrl+T), which the window's menu holds too: checked
    // while the text is shown, enabled only while the button is.
    virtual QAction* showAsTextShortcut() const { return m_showAsTextShortcut; }
    virtual void setShowAsTextShortcut(QAction* action) { m_showAsTextShortcut = action; }
    // Empty until viewDidLoad builds it.
    virtual const QList<QPointer<QWidget>>& containerViews() const { return m_containerViews; }
    virtual void setContainerViews(QList<QPointer<QWidget>> views) {
        m_containerViews = std::move(views);
    }
    virtual const Registry& subDetailViewControllers() const { return m_subDetailViewControllers; }
    virtual void setSubDetailViewControllers(Registry registry) {
        m_subDetailViewControllers = std::move(registry);
    }

    void viewDidLoad() override;
    // Shows the item in its pane and empties every other pane (nullptr: hides the title and
    // leaves the containers and panes as they are).
    virtual void showItem(std::shared_ptr<ListedItem> item);
    // Forgets the item shown: empties the title and every pane and hides the containers (the
    // lock).
    virtual void clearItem();
    void prepareForSegue(const Segue& segue, QObject* sender) override;

    // The registry key of the pane that shows an item of `type` (see above).
    std::string_view paneKeyFor(std::string_view type) const;
    // The first registered pane's action for a menu entry of the window; nullptr when no pane has
    // one.
    QAction* paneMenuAction(VaultItemDetailSubViewController::MenuEntry entry) const;

    // Switches between the item's own pane and its text (the button's state, or the other view
    // when the sender is not the button: the shortcut). Does nothing while no item is shown.
    virtual void showAsTextAction(QObject* sender);
    bool showsText() const { return m_showsText; }

signals:
    // A pane's link to another item was followed (see VaultItemDetailSubViewController).
    void itemLinkActivated(const QString& identifier);

private:
    void showContainer(QWidget* visible);
    // The container of the pane registered under `key`; the unsupported one for a key the scene
    // gives no container of its own.
    QWidget* containerFor(std::string_view key) const;
    void loadInto(std::string_view key, const std::shared_ptr<ListedItem>& shown);
    void setShowsText(bool shows);
    void emptyPanes(const VaultItemDetailSubViewController* except);
    void showShowAsText(bool visible);

    std::shared_ptr<ListedItem> m_item;
    QPointer<QLabel> m_titleField;
    QPointer<QLabel> m_trashLabel;
    QPointer<QLabel> m_placeholderLabel;
    QPointer<QWidget> m_webforms_WebFormsContainerView;
    QPointer<QWidget> m_unsupportedContainerView;
    QPointer<QWidget> m_fieldsContainerView;
    QPointer<QAbstractButton> m_showAsTextButton;
    QPointer<AttachmentsSection> m_attachmentsSection;
    QPointer<QAction> m_showAsTextShortcut;
    bool m_showsText = false;
    QList<QPointer<QWidget>> m_containerViews;
    Registry m_subDetailViewControllers;
};
