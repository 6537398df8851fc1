#include "app/UnlockFailureText.h"

#include <variant>

#include <QObject>

QString UnlockFailureText::of(const Vault::AuthenticateError& error) {
    if (std::holds_alternative<EncryptionKeyValidationError>(error)) {
        return QObject::tr("Wrong password.");
    }
    switch (std::get<Vault::VaultError::AuthenticationError>(error)) {
    case Vault::VaultError::AuthenticationError::FailLoadEncryptionKeyFile:
        return QObject::tr("The vault's key file, data/default/encryptionKeys.js, is missing or "
                           "cannot be read.");
    case Vault::VaultError::AuthenticationError::InvalidEncryptionKeyFile:
        return QObject::tr("The vault's key file, data/default/encryptionKeys.js, is damaged or "
                           "holds no usable key.");
    }
    return QObject::tr("The vault could not be unlocked.");
}
