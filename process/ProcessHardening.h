#pragma once

// Keeps the process's memory (vault key, master password, decrypted items) out of core files and
// away from other processes of the same user: no core file (RLIMIT_CORE 0, soft and hard), and
// the process not dumpable (PR_SET_DUMPABLE 0), which refuses ptrace attaches such as gcore's and
// makes /proc/<pid>/mem and its neighbours root-owned. Freed memory is wiped from the start
// (FreedMemoryWipe, linked in with this routine).
//
// The same in sanitizer builds: LeakSanitizer's check at exit stops the threads through ptrace
// from a helper task, and makes a non-dumpable process dumpable for just that while (checked:
// leaks are still reported, as root and as an unprivileged user).
class ProcessHardening {
public:
    ProcessHardening() = delete;

    // Applies both settings; true when both took effect. The first call of each program, before
    // anything secret exists.
    static bool apply();
};
