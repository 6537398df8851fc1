#pragma once

#include "vault/Vault.h"

#include <QString>

// The line the unlock scene shows under the password field when the vault did not unlock: a
// wrong password, or what is wrong with the vault's key file.
class UnlockFailureText {
public:
    UnlockFailureText() = delete;

    static QString of(const Vault::AuthenticateError& error);
};
