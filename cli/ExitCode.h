#pragma once

// What vorrel-cli's exit status says; each failure a script may want to tell apart has its own.
enum class ExitCode : int {
    Success = 0,
    Failure = 1,        // an item file unreadable, the output not written, no password given
    Usage = 2,          // unknown command or option, a missing or extra argument
    NoVault = 3,        // no vault folder found, or it holds no key file
    WrongPassword = 4,  // the master password does not unlock the vault
    DamagedVault = 5,   // the key file or the item index cannot be read as such
    NotFound = 6,       // no item (or no field of the item) matches
    SeveralMatches = 7, // more than one item (or field) matches: they are listed, none is chosen
    OutputRefused = 8,  // the export file exists, lies inside the vault folder or is no file
};
