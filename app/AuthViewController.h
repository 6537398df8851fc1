#pragma once

#include "app/PasswordHintOffer.h"
#include "app/UnlockWorker.h"
#include "toolkit/ElidedLabel.h"
#include "toolkit/ViewController.h"
#include "vault/SecretBytes.h"
#include "vault/VaultReader.h"

#include <cstdint>
#include <memory>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>

class MainViewController;
class VaultReader;

// The controller of the unlock scene: hands the master password typed in its masked field to the
// root controller, which unlocks the vault. It names the vault it unlocks. The key derivation
// runs on a worker thread meanwhile (UnlockWorker) and the window stays responsive: the field and
// the Unlock button are disabled, Escape cancels, and an unlock that lasts more than a moment
// (150 ms) shows the scene's busy part, with the derivation's progress and a Cancel button. On
// success the field is emptied. When the vault does not unlock, a line under the field says why
// and the field's text is selected, so the next keystrokes replace it; typing clears the line.
// When no vault was chosen it offers "Choose a Vault…" in place of the field.
class AuthViewController : public ViewController {
    Q_OBJECT

public:
    // Above this many PBKDF2 iterations the scene says how long the unlock is expected to take
    // and asks before it starts.
    static constexpr std::int64_t kConfirmIterationsAbove = 10'000'000;

    AuthViewController();
    ~AuthViewController() override;

    // The root controller; set while it prepares "authEmbed". Not owned.
    virtual MainViewController* mainViewController() const;
    virtual void setMainViewController(MainViewController* mainViewController);

    // The masked password field (outlet).
    virtual QLineEdit* passwordField() const { return m_passwordField; }
    virtual void setPasswordField(QLineEdit* passwordField) { m_passwordField = passwordField; }

    // The line under the field, the vault's name, the button that offers the choice again, and
    // the controls of the password (hidden while there is no vault to unlock) (outlets).
    virtual QLabel* messageLabel() const { return m_messageLabel; }
    virtual void setMessageLabel(QLabel* label) { m_messageLabel = label; }
    virtual QLabel* vaultNameLabel() const { return m_vaultNameLabel; }
    virtual void setVaultNameLabel(QLabel* label) { m_vaultNameLabel = label; }
    // The vault's path below its name, elided in the middle (outlet).
    virtual ElidedLabel* vaultPathLabel() const { return m_vaultPathLabel; }
    virtual void setVaultPathLabel(ElidedLabel* label) { m_vaultPathLabel = label; }
    // The line above the field: what to type, or, with no vault, what to do (outlet).
    virtual QLabel* explanationLabel() const { return m_explanationLabel; }
    virtual void setExplanationLabel(QLabel* label) { m_explanationLabel = label; }
    virtual QPushButton* chooseVaultButton() const { return m_chooseVaultButton; }
    virtual void setChooseVaultButton(QPushButton* button) { m_chooseVaultButton = button; }
    virtual void setPasswordControls(QList<QWidget*> controls);

    // "Show Hint" and the hint it shows (app/PasswordHintOffer), made by the scene; not owned.
    virtual PasswordHintOffer* passwordHintOffer() const { return m_passwordHintOffer; }
    virtual void setPasswordHintOffer(PasswordHintOffer* offer) { m_passwordHintOffer = offer; }
    // The vault to unlock: its hint offered, never shown unasked (null: none).
    virtual void offerPasswordHint(const std::shared_ptr<VaultReader>& vault);

    // Names the vault the field unlocks (its folder path as the tooltip); an empty name hides it.
    virtual void showVaultName(const QString& name, const QString& path);
    // The vault did not unlock: `message` under the field, the field's text selected.
    virtual void showUnlockFailure(const QString& message);
    // Hides the line under the field (the user typed again).
    virtual void clearUnlockFailure();
    // True: no vault to unlock, "Choose a Vault…" in place of the password controls; false: the
    // password controls, the field focused.
    virtual void showChooseVault(bool choosing);
    // "Choose a Vault…": asks the root controller to present the choice again.
    virtual void chooseVault(QObject* sender);

    void viewDidLoad() override;
    // Puts the keyboard focus into the password field, so the user can type at once.
    void viewDidAppear() override;
    // The scene's action (Return in the field, the Unlock button): reads the key file's entry
    // through the root controller and starts unwrapping it with the field's text, unchanged, on
    // a worker thread (after asking, above kConfirmIterationsAbove iterations). Nothing happens
    // while an unlock runs, or when the key file cannot be read.
    virtual void authenticate(QObject* sender);

    // --- The busy part of the scene: progress and Cancel while the key is derived ---

    // Outlets: the part shown while an unlock runs, its progress bar (0 to 1000), its Cancel
    // button (Escape), and the Unlock button, disabled meanwhile like the field.
    virtual void setUnlockBusyPanel(QWidget* panel) { m_unlockBusyPanel = panel; }
    virtual QWidget* unlockBusyPanel() const { return m_unlockBusyPanel; }
    virtual void setUnlockProgressBar(QProgressBar* bar) { m_unlockProgressBar = bar; }
    virtual QProgressBar* unlockProgressBar() const { return m_unlockProgressBar; }
    virtual void setCancelUnlockButton(QAbstractButton* button) { m_cancelUnlockButton = button; }
    virtual QAbstractButton* cancelUnlockButton() const { return m_cancelUnlockButton; }
    virtual void setUnlockButton(QAbstractButton* button) { m_unlockButton = button; }
    virtual QAbstractButton* unlockButton() const { return m_unlockButton; }

    // The Cancel action: stops the running unlock (within one slice of the derivation, a few
    // milliseconds) and gives the field back with its text.
    virtual void cancelUnlock(QObject* sender);
    // Whether an unlock runs (or waits for the user's go-ahead).
    bool isUnlocking() const;
    // The question asked before a long unlock, while it is open; null otherwise.
    QMessageBox* longUnlockQuestion() const { return m_longUnlockQuestion; }

    // The field's text as UTF-8 bytes, unchanged; the temporary copies are overwritten.
    static SecretBytes passwordBytes(const QLineEdit& field);
    // "about 5 seconds", "about 12 minutes", "about 3 hours".
    static QString approximateDuration(double seconds);

private:
    void startUnlock(std::shared_ptr<const UnlockStep> step, SecretBytes password);
    void askBeforeLongUnlock(std::shared_ptr<const UnlockStep> step, SecretBytes password);
    // Takes the vault by value: the worker whose callback holds it may be deleted by an event
    // loop that runs inside (an alert of the browser's load).
    void unlockFinished(std::shared_ptr<VaultReader> vault, UnlockWorker::Result result);
    // The unlock failed (wrong password): the scene is as before, the field keeps its text.
    void unlockFailed(UnlockError error);
    void showBusy(bool busy);
    void showBusyPart();
    void showProgress();
    // Empties the field and overwrites the text it held.
    void emptyPasswordField();

    QPointer<MainViewController> m_mainViewController;
    QPointer<QLineEdit> m_passwordField;
    QPointer<QWidget> m_unlockBusyPanel;
    QPointer<QProgressBar> m_unlockProgressBar;
    QPointer<QAbstractButton> m_cancelUnlockButton;
    QPointer<QAbstractButton> m_unlockButton;
    std::unique_ptr<UnlockWorker> m_worker;
    QPointer<QMessageBox> m_longUnlockQuestion;
    QTimer m_progressTimer;
    QTimer m_busyDelay;
    QPointer<QLabel> m_messageLabel;
    QPointer<QLabel> m_vaultNameLabel;
    QPointer<ElidedLabel> m_vaultPathLabel;
    QPointer<QLabel> m_explanationLabel;
    QString m_explanation;
    QPointer<QPushButton> m_chooseVaultButton;
    QList<QPointer<QWidget>> m_passwordControls;
    QPointer<PasswordHintOffer> m_passwordHintOffer;
};
