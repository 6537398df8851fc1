#pragma once

#include "toolkit/TableDataSource.h"
#include "toolkit/ViewController.h"

#include <expected>
#include <memory>
#include <string>
#include <vector>

#include <QLabel>
#include <QPointer>
#include <QPushButton>

class VaultSelectionDelegate;
class TableView;
class VaultReader;

// Why the search for the vault folder found nothing.
enum class VaultSelectionError {
    MissingDropbox1PasswordDirectory, // the search directory cannot be listed
    MissingKeychainFileInDirectory,   // it holds no entry named "1Password.agilekeychain"
};

// The controller of the selection scene, presented over the window when no vault is remembered.
// Each time it appears it looks for "1Password.agilekeychain" in the home directory's
// Dropbox/Apps/1Password, then in the Apps/1Password folder of every Dropbox folder that
// ~/.dropbox/info.json records, and lists what it found (locked Dropbox vaults, never opened
// here), the first row selected; confirming a selected row hands that vault to the root
// controller and closes the scene. When nothing is found the scene says where it looked.
// "Open Other Vault…" hands over a vault folder chosen anywhere instead.
class VaultSelectionViewController : public ViewController, public TableDataSource {
    Q_OBJECT

public:
    static constexpr const char* keychainTableColumn = "keychainTableColumn";
    static constexpr const char* imageName = "Dropbox-100";

    VaultSelectionViewController();
    ~VaultSelectionViewController() override;

    // The root controller; set while it prepares "vaultSelect". Not owned, and held weakly: it
    // reads as null once that controller (a QObject) is destroyed.
    virtual VaultSelectionDelegate* mainViewController() const;
    virtual void setMainViewController(VaultSelectionDelegate* mainViewController);

    // The vaults found, one table row each, in order.
    virtual const std::vector<std::shared_ptr<VaultReader>>& vaults() const { return m_vaults; }
    virtual void setVaults(std::vector<std::shared_ptr<VaultReader>> vaults) {
        m_vaults = std::move(vaults);
    }

    // The vault of the selected row; storing it also enables the select button exactly when it
    // is not empty.
    virtual std::shared_ptr<VaultReader> selectedVault() const { return m_selectedVault; }
    virtual void setSelectedVault(std::shared_ptr<VaultReader> selectedVault);

    // Outlets.
    virtual QPushButton* selectButton() const { return m_selectButton; }
    virtual void setSelectButton(QPushButton* selectButton) { m_selectButton = selectButton; }
    virtual TableView* tableView() const;
    virtual void setTableView(TableView* tableView);
    // The line that says where the search looked when it found nothing.
    virtual QLabel* emptyLabel() const { return m_emptyLabel; }
    virtual void setEmptyLabel(QLabel* emptyLabel) { m_emptyLabel = emptyLabel; }

    // The confirmation action (the select button): hands the selected vault to the root
    // controller, which remembers it, and closes the scene.
    virtual void select(QObject* sender);
    // "Open Other Vault…": a folder chooser; an acceptable vault folder goes to the root
    // controller as select does, a refused one is named in an alert and the scene stays.
    virtual void openOtherVault(QObject* sender);

    // home + "/Dropbox/Apps/1Password/1Password.agilekeychain" when the search directory lists
    // an entry of exactly that name (of any kind), else why not.
    virtual std::expected<std::string, VaultSelectionError> searchInDropbox();
    // The same search in another Dropbox folder: dropboxFolder + "/Apps/1Password".
    virtual std::expected<std::string, VaultSelectionError>
    searchInDropboxFolder(const std::string& dropboxFolder);

    void viewDidLoad() override;
    // Searches (appending the vault found to vaults, or writing the failure's line) and reloads
    // the table.
    void viewDidAppear() override;

    // The table's data source and delegate.
    int numberOfRowsInTableView(TableView& tableView) override;
    void tableViewViewForTableColumnRow(TableView& tableView, const std::string& tableColumn,
                                        int row, TableCellView& cellView) override;
    double tableViewHeightOfRow(TableView& tableView, int row) override;
    virtual void tableViewSelectionDidChange();

    // The name of an error case, as the failed-search line writes it.
    static const char* errorName(VaultSelectionError error);

private:
    VaultSelectionDelegate* m_mainViewController = nullptr;
    QPointer<QObject> m_mainViewControllerObject;
    std::vector<std::shared_ptr<VaultReader>> m_vaults;
    std::shared_ptr<VaultReader> m_selectedVault;
    QPointer<QPushButton> m_selectButton;
    QPointer<TableView> m_tableView;
    QPointer<QLabel> m_emptyLabel;
};
