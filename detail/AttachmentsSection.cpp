/*
 * Lists an item's attachments and saves the selected one to a path the user picks. show() fills
 * m_attachments and builds one row for each entry in the same order; selected() relies on that
 * order to map a row back to its attachment. Selection changes go through updateButton(), while
 * the button and row activation both lead to saveSelected(), which checks the selection again,
 * asks for a path, decrypts, and writes through OutputFile.
 */
#include "detail/AttachmentsSection.h"

#include "toolkit/Alert.h"
#include "vault/OutputFile.h"
#include "vault/VaultReader.h"

#include <string_view>
#include <sys/stat.h>
#include <utility>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QTreeWidgetItem>

namespace {

QString nativeDialog(QWidget* parent, const QString& suggested) {
    // The dialog asks before replacing a file; the choice reaches OutputFile as "replace".
    return QFileDialog::getSaveFileName(parent, AttachmentsSection::tr("Save Attachment"),
                                        suggested, QString(), nullptr,
                                        QFileDialog::DontResolveSymlinks);
}

// One dialog shared by all sections, which is why it is set through static methods; a local static
// is initialised on first use.
AttachmentsSection::Dialog& currentDialog() {
    static AttachmentsSection::Dialog dialog = nativeDialog;
    return dialog;
}

// The switch has no default, so compilers can warn when a new Error is left out; WriteFailed
// leaves it for the general sentence at the end.
QString saveFailure(OutputFile::Error error, const QString& path) {
    switch (error) {
    case OutputFile::Error::InsideVault:
        return AttachmentsSection::tr(
            "An attachment is never saved inside the vault folder. Choose another folder.");
    case OutputFile::Error::Exists:
        return AttachmentsSection::tr("“%1” exists; it is not replaced.").arg(path);
    case OutputFile::Error::NotRegularFile:
        return AttachmentsSection::tr("“%1” is not a regular file; it is not replaced.").arg(path);
    case OutputFile::Error::WriteFailed:
        break;
    }
    return AttachmentsSection::tr("“%1” cannot be written.").arg(path);
}

} // namespace

// Each widget may be null, as the checks here and in the other methods allow. Ending with
// show(nullptr) starts the section with its box hidden and its button disabled.
AttachmentsSection::AttachmentsSection(QWidget* box, QTreeWidget* list, QAbstractButton* saveButton,
                                       QObject* parent)
    : QObject(parent), m_box(box), m_list(list), m_saveButton(saveButton) {
    if (m_list) {
        m_list->setColumnCount(2);
        m_list->setHeaderLabels({tr("Name"), tr("Size")});
        m_list->setRootIsDecorated(false);
        m_list->header()->setStretchLastSection(false);
        m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
        connect(m_list, &QTreeWidget::itemSelectionChanged, this,
                &AttachmentsSection::updateButton);
        connect(m_list, &QTreeWidget::itemActivated, this, [this] { saveSelected(); });
    }
    if (m_saveButton) {
        connect(m_saveButton, &QAbstractButton::clicked, this, &AttachmentsSection::saveSelected);
    }
    show(nullptr);
}

void AttachmentsSection::setDialog(Dialog dialog) {
    currentDialog() = std::move(dialog);
}

void AttachmentsSection::resetDialog() {
    currentDialog() = nativeDialog;
}

// The item is held weakly, so the list does not keep it alive. A listing that fails is treated
// like an item without attachments: the box is hidden and no alert appears.
void AttachmentsSection::show(const std::shared_ptr<ListedItem>& item) {
    m_item = item;
    m_attachments.clear();
    if (item) {
        if (auto listed = item->listAttachments()) {
            m_attachments = std::move(*listed);
        }
    }
    if (m_list) {
        m_list->clear();
        // Damaged attachments get a row too; skipping them would shift the later rows against
        // m_attachments.
        for (const ItemAttachment& attachment : m_attachments) {
            auto* row = new QTreeWidgetItem(m_list);
            if (attachment.damaged) {
                row->setText(0, tr("Damaged attachment"));
                row->setToolTip(
                    0, attachment.isLink
                           ? tr("This attachment's file is a symbolic link; Vorrel does not follow "
                                "links inside a vault.")
                           : tr("This attachment's file is damaged; it cannot be saved."));
                // A disabled row cannot be selected by the user, and it is also the mark by which
                // the loop below passes over it.
                row->setDisabled(true);
            } else {
                row->setText(0, QString::fromStdString(attachment.fileName));
                row->setText(1, sizeText(attachment.size));
            }
        }
        // Preselects the first row that can be saved, so the button works at once: with a damaged
        // entry before two intact ones, row 1 is chosen.
        for (int index = 0; index < m_list->topLevelItemCount(); ++index) {
            if (!m_list->topLevelItem(index)->isDisabled()) {
                m_list->setCurrentItem(m_list->topLevelItem(index));
                break;
            }
        }
    }
    if (m_box) {
        m_box->setVisible(!m_attachments.empty());
    }
    updateButton();
}

// The pointer leads into m_attachments and is valid only until the next show(). Null stands for no
// list, no single selected row, a row without a matching entry, or a damaged attachment.
const ItemAttachment* AttachmentsSection::selected() const {
    if (!m_list) {
        return nullptr;
    }
    const QList<QTreeWidgetItem*> rows = m_list->selectedItems();
    if (rows.size() != 1) {
        return nullptr;
    }
    const int index = m_list->indexOfTopLevelItem(rows.front());
    if (index < 0 || static_cast<std::size_t>(index) >= m_attachments.size() ||
        m_attachments[static_cast<std::size_t>(index)].damaged) {
        return nullptr;
    }
    return &m_attachments[static_cast<std::size_t>(index)];
}

void AttachmentsSection::updateButton() {
    if (m_saveButton) {
        m_saveButton->setEnabled(selected() != nullptr);
    }
}

void AttachmentsSection::saveSelected() {
    const ItemAttachment* attachment = selected();
    // Locking keeps the item alive for the whole save, even if its other owners let go of it while
    // the dialog is open.
    const std::shared_ptr<ListedItem> item = m_item.lock();
    const std::shared_ptr<VaultReader> vault = item ? item->reader() : nullptr;
    if (attachment == nullptr || !vault) {
        return;
    }
    // Copied because the dialog runs its own event loop, during which show() may replace
    // m_attachments and leave the pointer dangling.
    const ItemAttachment chosen = *attachment;
    QWidget* parent = m_box ? m_box->window() : nullptr;
    const QString path =
        currentDialog()(parent, QDir::home().filePath(suggestedName(chosen.fileName)));
    // An empty path means the user cancelled, so this ends without an alert.
    if (path.isEmpty()) {
        return;
    }
    const std::string file = path.toStdString();
    // Checked before decrypting, so a refused folder costs no read of the attachment; write() is
    // given the vault path as well.
    if (OutputFile::isInside(file, vault->path())) {
        Alert::runModal(saveFailure(OutputFile::Error::InsideVault, path));
        return;
    }
    auto contents = item->readAttachment(chosen);
    if (!contents) {
        Alert::runModal(tr("“%1” cannot be read or decrypted: its file is missing or damaged.")
                            .arg(QString::fromStdString(chosen.fileName)));
        return;
    }
    // The dialog asked before an existing file is chosen; it is replaced whole, never written
    // through.
    struct stat existing{};
    // lstat() looks at the path itself rather than a link's target, so even a link that points
    // nowhere counts as existing.
    const bool replace = ::lstat(file.c_str(), &existing) == 0;
    const auto written = OutputFile::write(
        file, std::string_view(reinterpret_cast<const char*>(contents->data()), contents->size()),
        vault->path(), replace);
    if (!written) {
        Alert::runModal(saveFailure(written.error(), path));
    }
}

// One byte has its own text because the untranslated "%n bytes" has no singular. Below 1024 the
// cast to int cannot overflow; from there on units are multiples of 1024 with one decimal, so 1536
// bytes show as 1.5 kilobytes.
QString AttachmentsSection::sizeText(std::uint64_t size) {
    if (size == 1) {
        return tr("1 byte");
    }
    if (size < 1024) {
        return tr("%n bytes", nullptr, static_cast<int>(size));
    }
    return QLocale().formattedDataSize(static_cast<qint64>(size), 1,
                                       QLocale::DataSizeTraditionalFormat);
}

// Keeps what follows the last slash, so "../notes/a.txt" suggests "a.txt" and "notes/" falls back
// to the default. "." and ".." survive that cut and are cleared separately, since joined to the
// home folder they would name a directory.
QString AttachmentsSection::suggestedName(const std::string& fileName) {
    QString name = QFileInfo(QString::fromStdString(fileName)).fileName();
    if (name == QStringLiteral(".") || name == QStringLiteral("..")) {
        name.clear();
    }
    return name.isEmpty() ? tr("attachment") : name;
}
