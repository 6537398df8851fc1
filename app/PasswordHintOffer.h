#pragma once

#include <memory>

#include <QAbstractButton>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QWidget>

class VaultReader;

// The unlock scene's "Show Hint": offered (the button shown) when the vault to unlock holds a
// password hint; the hint itself, read afresh from the vault, appears under the field only once
// the button is pressed, and goes again when another vault is offered or the vault unlocks.
class PasswordHintOffer : public QObject {
    Q_OBJECT

public:
    // `field`: the password field, which gets the focus back once the hint is shown.
    PasswordHintOffer(QAbstractButton* button, QLabel* label, QWidget* field,
                      QObject* parent = nullptr);

    // Hides any hint shown; offers the button when `vault` holds a hint (null: no vault).
    void offer(const std::shared_ptr<VaultReader>& vault);
    // The button's action: shows the hint of the vault offered, or nothing when it has none now.
    void showHint();

    bool offered() const;
    bool shown() const;

private:
    void hideHint();

    QPointer<QAbstractButton> m_button;
    QPointer<QLabel> m_label;
    QPointer<QWidget> m_field;
    std::weak_ptr<VaultReader> m_vault;
};
