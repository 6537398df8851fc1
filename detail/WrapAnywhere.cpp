/*
 * Adds zero-width spaces to long unbroken runs so that a label can wrap them, and strips them
 * again for copying.
 */
#include "detail/WrapAnywhere.h"

namespace {

constexpr QChar zeroWidthSpace(0x200B);

} // namespace

namespace WrapAnywhere {

QString breakable(const QString& text) {
    QString result;
    result.reserve(text.size());
    qsizetype runStart = 0;
    // Appends the run from runStart up to `end`. A run of 16 characters is copied as it is; one of
    // 17 plain letters gets 16 marks, one in each gap.
    const auto flushRun = [&](qsizetype end) {
        const qsizetype length = end - runStart;
        if (length <= longestUnbrokenRun) {
            result += QStringView(text).mid(runStart, length);
            return;
        }
        for (qsizetype i = runStart; i < end; ++i) {
            result += text[i];
            // Never between the halves of a surrogate pair, nor at the run's end.
            if (i + 1 < end && !text[i].isHighSurrogate() && !text[i + 1].isMark()) {
                result += zeroWidthSpace;
            }
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isSpace()) {
            flushRun(i);
            result += text[i];
            runStart = i + 1;
        }
    }
    // The last run has no space after it to trigger the flush; without this call its text would be
    // lost.
    flushRun(text.size());
    return result;
}

QString plain(const QString& text) {
    QString result = text;
    result.remove(zeroWidthSpace);
    return result;
}

} // namespace WrapAnywhere
