/*
 * Reads each preference with a check and a fallback, writes all three as integers, and turns the
 * two durations into optional delays. Writing does not check ranges; an out-of-range number is
 * replaced by its default at the next read.
 */
#include "app/Preferences.h"

#include "toolkit/Defaults.h"

#include <string>

namespace {

// Both ends are allowed. With maximum 3600, a stored 3600 is kept, while 3601 and -1 give the
// fallback rather than the nearest limit.
int integerInRange(const Defaults& defaults, const char* key, int maximum, int fallback) {
    const std::optional<int> value = defaults.integerForKey(key);
    return value && *value >= 0 && *value <= maximum ? *value : fallback;
}

// An integer decides alone: 2 gives the fallback without a look at the string form. Strings must
// match exactly, so "True" also gives the fallback.
bool flag(const Defaults& defaults, const char* key, bool fallback) {
    if (const std::optional<int> value = defaults.integerForKey(key)) {
        return *value == 0 || *value == 1 ? *value == 1 : fallback;
    }
    if (const std::optional<std::string> value = defaults.stringForKey(key)) {
        if (*value == "true") {
            return true;
        }
        if (*value == "false") {
            return false;
        }
    }
    return fallback;
}

} // namespace

Preferences Preferences::read(const Defaults& defaults) {
    Preferences preferences;
    preferences.clipboardClearSeconds = integerInRange(
        defaults, clipboardClearSecondsKey, maxClipboardClearSeconds, defaultClipboardClearSeconds);
    preferences.autoLockMinutes =
        integerInRange(defaults, autoLockMinutesKey, maxAutoLockMinutes, defaultAutoLockMinutes);
    preferences.lockOnScreenLock = flag(defaults, lockOnScreenLockKey, true);
    return preferences;
}

void Preferences::write(Defaults& defaults) const {
    defaults.setInteger(clipboardClearSecondsKey, clipboardClearSeconds);
    defaults.setInteger(autoLockMinutesKey, autoLockMinutes);
    defaults.setInteger(lockOnScreenLockKey, lockOnScreenLock ? 1 : 0);
}

std::optional<std::chrono::milliseconds> Preferences::clipboardClearDelay() const {
    if (clipboardClearSeconds <= 0) {
        return std::nullopt;
    }
    // Converts implicitly and without loss: 30 seconds become 30000 milliseconds.
    return std::chrono::seconds(clipboardClearSeconds);
}

std::optional<std::chrono::milliseconds> Preferences::autoLockDelay() const {
    if (autoLockMinutes <= 0) {
        return std::nullopt;
    }
    return std::chrono::minutes(autoLockMinutes);
}
