#pragma once

#include "vault/VaultErrors.h"

#include <string>

#include <QString>

// The line the unlock scene shows under the password field when the vault did not unlock: a
// wrong password, or what is wrong with the vault's key file (named as the vault names it).
class UnlockFailureText {
public:
    UnlockFailureText() = delete;

    static QString of(UnlockError error, const std::string& keyFileName);
};
