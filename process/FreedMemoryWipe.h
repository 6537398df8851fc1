#pragma once

// Every heap block is overwritten with zeros when it is freed, so that a decrypted field, a
// password typed or a widget's text leaves no copy in freed memory for a later dump or scan to
// find: what our code and Qt's free, with operator delete (every form) and with free and realloc
// (Qt's strings and byte arrays live in malloc'ed blocks; a realloc that moves a block wipes the
// old one). The whole block is wiped, as malloc_usable_size gives it, not just the size asked for.
//
// These are link-time replacements of the standard functions: the program that links this file
// wipes, with no call needed. ProcessHardening::apply() links it into every program.
//
// AddressSanitizer builds keep the sanitizer's allocator (it replaces the same functions); there
// the sanitizer is asked to fill freed blocks itself (its max_free_fill_size option).
class FreedMemoryWipe {
public:
    FreedMemoryWipe() = delete;

    // True when freed blocks are wiped: this build's own replacements, or the sanitizer's fill;
    // false only in a build made to measure without (VORREL_WIPE_FREED_MEMORY off). Calling it
    // links the replacements in.
    static bool isActive();
};
