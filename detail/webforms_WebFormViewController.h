#pragma once

#include "detail/CopiedHud.h"
#include "detail/ItemFieldRows.h"
#include "detail/VaultItemDetailSubViewController.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QUrl>

class SelectionCopyFilter;

// The pane of web-form logins: username, masked password and the first website, with copy
// actions that confirm themselves with a "Copied to clipboard" overlay, and the password revealed
// in a popover (the scene's segue "popover" from passwordRevealButton).
//
// Every displayInfo first empties the three fields, so a login that lacks a value never shows the
// previous login's. The password field shows a fixed number of dots whatever the password's
// length; the pane keeps the password itself, which the copy and the reveal use. The website is a
// link only for http and https addresses, and for a host name without a scheme (taken as https),
// and is opened only through the desktop's browser; any other text shows as plain text.
class webforms_WebFormViewController : public VaultItemDetailSubViewController {
    Q_OBJECT

public:
    static constexpr int hudHideDelayMilliseconds = CopiedHud::hideDelayMilliseconds;

    explicit webforms_WebFormViewController(QObject* parent = nullptr);
    ~webforms_WebFormViewController() override;

    virtual QLineEdit* usernameField() const { return m_usernameField; }
    virtual void setUsernameField(QLineEdit* field) { m_usernameField = field; }
    virtual QLineEdit* passwordField() const { return m_passwordField; }
    virtual void setPasswordField(QLineEdit* field) { m_passwordField = field; }
    virtual QAbstractButton* passwordRevealButton() const { return m_passwordRevealButton; }
    virtual void setPasswordRevealButton(QAbstractButton* button) {
        m_passwordRevealButton = button;
    }
    virtual QLabel* websiteField() const { return m_websiteField; }
    virtual void setWebsiteField(QLabel* field) { m_websiteField = field; }
    // The window-wide copy shortcuts (Ctrl+B, Ctrl+C), which the window's menu holds too:
    // enabled only while the pane shows a login.
    virtual QAction* usernameCopyShortcut() const { return m_usernameCopyShortcut; }
    virtual void setUsernameCopyShortcut(QAction* action) { m_usernameCopyShortcut = action; }
    virtual QAction* passwordCopyShortcut() const { return m_passwordCopyShortcut; }
    virtual void setPasswordCopyShortcut(QAction* action) { m_passwordCopyShortcut = action; }
    // The two shortcuts serve the menu's Copy Username and Copy Password.
    QAction* menuAction(MenuEntry entry) const override;
    virtual ProgressHud* hud() const { return m_copied->hud(); }
    virtual void setHud(ProgressHud* hud) { m_copied->setHud(hud); }

    static QString copiedMessage();
    // The overlay's second line: when the clipboard clears the copy; empty when it never does.
    static QString clearDelayMessage();
    static QString noWebsiteText();

    // Shows the overlay (made on the first call, shown again later) and hides it about a second
    // later. Every call schedules its own hide (a one-shot timer owned by the pane), so quick
    // repeated copies hide it a second after the first; a closed pane cancels the pending ones.
    virtual void showCopiedHUD();
    virtual void usernameCopyAction(QObject* sender);
    virtual void passwordCopyAction(QObject* sender);
    // Copies the website as stored; nothing while the login has none.
    virtual void websiteCopyAction(QObject* sender);
    // Revealing happens through the segue "popover"; the action itself does nothing.
    virtual void passwordRevealAction(QObject* sender);
    void prepareForSegue(const Segue& segue, QObject* sender) override;

    void displayInfo(const nlohmann::json& info) override;

    // Opens the website shown as a link in the desktop's browser; does nothing when the field
    // shows no link.
    virtual void openWebsite();
    // The address shown as a link; empty when the field shows plain text.
    const QUrl& websiteUrl() const { return m_websiteUrl; }
    // The address a website text links to: the text itself when it has a scheme, "https://" and
    // the text when it is a plain host name with an optional path, else an empty URL. Whether it
    // becomes a link is then the http/https rule's decision.
    static QUrl webAddressOf(const QString& address);
    // The password of the login shown (the field only shows a mask); empty when it has none.
    const QString& password() const { return m_password; }

    void viewDidLoad() override;

    // Below the website: every further website, the sections' fields and the notes, as the
    // fields pane shows them (in moreFieldsView, after what its widget holds already: the
    // scene's own rows, which then scroll with them); a concealed one is revealed through the segue
    // "fieldPopover", whose hidden anchor moves onto the pressed Reveal button first.
    static constexpr const char* fieldRevealSegue = "fieldPopover";
    virtual QScrollArea* moreFieldsView() const { return m_moreFieldsView; }
    virtual void setMoreFieldsView(QScrollArea* view) { m_moreFieldsView = view; }
    virtual QWidget* fieldRevealAnchor() const { return m_fieldRevealAnchor; }
    virtual void setFieldRevealAnchor(QWidget* anchor) { m_fieldRevealAnchor = anchor; }
    // The rows below the website; exist once the view has loaded.
    ItemFieldRows* moreRows() const { return m_moreRows; }
    static QString notesCaption();
    static QString websiteCaption();

protected:
    void clearInfo() override;

private:
    // Shows a field of the login's own (username, password, website) in its row; whether it was
    // one.
    bool showOwn(const ItemField& field);
    void revealMoreText(const QString& text, QWidget* anchor);
    void copyText(const QString& text);
    void showWebsite(const QString& address);
    void enableCopyShortcuts(bool enabled);

    QPointer<QLineEdit> m_usernameField;
    QPointer<QLineEdit> m_passwordField;
    QPointer<QAbstractButton> m_passwordRevealButton;
    QPointer<QLabel> m_websiteField;
    QPointer<QAction> m_usernameCopyShortcut;
    QPointer<QAction> m_passwordCopyShortcut;
    CopiedHud* m_copied;
    QUrl m_websiteUrl;
    QString m_websiteText;
    QString m_password;
    SelectionCopyFilter* m_copyFilter = nullptr;
    QPointer<QScrollArea> m_moreFieldsView;
    QPointer<QWidget> m_fieldRevealAnchor;
    QPointer<ItemFieldRows> m_moreRows;
    QString m_pendingReveal;
};
