/*
 * Stores typed settings by key in a file or, when that file may not be opened, in a hash of the
 * object. The constructor makes that choice once for the object's life, and stored and store hide
 * it from the typed methods. The getters look at the type a value arrives with and give empty for
 * an unsuitable one, just as for an absent key.
 */
#include "toolkit/Defaults.h"

#include <cerrno>
#include <charconv>
#include <iostream>
#include <limits>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <utility>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMetaType>

namespace {

QString keyText(std::string_view key) {
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

// "-12" gives -12; "+5", " 5" and a lone "-" are refused by the checks before the conversion.
// "2147483648" passes those, but from_chars reports it out of range.
std::optional<int> decimalInteger(const QString& text) {
    const QByteArray digits = text.toUtf8();
    const char* begin = digits.constData();
    const char* end = begin + digits.size();
    const char* firstDigit = (begin != end && *begin == '-') ? begin + 1 : begin;
    if (firstDigit == end) {
        return std::nullopt;
    }
    for (const char* character = firstDigit; character != end; ++character) {
        if (*character < '0' || *character > '9') {
            return std::nullopt;
        }
    }
    int value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// The std::cmp functions compare by value whatever the signedness. With a plain <, an unsigned 5
// would count as below the minimum, which converts to 2147483648.
template <class Integer> std::optional<int> inIntRange(Integer value) {
    if (std::cmp_less(value, std::numeric_limits<int>::min()) ||
        std::cmp_greater(value, std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// Absent (made on the first write) or a regular file, links followed.
bool mayOpen(const QString& fileName) {
    const QByteArray path = QFile::encodeName(fileName);
    struct stat status{};
    // stat looks at the path without opening it, so a FIFO cannot block here. Errors other than
    // ENOENT, such as a folder that may not be searched, refuse the file.
    if (::stat(path.constData(), &status) != 0) {
        return errno == ENOENT;
    }
    return S_ISREG(status.st_mode);
}

} // namespace

QString Defaults::applicationFileName() {
    // QSettings says where its user files are only through an object, which reads its files at
    // once: one of a name no file has opens nothing and tells the folder.
    const QSettings probe(QSettings::NativeFormat, QSettings::UserScope,
                          QStringLiteral(".vorrel-settings-folder"), QStringLiteral("probe"));
    // The inner path() drops the probe's file name, the outer one its organisation folder.
    const QString folder = QFileInfo(QFileInfo(probe.fileName()).path()).path();
    return folder + QLatin1Char('/') + QCoreApplication::organizationName() + QLatin1Char('/') +
           QCoreApplication::applicationName() + QStringLiteral(".conf");
}

Defaults::Defaults() : Defaults(applicationFileName()) {}

Defaults::Defaults(const QString& fileName) {
    if (mayOpen(fileName)) {
        m_settings.emplace(fileName, QSettings::IniFormat);
        return;
    }
    // Said once per file, however often the settings are read.
    static std::mutex saidMutex;
    static std::set<QString> said;
    const std::lock_guard lock(saidMutex);
    if (said.insert(fileName).second) {
        std::cerr << "Vorrel: " << QFile::encodeName(fileName).toStdString()
                  << " is not a regular file; the settings are the defaults and are not saved\n";
    }
}

QVariant Defaults::stored(std::string_view key) const {
    return m_settings ? m_settings->value(keyText(key)) : m_memory.value(keyText(key));
}

void Defaults::store(std::string_view key, const QVariant& value) {
    if (m_settings) {
        m_settings->setValue(keyText(key), value);
    } else {
        m_memory.insert(keyText(key), value);
    }
}

bool Defaults::contains(std::string_view key) const {
    return m_settings ? m_settings->contains(keyText(key)) : m_memory.contains(keyText(key));
}

std::optional<std::string> Defaults::stringForKey(std::string_view key) const {
    const QVariant value = stored(key);
    // An absent key gives an invalid QVariant, which fails this test too. So does an integer that
    // has not been through the file yet, since it still has its numeric type.
    if (value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return value.toString().toStdString();
}

std::optional<int> Defaults::integerForKey(std::string_view key) const {
    const QVariant value = stored(key);
    // The type decides, so a bool or a double gives empty instead of being converted or rounded.
    switch (value.typeId()) {
    case QMetaType::Int:
        return value.toInt();
    case QMetaType::UInt:
        return inIntRange(value.toUInt());
    case QMetaType::LongLong:
        return inIntRange(value.toLongLong());
    case QMetaType::ULongLong:
        return inIntRange(value.toULongLong());
    case QMetaType::QString:
        return decimalInteger(value.toString());
    default:
        return std::nullopt;
    }
}

void Defaults::setString(std::string_view key, const std::string& value) {
    store(key, QString::fromStdString(value));
}

void Defaults::setInteger(std::string_view key, int value) {
    store(key, value);
}

void Defaults::synchronize() {
    if (m_settings) {
        // sync also takes in what other processes wrote to the file, so later reads may differ.
        // Values kept in memory have nothing to write.
        m_settings->sync();
    }
}
