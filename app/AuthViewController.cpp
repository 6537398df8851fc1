#include "app/AuthViewController.h"

#include "app/LongUnlockConsent.h"
#include "app/MainViewController.h"
#include "app/PasswordHintOffer.h"
#include "app/UnlockFailureText.h"
#include "formats/VaultFormats.h"
#include "toolkit/ElidedLabel.h"
#include "toolkit/QuitShortcut.h"
#include "vault/VaultReader.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

#include <QByteArray>
#include <QCheckBox>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QString>

namespace {

constexpr int kProgressSteps = 1000;
constexpr int kProgressIntervalMs = 50;
// An unlock of usual length is over before this: the busy part appears only for longer ones,
// instead of flashing up for a moment.
constexpr int kBusyDelayMs = 150;

} // namespace

AuthViewController::AuthViewController() {
    m_progressTimer.setInterval(kProgressIntervalMs);
    connect(&m_progressTimer, &QTimer::timeout, this, &AuthViewController::showProgress);
    m_busyDelay.setSingleShot(true);
    m_busyDelay.setInterval(kBusyDelayMs);
    connect(&m_busyDelay, &QTimer::timeout, this, &AuthViewController::showBusyPart);
}

// The worker goes first: it stops the derivation and joins its thread (quitting mid-unlock).
AuthViewController::~AuthViewController() {
    m_worker.reset();
    delete m_longUnlockQuestion;
}

void AuthViewController::setMainViewController(MainViewController* mainViewController) {
    m_mainViewController = mainViewController;
}

void AuthViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    showBusy(false);
}

void AuthViewController::viewDidAppear() {
    if (m_passwordField) {
        m_passwordField->setFocus(Qt::OtherFocusReason);
    }
}

void AuthViewController::authenticate(QObject* /*sender*/) {
    if (!m_mainViewController || !m_passwordField || isUnlocking()) {
        return;
    }
    auto found = m_mainViewController->prepareUnlock();
    if (!found || !*found) {
        unlockFailed(found ? UnlockError::KeyFileDamaged : found.error());
        return;
    }
    std::shared_ptr<const UnlockStep> step = std::move(*found);
    // The password goes from the field to the worker; nothing here keeps another copy.
    SecretBytes password = passwordBytes(*m_passwordField);
    const std::shared_ptr<VaultReader> vault = m_mainViewController->vault();
    if (step->iterations() > static_cast<std::uint64_t>(kConfirmIterationsAbove) &&
        !(vault && LongUnlockConsent::isGiven(vault->path(), step->iterations()))) {
        askBeforeLongUnlock(std::move(step), std::move(password));
        return;
    }
    startUnlock(std::move(step), std::move(password));
}

void AuthViewController::setPasswordControls(QList<QWidget*> controls) {
    // Cleared first, so a second call replaces the earlier controls instead of adding to them.
    m_passwordControls.clear();
    for (QWidget* control : controls) {
        m_passwordControls.append(control);
    }
}

void AuthViewController::offerPasswordHint(const std::shared_ptr<VaultReader>& vault) {
    if (m_passwordHintOffer) {
        m_passwordHintOffer->offer(vault);
    }
}

void AuthViewController::showVaultName(const QString& name, const QString& path) {
    if (!m_vaultNameLabel) {
        return;
    }
    m_vaultNameLabel->setText(name);
    m_vaultNameLabel->setToolTip(path);
    m_vaultNameLabel->setAccessibleDescription(path);
    m_vaultNameLabel->setVisible(!name.isEmpty());
    if (m_vaultPathLabel) {
        // Two vaults of one name are told apart by where they lie.
        m_vaultPathLabel->setFullText(QDir::toNativeSeparators(path));
        m_vaultPathLabel->setVisible(!name.isEmpty() && !path.isEmpty());
    }
}

void AuthViewController::showUnlockFailure(const QString& message) {
    if (m_messageLabel) {
        m_messageLabel->setText(message);
        m_messageLabel->setAccessibleDescription(tr("Error: %1").arg(message));
        m_messageLabel->show();
    }
    if (m_passwordField) {
        m_passwordField->setFocus(Qt::OtherFocusReason);
        m_passwordField->selectAll();
    }
}

void AuthViewController::clearUnlockFailure() {
    if (m_messageLabel) {
        m_messageLabel->hide();
        m_messageLabel->clear();
    }
}

void AuthViewController::showChooseVault(bool choosing) {
    for (const QPointer<QWidget>& control : m_passwordControls) {
        if (control) {
            control->setVisible(!choosing);
        }
    }
    if (choosing) {
        clearUnlockFailure();
    }
    if (m_explanationLabel) {
        if (m_explanation.isEmpty()) {
            m_explanation = m_explanationLabel->text();
        }
        // No field to type into: say what to do instead.
        m_explanationLabel->setText(
            choosing ? tr("No vault is open. Choose one of the vaults found, or open a vault "
                          "folder from anywhere with Open Other Vault… (Ctrl+O).")
                     : m_explanation);
    }
    if (m_chooseVaultButton) {
        m_chooseVaultButton->setVisible(choosing);
        if (choosing) {
            m_chooseVaultButton->setFocus(Qt::OtherFocusReason);
        }
    }
    if (!choosing && m_passwordField) {
        m_passwordField->setFocus(Qt::OtherFocusReason);
    }
}

void AuthViewController::chooseVault(QObject* sender) {
    if (m_mainViewController) {
        m_mainViewController->chooseVault(sender);
    }
}

MainViewController* AuthViewController::mainViewController() const {
    return m_mainViewController;
}

// --- The busy part ---

void AuthViewController::cancelUnlock(QObject* /*sender*/) {
    if (!m_worker) {
        return;
    }
    m_worker.reset(); // stops the derivation and waits for its thread
    showBusy(false);
}

bool AuthViewController::isUnlocking() const {
    return m_worker != nullptr || m_longUnlockQuestion != nullptr;
}

SecretBytes AuthViewController::passwordBytes(const QLineEdit& field) {
    QByteArray utf8 = field.text().toUtf8();
    SecretBytes bytes(utf8.cbegin(), utf8.cend());
    utf8.fill('\0');
    return bytes;
}

QString AuthViewController::approximateDuration(double seconds) {
    const auto about = [](double count, const QString& one, const QString& many) {
        const long long rounded = std::max<long long>(1, std::llround(count));
        return rounded == 1 ? one : many.arg(rounded);
    };
    if (seconds < 90) {
        return about(seconds, tr("about 1 second"), tr("about %1 seconds"));
    }
    if (seconds < 90 * 60) {
        return about(seconds / 60, tr("about 1 minute"), tr("about %1 minutes"));
    }
    return about(seconds / 3600, tr("about 1 hour"), tr("about %1 hours"));
}

void AuthViewController::startUnlock(std::shared_ptr<const UnlockStep> step, SecretBytes password) {
    // The result is stored in the vault the unlock started with, if that is still the current
    // one when the result comes.
    const std::shared_ptr<VaultReader> vault = m_mainViewController->vault();
    m_worker = std::make_unique<UnlockWorker>(
        std::move(step), std::move(password),
        [this, vault](UnlockWorker::Result result) { unlockFinished(vault, std::move(result)); },
        this);
    showBusy(true);
    m_worker->start();
}

void AuthViewController::askBeforeLongUnlock(std::shared_ptr<const UnlockStep> step,
                                             SecretBytes password) {
    const double seconds = static_cast<double>(step->iterations()) / step->iterationsPerSecond();
    auto* question = new QMessageBox(QMessageBox::Question, tr("Unlock the vault"),
                                     tr("This vault's key asks for %L1 key derivation iterations. "
                                        "Unlocking it is expected to take %2. Unlock it?")
                                         .arg(step->iterations())
                                         .arg(approximateDuration(seconds)),
                                     QMessageBox::NoButton, view()->window());
    question->setObjectName(QStringLiteral("longUnlockQuestion"));
    QPushButton* unlock = question->addButton(tr("&Unlock"), QMessageBox::AcceptRole);
    question->addButton(QMessageBox::Cancel);
    question->setDefaultButton(unlock);
    auto* dontAsk = new QCheckBox(tr("&Don't ask again for this vault"), question);
    question->setCheckBox(dontAsk);
    question->setWindowModality(Qt::WindowModal);
    question->setAttribute(Qt::WA_DeleteOnClose);
    // A window-modal dialog blocks the window's own Ctrl+Q.
    QuitShortcut::install(question);
    m_longUnlockQuestion = question;
    // The secrets wait in the connection until the answer comes; it goes with the dialog.
    auto waiting = std::make_shared<std::pair<std::shared_ptr<const UnlockStep>, SecretBytes>>(
        std::move(step), std::move(password));
    connect(question, &QMessageBox::buttonClicked, this,
            [this, question, unlock, waiting](QAbstractButton* clicked) {
                m_longUnlockQuestion = nullptr;
                if (clicked == unlock && m_mainViewController) {
                    if (const auto vault = m_mainViewController->vault();
                        vault && question->checkBox() != nullptr &&
                        question->checkBox()->isChecked()) {
                        LongUnlockConsent::give(vault->path(), waiting->first->iterations());
                    }
                    startUnlock(std::move(waiting->first), std::move(waiting->second));
                }
                waiting->second.clear();
                question->close();
            });
    question->open();
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the copy outlives the worker (see header).
void AuthViewController::unlockFinished(std::shared_ptr<VaultReader> vault,
                                        UnlockWorker::Result result) {
    // This runs inside the worker's own event: it is deleted from the event loop (or with this
    // controller). Its thread has ended already.
    m_worker.release()->deleteLater();
    showBusy(false);
    if (!result) {
        unlockFailed(result.error());
        return;
    }
    if (!m_mainViewController || !m_mainViewController->completeUnlock(vault, std::move(*result))) {
        // Another vault was chosen meanwhile: this result is for none of them.
        if (m_passwordField) {
            m_passwordField->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    emptyPasswordField();
    // The hint shown goes with the unlock; the next lock offers it again, hidden.
    offerPasswordHint(vault);
}

void AuthViewController::unlockFailed(UnlockError error) {
    const std::shared_ptr<VaultReader> vault =
        m_mainViewController ? m_mainViewController->vault() : nullptr;
    showUnlockFailure(UnlockFailureText::of(
        error, vault ? vault->keyFileName() : VaultFormats::all().front()->keyFileName()));
}

void AuthViewController::showBusy(bool busy) {
    if (m_passwordField) {
        m_passwordField->setEnabled(!busy);
    }
    if (m_unlockButton) {
        m_unlockButton->setEnabled(!busy);
    }
    if (busy) {
        // Escape cancels from the start; the progress and the Cancel button follow shortly.
        if (m_cancelUnlockButton) {
            m_cancelUnlockButton->setFocus(Qt::OtherFocusReason);
        }
        m_busyDelay.start();
        return;
    }
    m_busyDelay.stop();
    m_progressTimer.stop();
    if (m_unlockBusyPanel) {
        m_unlockBusyPanel->setVisible(false);
    }
    if (m_unlockProgressBar) {
        m_unlockProgressBar->setValue(0);
    }
    if (m_passwordField && m_passwordField->isVisible()) {
        m_passwordField->setFocus(Qt::OtherFocusReason);
    }
}

void AuthViewController::showBusyPart() {
    if (m_unlockProgressBar) {
        m_unlockProgressBar->setRange(0, kProgressSteps);
    }
    showProgress();
    if (m_unlockBusyPanel) {
        m_unlockBusyPanel->setVisible(true);
    }
    if (m_cancelUnlockButton) {
        m_cancelUnlockButton->setFocus(Qt::OtherFocusReason);
    }
    m_progressTimer.start();
}

void AuthViewController::showProgress() {
    if (m_worker && m_unlockProgressBar) {
        m_unlockProgressBar->setValue(static_cast<int>(m_worker->progress() * kProgressSteps));
    }
}

void AuthViewController::emptyPasswordField() {
    if (!m_passwordField) {
        return;
    }
    // setText drops the field's undo history too. Once the field has let go of its text, this
    // copy is the only owner of that buffer, and fill overwrites it in place.
    QString held = m_passwordField->text();
    m_passwordField->setText(QString());
    held.fill(QChar(u'\0'));
}
