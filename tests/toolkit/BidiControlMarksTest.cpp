#include "toolkit/BidiControlMarks.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

struct MarkCase {
    QString text;
    QString shown;
};

TEST(BidiControlMarks, EveryExplicitControlIsShownAsAMarkAndNothingElseChanges) {
    const MarkCase cases[] = {
        {QString(), QString()},
        {QStringLiteral("Bank login"), QStringLiteral("Bank login")},
        // The override that turns "gpj.exe" into what reads as "exe.jpg".
        {QStringLiteral("invoice\u202Egpj.exe"), QStringLiteral("invoice\\u202egpj.exe")},
        {QStringLiteral("\u202A\u202B\u202C\u202D\u202E"),
         QStringLiteral("\\u202a\\u202b\\u202c\\u202d\\u202e")},
        {QStringLiteral("\u2066a\u2067b\u2068c\u2069"),
         QStringLiteral("\\u2066a\\u2067b\\u2068c\\u2069")},
        // Right-to-left letters and the implicit marks reorder only their own run: kept.
        {QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u200F\u200E\u061C!"),
         QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u200F\u200E\u061C!")},
        // The neighbours of the controls' ranges are no controls.
        {QStringLiteral("\u2029\u202F\u2065\u206A"), QStringLiteral("\u2029\u202F\u2065\u206A")},
    };
    for (const MarkCase& tried : cases) {
        EXPECT_EQ(BidiControlMarks::visible(tried.text), tried.shown) << tried.text.toStdString();
    }
}

TEST(BidiControlMarks, TextWithoutControlsIsTheSameStringNotACopy) {
    const QString title = QString::fromUtf8("Plain title, long enough to be worth sharing");
    EXPECT_EQ(BidiControlMarks::visible(title).constData(), title.constData());
}

} // namespace
