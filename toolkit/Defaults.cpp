/*
 * Stores and reads typed values in a QSettings object, turning UTF-8 keys into QString on each
 * access. Reads look at the type the stored variant really has, so a mismatch gives an empty
 * optional instead of a converted value. Integers pass through one of two helpers, depending on
 * whether they are held as text or as a wider or unsigned number.
 */
#include "toolkit/Defaults.h"

#include <charconv>
#include <limits>
#include <utility>

#include <QByteArray>
#include <QMetaType>
#include <QVariant>

namespace {

QString keyText(std::string_view key) {
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

// The digit scan comes first because from_chars alone would stop quietly at the first other
// character. "-12" gives -12, while "", "-", "+5" and "12 " give nothing, and "2147483648" passes
// the scan but fails as out of range.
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

template <class Integer> std::optional<int> inIntRange(Integer value) {
    // The std::cmp functions compare by mathematical value. With a plain <, an unsigned 5 would be
    // compared with INT_MIN converted to 2147483648 and be rejected.
    if (std::cmp_less(value, std::numeric_limits<int>::min()) ||
        std::cmp_greater(value, std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

} // namespace

Defaults::Defaults() = default;

Defaults::Defaults(const QString& fileName) : m_settings(fileName, QSettings::IniFormat) {}

bool Defaults::contains(std::string_view key) const {
    return m_settings.contains(keyText(key));
}

std::optional<std::string> Defaults::stringForKey(std::string_view key) const {
    const QVariant value = m_settings.value(keyText(key));
    // An exact type test: toString would also turn a stored number into text.
    if (value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return value.toString().toStdString();
}

std::optional<int> Defaults::integerForKey(std::string_view key) const {
    const QVariant value = m_settings.value(keyText(key));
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
    m_settings.setValue(keyText(key), QString::fromStdString(value));
}

void Defaults::setInteger(std::string_view key, int value) {
    m_settings.setValue(keyText(key), value);
}

void Defaults::synchronize() {
    m_settings.sync();
}
