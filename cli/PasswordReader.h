#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Reads the master password: from the terminal with echo turned off when standard input is one
// (the prompt on standard error), else one line of standard input. A signal that ends or stops
// the process at the prompt (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP...) gives the terminal its
// echo back first; a continue (SIGCONT) turns it off again. The caller wipes the password
// (wipeSecret) once the vault is unlocked.
class PasswordReader {
public:
    // Longer lines are cut here; no vault password is this long.
    static constexpr std::size_t maxLength = 4096;

    PasswordReader() = delete;

    // Nothing when standard input ends before any character.
    static std::optional<std::string> read(int inputFd, int promptFd);
};
