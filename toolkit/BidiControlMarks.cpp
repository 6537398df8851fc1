/*
 * Spells out the explicit bidirectional controls of a text as escapes; a first scan spares texts
 * without one the rebuilding.
 */
#include "toolkit/BidiControlMarks.h"

#include <algorithm>

namespace {

bool isExplicitControl(char16_t unit) {
    return (unit >= 0x202A && unit <= 0x202E) || (unit >= 0x2066 && unit <= 0x2069);
}

} // namespace

QString BidiControlMarks::visible(const QString& text) {
    if (std::none_of(text.cbegin(), text.cend(),
                     [](QChar unit) { return isExplicitControl(unit.unicode()); })) {
        return text;
    }
    QString shown;
    shown.reserve(text.size() + 8);
    for (const QChar unit : text) {
        if (isExplicitControl(unit.unicode())) {
            shown += QLatin1String("\\u") +
                     QString::number(unit.unicode(), 16).rightJustified(4, QLatin1Char('0'));
        } else {
            shown += unit;
        }
    }
    return shown;
}
