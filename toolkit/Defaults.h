#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QSettings>
#include <QString>

// The user's defaults: typed values by key in the application's QSettings (native format, the
// organisation and application names the application set; on Linux
// ~/.config/<organisation>/<application>.conf).
//
// Reads say when a value is absent or not of the asked type instead of converting it. A damaged,
// empty or truncated file reads as whatever part of it is well formed (possibly nothing).
class Defaults {
public:
    Defaults();
    // The defaults kept in one file in QSettings' INI format, the native format of Linux (tests).
    explicit Defaults(const QString& fileName);

    Defaults(const Defaults&) = delete;
    Defaults& operator=(const Defaults&) = delete;

    bool contains(std::string_view key) const;

    // The text stored under `key`, as UTF-8; empty when there is none or the value is not text.
    std::optional<std::string> stringForKey(std::string_view key) const;
    // The integer stored under `key`: an integer value in the range of int, or a text that is
    // exactly a decimal integer in that range (an optional "-" and digits, nothing else), which is
    // how an integer written earlier reads back from the file. Empty otherwise.
    std::optional<int> integerForKey(std::string_view key) const;

    void setString(std::string_view key, const std::string& value);
    void setInteger(std::string_view key, int value);

    // Writes pending changes to the file (QSettings also does so later by itself).
    void synchronize();

private:
    QSettings m_settings;
};
