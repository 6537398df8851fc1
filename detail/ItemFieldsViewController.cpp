/*
 * Turns an item's decoded payload into what the pane shows, and carries out the copies, reveals
 * and link openings that the rows only ask for. viewDidLoad builds the rows and connects their
 * signals; displayInfo then clears the pane and fills either the rows or the plain text view,
 * hiding the other. A reveal passes its text through m_pendingReveal, which revealText sets and
 * prepareForSegue reads while the segue is performed.
 */
#include "detail/ItemFieldsViewController.h"

#include "content/ItemContent.h"
#include "content/ItemTypes.h"
#include "detail/CopiedHud.h"
#include "detail/ItemExtraRows.h"
#include "detail/ItemFieldRows.h"
#include "detail/PopoverLabelViewController.h"
#include "detail/RevealAnchor.h"
#include "detail/SelectionCopyFilter.h"
#include "detail/VerticalOnlyScrolling.h"
#include "toolkit/Pasteboard.h"
#include "vault/VaultReader.h"

#include <algorithm>
#include <string_view>

#include <QDesktopServices>
#include <QStringList>

ItemFieldsViewController::ItemFieldsViewController(QObject* parent)
    : VaultItemDetailSubViewController(parent) {}

ItemFieldsViewController::~ItemFieldsViewController() = default;

QString ItemFieldsViewController::notesCaption() {
    return tr("Notes");
}

QString ItemFieldsViewController::folderCaption() {
    return tr("Items in this folder");
}

QString ItemFieldsViewController::emptyFolderText() {
    return tr("No item is filed in this folder.");
}

// Null until viewDidLoad has created m_copied.
ProgressHud* ItemFieldsViewController::hud() const {
    return m_copied != nullptr ? m_copied->hud() : nullptr;
}

void ItemFieldsViewController::viewDidLoad() {
    VaultItemDetailSubViewController::viewDidLoad();
    m_copied = new CopiedHud(this);
    auto* made = new ItemFieldRows;
    m_rows = made;
    if (QScrollArea* area = fieldsScrollView()) {
        area->setWidget(made);
        area->setWidgetResizable(true);
        VerticalOnlyScrolling::install(area);
    }
    connect(made, &ItemFieldRows::copyRequested, this,
            [this](const QString& text) { copyText(text); });
    // A one-time code does not go through copyText, because its lifetime has to reach the
    // Pasteboard along with the digits.
    connect(made, &ItemFieldRows::codeCopyRequested, this,
            [this](const QString& code, std::chrono::milliseconds lifetime) {
                Pasteboard::clearContents();
                Pasteboard::writeString(code, lifetime);
                if (m_copied != nullptr) {
                    m_copied->show(view());
                }
            });
    connect(made, &ItemFieldRows::revealRequested, this,
            [this](const QString& text, QWidget* anchor) { revealText(text, anchor); });
    connect(made, &ItemFieldRows::itemLinkActivated, this,
            &VaultItemDetailSubViewController::itemLinkActivated);
    // The address is tested again right before it leaves the application, so the http or https
    // rule holds here whatever emits the signal.
    connect(made, &ItemFieldRows::webAddressActivated, this, [](const QUrl& url) {
        if (ItemFieldRows::isWebAddress(url)) {
            QDesktopServices::openUrl(url);
        }
    });
    // The text of an item without fields holds secrets too.
    auto* copyFilter = new SelectionCopyFilter(this);
    copyFilter->watch(textView());
}

// Empties both views, whichever was showing, so that nothing of the previous item stays behind in
// the hidden one. Either may be null here.
void ItemFieldsViewController::clearInfo() {
    if (m_rows) {
        m_rows->clear();
    }
    if (QPlainTextEdit* text = textView()) {
        text->clear();
    }
}

void ItemFieldsViewController::displayInfo(const nlohmann::json& info) {
    clearInfo();
    const ItemListing shown = listing();
    ItemContent content = readItemContent(shown, info);
    const bool folder = isFolderType(shown.type);
    // A folder skips this branch even when it has text, since its list of filed items is built in
    // the rows below. Both ways out wipe the content.
    if (!folder && content.text) {
        showText(*content.text);
        content.wipe();
        return;
    }
    if (QPlainTextEdit* text = textView()) {
        text->hide();
    }
    if (QScrollArea* area = fieldsScrollView()) {
        area->show();
    }
    if (m_rows) {
        // The order matters: the extra rows must be in the sections before setSections reads them,
        // and setSections removes every row first, so notes and folder links can only be added
        // after it.
        ItemExtraRows::addTo(content.sections, content, folderPath());
        m_rows->setSections(content.sections, shown.title);
        if (content.notes) {
            m_rows->addParagraph(notesCaption(), QString::fromUtf8(*content.notes));
        }
        if (folder) {
            showFolder();
        }
    }
    content.wipe();
}

void ItemFieldsViewController::showText(const std::string& shown) {
    if (QScrollArea* area = fieldsScrollView()) {
        area->hide();
    }
    if (QPlainTextEdit* text = textView()) {
        text->setPlainText(QString::fromUtf8(shown));
        text->show();
    }
}

// Uses m_rows unchecked; displayInfo calls it only when the rows exist.
void ItemFieldsViewController::showFolder() {
    const auto folder = item();
    const auto vault = folder ? folder->reader() : nullptr;
    // The folders filed in it first, then its other items, each group by title.
    QList<ItemFieldRows::ItemLink> folders;
    QList<ItemFieldRows::ItemLink> items;
    if (vault) {
        for (const auto& filed : vault->listedItems()) {
            // Lists direct children only: an item inside a subfolder carries that subfolder's
            // identifier and does not match. The folder itself is left out.
            if (filed && filed != folder && filed->folderIdentifier() == folder->identifier()) {
                (isFolderType(filed->type()) ? folders : items)
                    .append({QString::fromUtf8(filed->title()),
                             QString::fromUtf8(filed->identifier())});
            }
        }
    }
    const auto byTitle = [](const ItemFieldRows::ItemLink& a, const ItemFieldRows::ItemLink& b) {
        return QString::localeAwareCompare(a.title, b.title) < 0;
    };
    std::ranges::sort(folders, byTitle);
    std::ranges::sort(items, byTitle);
    if (folders.isEmpty() && items.isEmpty()) {
        m_rows->addParagraph(folderCaption(), emptyFolderText());
        return;
    }
    // Each list is sorted by itself before joining: folders "Work", "Home" and items "Mail",
    // "Bank" read Home, Work, Bank, Mail.
    m_rows->addItemLinks(folderCaption(), folders + items);
}

void ItemFieldsViewController::copyText(const QString& text) {
    Pasteboard::clearContents();
    Pasteboard::writeString(text);
    if (m_copied != nullptr) {
        m_copied->show(view());
    }
}

// The text is held in m_pendingReveal only for the duration of the segue call and cleared right
// after, so prepareForSegue has to run within that call. If the anchor cannot be moved, nothing is
// stored or shown.
void ItemFieldsViewController::revealText(const QString& text, QWidget* anchor) {
    // The popover opens below its anchor: put the anchor where the pressed button is.
    if (!moveRevealAnchorOnto(fieldRevealAnchor(), anchor)) {
        return;
    }
    m_pendingReveal = text;
    performSegueWithIdentifier(revealSegue, anchor);
    m_pendingReveal.clear();
}

// Segues with another identifier pass through untouched and never receive the pending text.
void ItemFieldsViewController::prepareForSegue(const Segue& segue, QObject* /*sender*/) {
    if (segue.identifier() != revealSegue) {
        return;
    }
    if (auto* popover = segue.destinationAs<PopoverLabelViewController>()) {
        popover->setStringValue(m_pendingReveal);
    }
}
