/*
 * Searches the Dropbox folders for vaults, lists them in a table and hands the confirmed one to
 * the delegate. viewDidAppear fills m_vaults and then reloads the table, which asks back for its
 * rows; a row number is an index into m_vaults. A change of selection goes through
 * setSelectedVault, which also switches the select button, and select passes that vault on.
 * openOtherVault bypasses the list and hands over a folder the user picks.
 */
#include "discovery/VaultSelectionViewController.h"

#include "discovery/VaultFolderChooser.h"
#include "discovery/VaultName.h"
#include "discovery/VaultNameDisambiguator.h"
#include "discovery/VaultSelectionDelegate.h"
#include "formats/DropboxVaultSearch.h"
#include "formats/VaultFormats.h"
#include "toolkit/QuitShortcut.h"
#include "toolkit/TableCellView.h"
#include "toolkit/TableView.h"
#include "vault/DropboxFolders.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <utility>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QItemSelectionModel>
#include <QModelIndex>
#include <QString>

namespace {

const char* const vaultFolderName = "1Password.agilekeychain";

// Reads from the program's Qt resources; a name that cannot be loaded gives a null image, not an
// exception.
QImage namedImage(const char* name) {
    return QImage(QStringLiteral(":/images/") + QString::fromLatin1(name));
}

// Where an empty search looked, one folder a line.
QString whereLooked(const std::vector<DropboxFolders::Folder>& folders) {
    QString text =
        QCoreApplication::translate("VaultSelectionViewController",
                                    "No vault found. Vorrel looked for %1 and for NAME.opvault "
                                    "folders in:")
            .arg(QString::fromLatin1(vaultFolderName));
    for (const DropboxFolders::Folder& folder : folders) {
        text += QLatin1Char('\n') + QString::fromStdString(folder.path + "/Apps/1Password");
    }
    text += QLatin1Char('\n') + QCoreApplication::translate("VaultSelectionViewController",
                                                            "and for NAME.opvault folders in:");
    // The same folders again without the subfolder, because .opvault folders are also looked for
    // directly inside them.
    for (const DropboxFolders::Folder& folder : folders) {
        text += QLatin1Char('\n') + QString::fromStdString(folder.path);
    }
    return text + QLatin1Char('\n') +
           QCoreApplication::translate(
               "VaultSelectionViewController",
               "Use “Open Other Vault…” to open a vault folder from anywhere else.");
}

// A found vault folder joins the list when it is a folder (an entry of the name that is a FIFO, a
// device or a file is none) and no folder listed already is the same one, however spelled:
// trailing slashes, "..", links. A folder skipped for being no folder says so on standard output.
void addFound(std::vector<std::shared_ptr<VaultReader>>& vaults, std::string path,
              VaultReader::Host host) {
    // The error_code overloads keep a missing or unreadable path from throwing; is_directory then
    // answers false.
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) {
        std::cout << "vault search skipped: " << vaultFolderName << " is no folder" << std::endl;
        return;
    }
    // canonical resolves links and "..", and needs the path to exist: a folder that vanishes after
    // the check above is left out.
    const std::filesystem::path canonical = std::filesystem::canonical(path, error);
    if (error) {
        return;
    }
    for (const auto& listed : vaults) {
        std::error_code listedError;
        // The left side runs first and sets listedError, so the test after && sees its result. A
        // listed folder that can no longer be resolved does not count as a duplicate.
        if (std::filesystem::canonical(listed->path(), listedError) == canonical && !listedError) {
            return;
        }
    }
    // The reader gets the path as it was found, not the canonical one, which serves the comparison
    // only.
    vaults.push_back(VaultFormats::open(std::move(path), host));
}

} // namespace

VaultSelectionViewController::VaultSelectionViewController() = default;

VaultSelectionViewController::~VaultSelectionViewController() {
    // Without this the table would keep a destroyed object as its data source. A source that
    // someone else has set since is left in place.
    if (m_tableView && m_tableView->dataSource() == this) {
        m_tableView->setDataSource(nullptr);
    }
}

void VaultSelectionViewController::setMainViewController(
    VaultSelectionDelegate* mainViewController) {
    m_mainViewController = mainViewController;
    // A cast across to another base class, which gives null when the delegate is no QObject;
    // mainViewController() then answers null as if none had been set.
    m_mainViewControllerObject = dynamic_cast<QObject*>(mainViewController);
}

// The one place where the selected vault changes, so the select button is enabled exactly when
// there is a vault to confirm.
void VaultSelectionViewController::setSelectedVault(std::shared_ptr<VaultReader> selectedVault) {
    m_selectedVault = std::move(selectedVault);
    if (m_selectButton) {
        m_selectButton->setEnabled(m_selectedVault != nullptr);
    }
}

void VaultSelectionViewController::setTableView(TableView* tableView) {
    m_tableView = tableView;
}

void VaultSelectionViewController::select(QObject* /*sender*/) {
    // The delegate takes the vault before the scene is dismissed. Without a delegate the scene
    // still closes, and the choice goes nowhere.
    if (VaultSelectionDelegate* delegate = mainViewController()) {
        delegate->setVault(m_selectedVault);
    }
    dismissController(this);
}

void VaultSelectionViewController::openOtherVault(QObject* /*sender*/) {
    std::shared_ptr<VaultReader> chosen = VaultFolderChooser::choose(view());
    // Cancelled or refused: the scene stays open, with its list and selection unchanged.
    if (!chosen) {
        return;
    }
    if (VaultSelectionDelegate* delegate = mainViewController()) {
        delegate->setVault(std::move(chosen));
    }
    dismissController(this);
}

std::expected<std::string, VaultSelectionError> VaultSelectionViewController::searchInDropbox() {
    return searchInDropboxFolder(QDir::homePath().toStdString() + "/Dropbox");
}

std::expected<std::string, VaultSelectionError>
VaultSelectionViewController::searchInDropboxFolder(const std::string& dropboxFolder) {
    // Plain concatenation, no normalisation: the path shown is the path the vault gets.
    const std::string searchDirectory = dropboxFolder + "/Apps/1Password";

    std::error_code error;
    // With an error_code the constructor reports a missing or unreadable directory instead of
    // throwing.
    std::filesystem::directory_iterator entries(searchDirectory, error);
    if (error) {
        return std::unexpected(VaultSelectionError::MissingDropbox1PasswordDirectory);
    }
    // increment(error) is used because ++ throws on a read error. A failed increment turns the
    // iterator into the end iterator, so the loop stops and the error is tested below.
    for (const auto end = std::filesystem::directory_iterator(); entries != end;
         entries.increment(error)) {
        if (entries->path().filename().native() == vaultFolderName) {
            // Only the name has matched so far; addFound checks that the entry is a folder.
            return searchDirectory + "/" + vaultFolderName;
        }
    }
    // Separates a listing that broke off from one that was read to its end without a match.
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
        // No row is selected yet; setSelectedVault enables the button once one is.
        m_selectButton->setEnabled(false);
    }
}

// The list is not emptied first: when the scene appears again, the search adds only folders that
// addFound does not find listed already.
void VaultSelectionViewController::viewDidAppear() {
    const auto addOpVaults = [this](const std::string& dropboxFolder) {
        // Taken by value so that each path can be moved on into the reader.
        for (std::string path : DropboxVaultSearch::opVaults(dropboxFolder)) {
            addFound(m_vaults, std::move(path), VaultReader::Host::Dropbox);
        }
    };
    auto found = searchInDropbox();
    if (found) {
        addFound(m_vaults, std::move(*found), VaultReader::Host::Dropbox);
    } else {
        // A failed search is only logged. The .opvault search and the other folders still follow,
        // since a vault may lie there.
        std::cout << "vault search failed: " << errorName(found.error()) << std::endl;
    }
    const std::string home = QDir::homePath().toStdString();
    addOpVaults(home + "/Dropbox");
    // Then the folders the Dropbox client records; the fixed folder is not searched twice.
    const std::vector<DropboxFolders::Folder> folders = DropboxFolders::all(home);
    // Counting starts at 1 because entry 0 stands for the fixed folder searched above, so this
    // relies on the order of DropboxFolders::all. With fewer than two entries the loop does not
    // run.
    for (std::size_t index = 1; index < folders.size(); ++index) {
        // One row per vault, however the client spells its folder (addFound compares them).
        auto more = searchInDropboxFolder(folders[index].path);
        if (more) {
            addFound(m_vaults, std::move(*more), VaultReader::Host::Dropbox);
        } else {
            std::cout << "vault search failed: " << errorName(more.error()) << " in "
                      << folders[index].path << std::endl;
        }
        addOpVaults(folders[index].path);
    }
    if (m_emptyLabel) {
        m_emptyLabel->setText(whereLooked(folders));
        m_emptyLabel->setVisible(m_vaults.empty());
    }
    if (m_tableView) {
        // Reloading comes before selecting, so that row 0 exists in the table when it is selected.
        m_tableView->reloadData();
        // The first row is selected, so Return and the select button both use it at once.
        if (!m_vaults.empty()) {
            m_tableView->selectRow(0);
            m_tableView->setFocus(Qt::OtherFocusReason);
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
    // An unknown column or a row outside the list leaves the cell as it is.
    if (tableColumn != keychainTableColumn || row < 0 ||
        static_cast<std::size_t>(row) >= m_vaults.size()) {
        return;
    }
    // Named apart from the other rows: two Dropbox folders' vaults are both "Dropbox".
    const std::string home = QDir::homePath().toStdString();
    // A row's name depends on all the others, so the names of the whole list are worked out for
    // each cell.
    std::vector<VaultNameDisambiguator::Named> named;
    for (const auto& listed : m_vaults) {
        if (listed) {
            named.push_back({VaultName::of(listed->path(), listed->host(), home), listed->path()});
        } else {
            // An empty placeholder keeps the positions in step: entry i of named must stay vault i
            // for the lookup by row below.
            named.push_back({});
        }
    }
    const VaultReader& vault = *m_vaults[static_cast<std::size_t>(row)];
    const std::string name =
        VaultNameDisambiguator::distinctNames(named)[static_cast<std::size_t>(row)];
    cellView.setImage(namedImage(imageName));
    // The vault's name above its full folder path.
    cellView.setText(QString::fromStdString(name) + QLatin1Char('\n') +
                     QString::fromStdString(vault.path()));
}

double VaultSelectionViewController::tableViewHeightOfRow(TableView& /*tableView*/, int /*row*/) {
    return 60.0;
}

void VaultSelectionViewController::tableViewSelectionDidChange() {
    // No table counts as no selection: -1 takes the branch that clears the vault and disables the
    // button.
    const int row = m_tableView ? m_tableView->selectedRow() : -1;
    if (row < 0 || static_cast<std::size_t>(row) >= m_vaults.size()) {
        setSelectedVault(nullptr);
        return;
    }
    // The list and the selection share ownership of the reader.
    setSelectedVault(m_vaults[static_cast<std::size_t>(row)]);
}

const char* VaultSelectionViewController::errorName(VaultSelectionError error) {
    switch (error) {
    case VaultSelectionError::MissingDropbox1PasswordDirectory:
        return "MissingDropbox1PasswordDirectory";
    case VaultSelectionError::MissingKeychainFileInDirectory:
        return "MissingKeychainFileInDirectory";
    }
    // Reached only by a value outside the enumerators; with no default in the switch, compilers
    // can warn when a new enumerator lacks its case.
    return "unknown";
}

// The plain pointer cannot tell that the delegate was destroyed, so the tracked QObject is tested
// first. Callers go through here rather than use m_mainViewController directly.
VaultSelectionDelegate* VaultSelectionViewController::mainViewController() const {
    return m_mainViewControllerObject ? m_mainViewController : nullptr;
}

TableView* VaultSelectionViewController::tableView() const {
    return m_tableView;
}
