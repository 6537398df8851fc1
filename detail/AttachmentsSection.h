#pragma once

#include "vault/ItemAttachment.h"
#include "vault/ListedItem.h"

#include <functional>
#include <memory>
#include <vector>

#include <QAbstractButton>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTreeWidget>
#include <QWidget>

// The attachments part of the detail side, under whichever pane shows the item: the item's
// attached files by name and size (hidden for an item without any) and "Save Attachment…", which
// decrypts the selected one into a file the user picks. The file is written as vorrel-cli writes
// its exports (vault/OutputFile): readable by its owner alone, created exclusively, never inside
// the vault folder. The contents are wiped once written.
class AttachmentsSection : public QObject {
    Q_OBJECT

public:
    // What asks the user where to save: the path, or "" when the user cancelled. The default is a
    // QFileDialog save dialog over `parent` starting at `suggested`; tests put their own answer
    // here.
    using Dialog = std::function<QString(QWidget* parent, const QString& suggested)>;

    AttachmentsSection(QWidget* box, QTreeWidget* list, QAbstractButton* saveButton,
                       QObject* parent = nullptr);

    static void setDialog(Dialog dialog);
    // Back to the QFileDialog.
    static void resetDialog();

    // Lists the item's attachments (null, or an item without any: the part hidden).
    void show(const std::shared_ptr<ListedItem>& item);
    // The save button's action: the selected attachment into a file the user picks; an alert
    // says why when it cannot be saved.
    void saveSelected();

    const std::vector<ItemAttachment>& attachments() const { return m_attachments; }

    // "12 bytes", "3.4 KB" (in the user's locale), as the list shows a size.
    static QString sizeText(std::uint64_t size);
    // The file name the dialog suggests: the attachment's name without any folder part,
    // "attachment" when nothing is left.
    static QString suggestedName(const std::string& fileName);

private:
    void updateButton();
    const ItemAttachment* selected() const;

    QPointer<QWidget> m_box;
    QPointer<QTreeWidget> m_list;
    QPointer<QAbstractButton> m_saveButton;
    std::weak_ptr<ListedItem> m_item;
    std::vector<ItemAttachment> m_attachments;
};
