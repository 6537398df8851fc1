/*
 * Gives the application tests a private home to write vaults into and a way to let the event loop
 * catch up. Paths are built from that home, and settle() drains the work that windows leave
 * behind. The destructor relies on settle() too, so closed windows are gone before the home is.
 */
#include "tests/app/AppEnvironment.h"

#include "app/UnlockWorker.h"
#include "tools/make-vault/VaultWriter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

namespace apptest {

// The body runs before m_home is destroyed, so windows still closing and unlocks still running
// find the temporary home in place.
AppEnvironment::~AppEnvironment() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->close();
    }
    settle();
}

std::filesystem::path AppEnvironment::searchDirectory() const {
    return home() / "Dropbox" / "Apps" / "1Password";
}

std::string AppEnvironment::foundVaultPath() const {
    return home().string() + "/Dropbox/Apps/1Password/1Password.agilekeychain";
}

// `folder` must be relative: operator/ lets an absolute path replace the home, and the vault would
// land outside it.
std::filesystem::path AppEnvironment::writeVault(const std::filesystem::path& folder,
                                                 const nlohmann::json& description) const {
    const std::filesystem::path full = home() / folder;
    makevault::writeVault(full, description);
    return full;
}

// Waits in steps of 5 ms, up to a nominal 60 seconds, then goes on even if an unlock is still
// pending.
void settle() {
    // An unlock derives its key on a worker thread: its result is pending work of the window.
    for (int waited = 0; UnlockWorker::pendingCount() > 0 && waited < 60'000; waited += 5) {
        QTest::qWait(5);
    }
    // processEvents() alone may leave deferred deletions undone, so they are sent explicitly.
    // Handling one event can post another, hence several rounds.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

nlohmann::json smallVault(nlohmann::json items) {
    return {{"password", "right password"}, {"iterations", 3}, {"items", std::move(items)}};
}

} // namespace apptest
