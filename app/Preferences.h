#pragma once

#include <chrono>
#include <optional>

class Defaults;

// The user's choices of how long secrets stay around, kept in the defaults (Vorrel.conf) under
// their own keys:
//   "clipboardClearSeconds"  integer, 0 for never, else 1 to maxClipboardClearSeconds (default 30)
//   "autoLockMinutes"        integer, 0 for never, else 1 to maxAutoLockMinutes (default 10)
//   "lockOnScreenLock"       1 or 0 (also "true" or "false"; default 1)
// A value that is absent, of another type or out of range reads as the default.
struct Preferences {
    static constexpr const char* clipboardClearSecondsKey = "clipboardClearSeconds";
    static constexpr const char* autoLockMinutesKey = "autoLockMinutes";
    static constexpr const char* lockOnScreenLockKey = "lockOnScreenLock";

    static constexpr int defaultClipboardClearSeconds = 30;
    static constexpr int maxClipboardClearSeconds = 3600;
    static constexpr int defaultAutoLockMinutes = 10;
    static constexpr int maxAutoLockMinutes = 1440;

    // 0 means never.
    int clipboardClearSeconds = defaultClipboardClearSeconds;
    int autoLockMinutes = defaultAutoLockMinutes;
    bool lockOnScreenLock = true;

    static Preferences read(const Defaults& defaults);
    void write(Defaults& defaults) const;

    // The delays as the clipboard and the inactivity timer take them; empty for never.
    std::optional<std::chrono::milliseconds> clipboardClearDelay() const;
    std::optional<std::chrono::milliseconds> autoLockDelay() const;

    bool operator==(const Preferences&) const = default;
};
