#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QSettings>
#include <QString>
#include <QVariant>
#include <QVariantHash>

// The user's defaults: typed values by key in the application's QSettings (native format, the
// organisation and application names the application set; on Linux
// ~/.config/<organisation>/<application>.conf).
//
// Reads say when a value is absent or not of the asked type instead of converting it. A damaged,
// empty or truncated file reads as whatever part of it is well formed (possibly nothing).
//
// The file is opened only when it is absent (it is made on the first write) or a regular file:
// anything else there (a FIFO, which would block the open, a device, a directory) is left alone,
// with one line on standard error (once per file), and each object keeps its values in memory
// only, starting empty. The
// fallback files of QSettings (the organisation's, the system's) are not read.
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

    // The application's native file, where QSettings would keep its user settings
    // (QSettings::setPath included).
    static QString applicationFileName();

private:
    QVariant stored(std::string_view key) const;
    void store(std::string_view key, const QVariant& value);

    // Absent when the file is no regular file: then the values are kept in memory.
    std::optional<QSettings> m_settings;
    QVariantHash m_memory;
};
