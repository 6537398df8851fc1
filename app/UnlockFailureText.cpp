/*
 * Maps an unlock error to a translated sentence, telling the password case by the variant's type
 * and the key file cases by enumerator.
 */
#include "app/UnlockFailureText.h"

#include <variant>

#include <QCoreApplication>

QString UnlockFailureText::of(const Vault::AuthenticateError& error) {
    if (std::holds_alternative<EncryptionKeyValidationError>(error)) {
        return QCoreApplication::translate("UnlockFailureText", "Wrong password.");
    }
    // std::get throws if the variant holds another type, so the password case has to return first.
    switch (std::get<Vault::VaultError::AuthenticationError>(error)) {
    case Vault::VaultError::AuthenticationError::FailLoadEncryptionKeyFile:
        return QCoreApplication::translate(
            "UnlockFailureText",
            "The vault's key file, data/default/encryptionKeys.js, is missing or "
            "cannot be read.");
    case Vault::VaultError::AuthenticationError::InvalidEncryptionKeyFile:
        return QCoreApplication::translate(
            "UnlockFailureText",
            "The vault's key file, data/default/encryptionKeys.js, is damaged or "
            "holds no usable key.");
    }
    // Reached only by a value that none of the cases names.
    return QCoreApplication::translate("UnlockFailureText", "The vault could not be unlocked.");
}
