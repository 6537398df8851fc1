/*
 * Maps each unlock error to a translated sentence, inserting the key file's name where the file is
 * at fault.
 */
#include "app/UnlockFailureText.h"

#include <QCoreApplication>

// A wrong password leaves `keyFileName` unused. The %1 is filled in after translation, so
// translators can place the name freely.
QString UnlockFailureText::of(UnlockError error, const std::string& keyFileName) {
    const QString keyFile = QString::fromStdString(keyFileName);
    switch (error) {
    case UnlockError::WrongPassword:
        return QCoreApplication::translate("UnlockFailureText", "Wrong password.");
    case UnlockError::KeyFileUnreadable:
        return QCoreApplication::translate(
                   "UnlockFailureText", "The vault's key file, %1, is missing or cannot be read.")
            .arg(keyFile);
    case UnlockError::KeyFileIsLink:
        return QCoreApplication::translate(
                   "UnlockFailureText",
                   "The vault's key file, %1, is a symbolic link; Vorrel does not follow links "
                   "inside a vault.")
            .arg(keyFile);
    case UnlockError::KeyFileDamaged:
        return QCoreApplication::translate(
                   "UnlockFailureText",
                   "The vault's key file, %1, is damaged or holds no usable key.")
            .arg(keyFile);
    }
    // Reached only by a value that none of the cases lists; it keeps the function from ending
    // without a text.
    return QCoreApplication::translate("UnlockFailureText", "The vault could not be unlocked.");
}
