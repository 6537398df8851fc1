#include "discovery/VaultSelectionViewController.h"

#include "discovery/VaultSelectionDelegate.h"
#include "toolkit/QuitShortcut.h"
#include "toolkit/TableCellView.h"
#include "toolkit/TableView.h"
#include "vault/Vault.h"

#include <filesystem>
#include <iostream>
#include <system_error>
#include <utility>

#include <QDir>
#include <QImage>
#include <QItemSelectionModel>
#include <QModelIndex>
#include <QString>

namespace {

const char* const vaultFolderName = "1Password.agilekeychain";

QImage namedImage(const char* name) {
    return QImage(QStringLiteral(":/images/") + QString::fromLatin1(name));
}

} // namespace

VaultSelectionViewController::VaultSelectionViewController() = default;

VaultSelectionViewController::~VaultSelectionViewController() {
    if (m_tableView && m_tableView->dataSource() == this) {
        m_tableView->setDataSource(nullptr);
    }
}

void VaultSelectionViewController::setMainViewController(
    VaultSelectionDelegate* mainViewController) {
    m_mainViewController = mainViewController;
    m_mainViewControllerObject = dynamic_cast<QObject*>(mainViewController);
}

void VaultSelectionViewController::setSelectedVault(std::shared_ptr<Vault> selectedVault) {
    m_selectedVault = std::move(selectedVault);
    if (m_selectButton) {
        m_selectButton->setEnabled(m_selectedVault != nullptr);
    }
}

void VaultSelectionViewController::setTableView(TableView* tableView) {
    m_tableView = tableView;
}

void VaultSelectionViewController::select(QObject* /*sender*/) {
    if (VaultSelectionDelegate* delegate = mainViewController()) {
        delegate->setVault(m_selectedVault);
    }
    dismissController(this);
}

std::expected<std::string, VaultSelectionError> VaultSelectionViewController::searchInDropbox() {
    // Plain concatenation, no normalisation: the path shown is the path the vault gets.
    const std::string home = QDir::homePath().toStdString();
    const std::string searchDirectory = home + "/Dropbox" + "/Apps/1Password";

    std::error_code error;
    std::filesystem::directory_iterator entries(searchDirectory, error);
    if (error) {
        return std::unexpected(VaultSelectionError::MissingDropbox1PasswordDirectory);
    }
    for (const auto end = std::filesystem::directory_iterator(); entries != end;
         entries.increment(error)) {
        if (entries->path().filename().native() == vaultFolderName) {
            return searchDirectory + "/" + vaultFolderName;
        }
    }
    if (error) {
        return std::unexpected(VaultSelectionError::MissingDropbox1PasswordDirectory);
    }
    return std::unexpected(VaultSelectionError::MissingKeychainFileInDirectory);
}

void VaultSelectionViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // Presented in a window-modal dialog, which blocks the main window's Ctrl+Q.
    QuitShortcut::install(view());
    if (m_selectButton) {
        m_selectButton->setEnabled(false);
    }
}

void VaultSelectionViewController::viewDidAppear() {
    auto found = searchInDropbox();
    if (found) {
        m_vaults.push_back(Vault::initWithPath(std::move(*found), Vault::Host::Dropbox));
    } else {
        std::cout << "vault search failed: " << errorName(found.error()) << std::endl;
    }
    if (m_tableView) {
        m_tableView->reloadData();
        // Keyboard users start on the first row, so Return (or Space) picks it at once; it is
        // not selected until they do.
        if (const QModelIndex first = m_tableView->model()->index(0, 0); first.isValid()) {
            m_tableView->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        }
    }
}

int VaultSelectionViewController::numberOfRowsInTableView(TableView& /*tableView*/) {
    return static_cast<int>(m_vaults.size());
}

void VaultSelectionViewController::tableViewViewForTableColumnRow(TableView& /*tableView*/,
                                                                  const std::string& tableColumn,
                                                                  int row,
                                                                  TableCellView& cellView) {
    if (tableColumn != keychainTableColumn || row < 0 ||
        static_cast<std::size_t>(row) >= m_vaults.size()) {
        return;
    }
    cellView.setImage(namedImage(imageName));
    cellView.setText(QString::fromStdString(m_vaults[static_cast<std::size_t>(row)]->path()));
}

double VaultSelectionViewController::tableViewHeightOfRow(TableView& /*tableView*/, int /*row*/) {
    return 60.0;
}

void VaultSelectionViewController::tableViewSelectionDidChange() {
    const int row = m_tableView ? m_tableView->selectedRow() : -1;
    if (row < 0 || static_cast<std::size_t>(row) >= m_vaults.size()) {
        setSelectedVault(nullptr);
        return;
    }
    setSelectedVault(m_vaults[static_cast<std::size_t>(row)]);
}

const char* VaultSelectionViewController::errorName(VaultSelectionError error) {
    switch (error) {
    case VaultSelectionError::MissingDropbox1PasswordDirectory:
        return "MissingDropbox1PasswordDirectory";
    case VaultSelectionError::MissingKeychainFileInDirectory:
        return "MissingKeychainFileInDirectory";
    }
    return "unknown";
}

VaultSelectionDelegate* VaultSelectionViewController::mainViewController() const {
    return m_mainViewControllerObject ? m_mainViewController : nullptr;
}

TableView* VaultSelectionViewController::tableView() const {
    return m_tableView;
}
