#pragma once

#include "detail/ItemFieldRows.h"
#include "detail/VaultItemDetailSubViewController.h"

#include <nlohmann/json.hpp>
#include <string>

#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QWidget>

class CopiedHud;
class ProgressHud;

// The pane of every item type without a pane of its own that has something structured to show:
// the item's sections and fields (ItemFieldRows) with the notes at the end; for a folder, the
// titles of the items filed in it. A payload with nothing of the kind shows its property-list
// text, as the unsupported pane does.
//
// Every copy goes through the Pasteboard (secret hint) and confirms itself with "Copied to
// clipboard"; a concealed field is revealed in the popover of the scene's segue "fieldPopover",
// whose anchor (fieldRevealAnchor, a hidden widget) is moved onto the pressed Reveal button first.
class ItemFieldsViewController : public VaultItemDetailSubViewController {
    Q_OBJECT

public:
    static constexpr const char* revealSegue = "fieldPopover";

    explicit ItemFieldsViewController(QObject* parent = nullptr);
    ~ItemFieldsViewController() override;

    virtual QScrollArea* fieldsScrollView() const { return m_fieldsScrollView; }
    virtual void setFieldsScrollView(QScrollArea* view) { m_fieldsScrollView = view; }
    virtual QPlainTextEdit* textView() const { return m_textView; }
    virtual void setTextView(QPlainTextEdit* view) { m_textView = view; }
    virtual QWidget* fieldRevealAnchor() const { return m_fieldRevealAnchor; }
    virtual void setFieldRevealAnchor(QWidget* anchor) { m_fieldRevealAnchor = anchor; }

    // The rows shown; exists once the view has loaded.
    ItemFieldRows* rows() const { return m_rows; }
    ProgressHud* hud() const;

    void displayInfo(const nlohmann::json& info) override;
    void viewDidLoad() override;
    void prepareForSegue(const Segue& segue, QObject* sender) override;

    virtual void copyText(const QString& text);
    virtual void revealText(const QString& text, QWidget* anchor);

    static QString notesCaption();
    static QString folderCaption();
    static QString emptyFolderText();

protected:
    void clearInfo() override;

private:
    void showFolder();
    void showText(const std::string& shown);

    QPointer<QScrollArea> m_fieldsScrollView;
    QPointer<QPlainTextEdit> m_textView;
    QPointer<QWidget> m_fieldRevealAnchor;
    QPointer<ItemFieldRows> m_rows;
    CopiedHud* m_copied = nullptr;
    QString m_pendingReveal;
};
