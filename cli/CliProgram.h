#pragma once

#include "cli/ExitCode.h"

#include <ostream>
#include <string>
#include <vector>

// vorrel-cli as a function of its arguments and streams: finds and unlocks the vault, then lists,
// shows or exports its items. Nothing it does writes to the vault folder.
class CliProgram {
public:
    struct Environment {
        std::ostream& out;
        std::ostream& err;
        // Where the master password is read from, and where its prompt goes.
        int passwordFd;
        int promptFd;
        std::string home;
        // Whether standard output is a terminal: only then is `show --field` escaped.
        bool outIsTerminal = false;
    };

    CliProgram() = delete;

    static ExitCode run(const std::vector<std::string>& arguments, Environment environment);
};
