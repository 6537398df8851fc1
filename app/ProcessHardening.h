#pragma once

// Keeps the process's memory (vault key, master password, decrypted items) out of core files and
// away from other processes of the same user: no core file (RLIMIT_CORE 0), and the process not
// dumpable (PR_SET_DUMPABLE 0), which also refuses ptrace attaches such as gcore's and makes
// /proc/<pid>/mem and friends root-owned.
//
// In AddressSanitizer builds the process stays dumpable: LeakSanitizer's leak check at exit stops
// the threads through ptrace from a helper task and reads /proc/self/task, both of which a
// non-dumpable process refuses. Core files are off there too.
class ProcessHardening {
public:
    ProcessHardening() = delete;

    // Whether this build makes the process non-dumpable.
    static bool makesUndumpable();

    // Applies both settings; true when every one this build applies took effect.
    static bool apply();
};
