#pragma once

#include "detail/ItemFieldRows.h"
#include "detail/VaultItemDetailSubViewController.h"
#include "toolkit/ProgressHud.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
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
// previous login's. The website is a link only for http and https addresses and is opened only
// through the desktop's browser; any other text shows as plain text.
class webforms_WebFormViewController : public VaultItemDetailSubViewController {
    Q_OBJECT

public:
    static constexpr int hudHideDelayMilliseconds = 1000;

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
    virtual ProgressHud* hud() const { return m_hud; }
    virtual void setHud(ProgressHud* hud) { m_hud = hud; }

    static QString copiedMessage();
    static QString noWebsiteText();

    // Shows the overlay (made on the first call, shown again later) and hides it about a second
    // later. Every call schedules its own hide (a one-shot timer owned by the pane), so quick
    // repeated copies hide it a second after the first; a closed pane cancels the pending ones.
    virtual void showCopiedHUD();
    virtual void usernameCopyAction(QObject* sender);
    virtual void passwordCopyAction(QObject* sender);
    // Revealing happens through the segue "popover"; the action itself does nothing.
    virtual void passwordRevealAction(QObject* sender);
    void prepareForSegue(const Segue& segue, QObject* sender) override;

    void displayInfo(const nlohmann::json& info) override;

    // Opens the website shown as a link in the desktop's browser; does nothing when the field
    // shows no link.
    virtual void openWebsite();
    // The address shown as a link; empty when the field shows plain text.
    const QUrl& websiteUrl() const { return m_websiteUrl; }

    void viewDidLoad() override;

    // Below the website: every further website, the sections' fields and the notes, as the
    // fields pane shows them (in moreFieldsView); a concealed one is revealed through the segue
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
    void showMoreInfo(const nlohmann::json& info);
    void copyMoreText(const QString& text);
    void revealMoreText(const QString& text, QWidget* anchor);

    void copyFieldText(const QLineEdit* field);
    void showWebsite(const QString& address);
    void hideHudLater();

    QPointer<QLineEdit> m_usernameField;
    QPointer<QLineEdit> m_passwordField;
    QPointer<QAbstractButton> m_passwordRevealButton;
    QPointer<QLabel> m_websiteField;
    QPointer<ProgressHud> m_hud;
    QUrl m_websiteUrl;
    SelectionCopyFilter* m_copyFilter = nullptr;
    QPointer<QScrollArea> m_moreFieldsView;
    QPointer<QWidget> m_fieldRevealAnchor;
    QPointer<ItemFieldRows> m_moreRows;
    QString m_pendingReveal;
};
