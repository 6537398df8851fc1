#include "detail/webforms_WebFormViewController.h"

#include "content/ItemContent.h"
#include "detail/CopiedHud.h"
#include "detail/ItemExtraRows.h"
#include "detail/ItemFieldRows.h"
#include "detail/PasswordAccessibilityGuard.h"
#include "detail/PopoverLabelViewController.h"
#include "detail/RevealAnchor.h"
#include "detail/SelectionCopyFilter.h"
#include "detail/VerticalOnlyScrolling.h"
#include "detail/WrapAnywhere.h"
#include "toolkit/Pasteboard.h"
#include "toolkit/SecretText.h"

#include <QBoxLayout>
#include <QDesktopServices>

webforms_WebFormViewController::webforms_WebFormViewController(QObject* parent)
    : VaultItemDetailSubViewController(parent), m_copied(new CopiedHud(this)) {}

webforms_WebFormViewController::~webforms_WebFormViewController() = default;

QString webforms_WebFormViewController::copiedMessage() {
    return CopiedHud::message();
}

QString webforms_WebFormViewController::clearDelayMessage() {
    return CopiedHud::clearDelayMessage();
}

QString webforms_WebFormViewController::noWebsiteText() {
    return tr("no specified");
}

void webforms_WebFormViewController::viewDidLoad() {
    VaultItemDetailSubViewController::viewDidLoad();
    PasswordAccessibilityGuard::install();
    m_copyFilter = new SelectionCopyFilter(this);
    m_copyFilter->watch(usernameField());
    m_copyFilter->watch(passwordField());
    m_copyFilter->watch(websiteField());
    enableCopyShortcuts(false);
    if (QLabel* field = websiteField()) {
        // A tab stop only while it shows a link (see showWebsite).
        field->setFocusPolicy(Qt::ClickFocus);
    }
    if (QScrollArea* more = moreFieldsView()) {
        auto* rows = new ItemFieldRows;
        // The login's own rows and the rest scroll as one: a website that wraps onto many lines
        // pushes the rest down instead of being cut off by the pane's bottom.
        if (auto* column = more->widget() != nullptr
                               ? qobject_cast<QBoxLayout*>(more->widget()->layout())
                               : nullptr) {
            column->addWidget(rows);
        } else {
            more->setWidget(rows);
        }
        more->setWidgetResizable(true);
        VerticalOnlyScrolling::install(more);
        m_moreRows = rows;
        connect(rows, &ItemFieldRows::copyRequested, this,
                [this](const QString& text) { copyText(text); });
        connect(rows, &ItemFieldRows::codeCopyRequested, this,
                [this](const QString& code, std::chrono::milliseconds lifetime) {
                    Pasteboard::clearContents();
                    Pasteboard::writeString(code, lifetime);
                    showCopiedHUD();
                });
        connect(rows, &ItemFieldRows::revealRequested, this,
                [this](const QString& text, QWidget* anchor) { revealMoreText(text, anchor); });
        connect(rows, &ItemFieldRows::webAddressActivated, this, [](const QUrl& url) {
            if (ItemFieldRows::isWebAddress(url)) {
                QDesktopServices::openUrl(url);
            }
        });
    }
}

void webforms_WebFormViewController::clearInfo() {
    // setText, unlike clear(), keeps no undo step holding the removed text (a password); the
    // buffer the text was in is overwritten once the field lets go of it.
    SecretText::clear(usernameField());
    SecretText::clear(passwordField());
    // The pane's own copy of the password does not linger in freed memory.
    SecretText::wipe(m_password);
    m_websiteUrl.clear();
    m_websiteText.clear();
    if (QLabel* field = websiteField()) {
        field->setTextFormat(Qt::PlainText);
        field->clear();
        // Plain text has nothing for the keyboard: no tab stop, but a click still selects text.
        field->setFocusPolicy(Qt::ClickFocus);
    }
    if (m_moreRows) {
        m_moreRows->clear();
    }
    enableCopyShortcuts(false);
}

QAction* webforms_WebFormViewController::menuAction(MenuEntry entry) const {
    switch (entry) {
    case MenuEntry::CopyUsername:
        return usernameCopyShortcut();
    case MenuEntry::CopyPassword:
        return passwordCopyShortcut();
    }
    return nullptr;
}

void webforms_WebFormViewController::enableCopyShortcuts(bool enabled) {
    // The menu makes the shortcuts active in the whole window, also while the pane is hidden:
    // they act only on a login shown, and every hidden pane has been emptied.
    for (QAction* action : {usernameCopyShortcut(), passwordCopyShortcut()}) {
        if (action != nullptr) {
            action->setEnabled(enabled);
        }
    }
}

void webforms_WebFormViewController::displayInfo(const nlohmann::json& info) {
    ItemContent content = readItemContent(listing(), info);
    clearInfo();
    ItemExtraRows::addTo(content.sections, content, folderPath());
    // The login's own fields have their rows above; every other field goes below them.
    ItemContent below;
    for (ItemSection& section : content.sections) {
        ItemSection rest{section.title, {}};
        for (ItemField& field : section.fields) {
            if (showOwn(field)) {
                continue;
            }
            if (field.role == ItemField::Role::FurtherWebsite && field.label.empty()) {
                field.label = websiteCaption().toStdString();
            }
            rest.fields.push_back(std::move(field));
        }
        if (!rest.fields.empty()) {
            below.sections.push_back(std::move(rest));
        }
    }
    if (!content.hasWebsites) {
        if (QLabel* field = websiteField()) {
            field->setText(noWebsiteText());
        }
    }
    if (m_moreRows) {
        m_moreRows->setSections(below.sections, listing().title);
        if (content.notes) {
            m_moreRows->addParagraph(notesCaption(), QString::fromStdString(*content.notes));
        }
    }
    // The rows keep what they show; the payload's strings do not linger in freed memory.
    content.wipe();
    below.wipe();
    enableCopyShortcuts(true);
}

bool webforms_WebFormViewController::showOwn(const ItemField& field) {
    switch (field.role) {
    case ItemField::Role::Username:
        if (QLineEdit* line = usernameField()) {
            line->setText(QString::fromStdString(field.value));
            // A line shows the part around its cursor, which setText puts at the end: a name
            // too long for the field would show its tail.
            line->setCursorPosition(0);
        }
        return true;
    case ItemField::Role::Password:
        m_password = QString::fromStdString(field.value);
        if (QLineEdit* line = passwordField()) {
            // An empty password shows as an empty field: there is nothing to copy or reveal.
            line->setText(m_password.isEmpty() ? QString() : ItemFieldRows::concealedMask());
        }
        return true;
    case ItemField::Role::Website:
        showWebsite(QString::fromStdString(field.value));
        return true;
    case ItemField::Role::FurtherWebsite:
    case ItemField::Role::Other:
        break;
    }
    return false;
}

QString webforms_WebFormViewController::notesCaption() {
    return tr("Notes");
}

QString webforms_WebFormViewController::websiteCaption() {
    return tr("Website");
}

void webforms_WebFormViewController::revealMoreText(const QString& text, QWidget* anchor) {
    // The popover opens below its anchor: put the anchor where the pressed button is.
    if (!moveRevealAnchorOnto(fieldRevealAnchor(), anchor)) {
        return;
    }
    m_pendingReveal = text;
    performSegueWithIdentifier(fieldRevealSegue, anchor);
    m_pendingReveal.clear();
}

void webforms_WebFormViewController::showWebsite(const QString& address) {
    QLabel* field = websiteField();
    if (field == nullptr) {
        return;
    }
    m_websiteText = address;
    const QUrl url = webAddressOf(address);
    // An address without a space wraps anywhere rather than widening the pane past its buttons.
    const QString shown = WrapAnywhere::breakable(address);
    if (!ItemFieldRows::isWebAddress(url)) {
        field->setTextFormat(Qt::PlainText);
        field->setText(shown);
        return;
    }
    m_websiteUrl = url;
    // The text shows the address as stored; the link names the address opened.
    const QString target =
        QUrl(address).scheme().isEmpty() ? QStringLiteral("https://") + address : address;
    field->setTextFormat(Qt::RichText);
    field->setText(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), shown.toHtmlEscaped()));
    // A tab stop that frames the link at once (LinkLabel); Return or Space activates it.
    field->setFocusPolicy(Qt::StrongFocus);
}

void webforms_WebFormViewController::openWebsite() {
    if (ItemFieldRows::isWebAddress(m_websiteUrl)) {
        QDesktopServices::openUrl(m_websiteUrl);
    }
}

QUrl webforms_WebFormViewController::webAddressOf(const QString& address) {
    return ItemFieldRows::webAddressOf(address);
}

void webforms_WebFormViewController::copyText(const QString& text) {
    Pasteboard::clearContents();
    Pasteboard::writeString(text);
    showCopiedHUD();
}

void webforms_WebFormViewController::usernameCopyAction(QObject* /*sender*/) {
    const QLineEdit* field = usernameField();
    copyText(field != nullptr ? field->text() : QString());
}

void webforms_WebFormViewController::passwordCopyAction(QObject* /*sender*/) {
    copyText(m_password);
}

void webforms_WebFormViewController::websiteCopyAction(QObject* /*sender*/) {
    if (!m_websiteText.isEmpty()) {
        copyText(m_websiteText);
    }
}

void webforms_WebFormViewController::passwordRevealAction(QObject* /*sender*/) {}

void webforms_WebFormViewController::showCopiedHUD() {
    m_copied->show(view());
}

void webforms_WebFormViewController::prepareForSegue(const Segue& segue, QObject* /*sender*/) {
    if (segue.identifier() == fieldRevealSegue) {
        if (auto* popover = segue.destinationAs<PopoverLabelViewController>()) {
            popover->setStringValue(m_pendingReveal);
        }
        return;
    }
    if (segue.identifier() != "popover") {
        return;
    }
    if (auto* popover = segue.destinationAs<PopoverLabelViewController>()) {
        popover->setStringValue(m_password);
    }
}
