/*
 * Drives a hint button and a hint label from the vault last passed to offer. The vault is held
 * weakly, so showHint locks it and reads the hint again, withdrawing the button if either is gone.
 * Each widget is checked before use because it may be null or already destroyed.
 */
#include "app/PasswordHintOffer.h"

#include "vault/VaultReader.h"

#include <QString>

PasswordHintOffer::PasswordHintOffer(QAbstractButton* button, QLabel* label, QWidget* field,
                                     QObject* parent)
    : QObject(parent), m_button(button), m_label(label), m_field(field) {
    if (m_button) {
        connect(m_button, &QAbstractButton::clicked, this, &PasswordHintOffer::showHint);
    }
    // Starts with both widgets explicitly hidden, the state that offered() and shown() test.
    offer(nullptr);
}

void PasswordHintOffer::offer(const std::shared_ptr<VaultReader>& vault) {
    m_vault = vault;
    hideHint();
    if (m_button) {
        m_button->setVisible(vault && vault->passwordHint().has_value());
    }
}

void PasswordHintOffer::showHint() {
    const std::shared_ptr<VaultReader> vault = m_vault.lock();
    const auto hint = vault ? vault->passwordHint() : std::nullopt;
    if (!hint) {
        hideHint();
        if (m_button) {
            m_button->hide();
        }
        return;
    }
    if (m_label) {
        // Plain text: the hint is the vault's, not markup of this program.
        m_label->setTextFormat(Qt::PlainText);
        m_label->setText(tr("Hint: %1").arg(QString::fromUtf8(*hint)));
        m_label->show();
    }
    if (m_button) {
        m_button->hide();
    }
    if (m_field) {
        m_field->setFocus(Qt::OtherFocusReason);
    }
}

bool PasswordHintOffer::offered() const {
    // isHidden reflects the button's own state, so this holds even while the window around it is
    // not on screen.
    return m_button && !m_button->isHidden();
}

bool PasswordHintOffer::shown() const {
    return m_label && !m_label->isHidden();
}

void PasswordHintOffer::hideHint() {
    if (m_label) {
        m_label->hide();
        m_label->clear();
    }
}
