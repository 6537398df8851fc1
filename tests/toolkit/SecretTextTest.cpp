#include "toolkit/SecretText.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace {

TEST(SecretText, OverwritesInPlaceOnlyABufferItHoldsAlone) {
    QString alone = QStringLiteral("s3cret").toUpper();
    const QChar* buffer = alone.constData();
    EXPECT_TRUE(SecretText::overwrite(alone));
    EXPECT_EQ(alone.constData(), buffer) << "written in place, not into a new buffer";
    EXPECT_EQ(alone, QString(6, QChar(u'\0')));

    QString original = QStringLiteral("shared").toUpper();
    QString copy = original;
    EXPECT_FALSE(SecretText::overwrite(copy));
    EXPECT_EQ(original, QStringLiteral("SHARED")) << "a shared buffer must not be overwritten";
    EXPECT_EQ(copy, QStringLiteral("SHARED"));
    SecretText::wipe(copy);
    EXPECT_TRUE(copy.isEmpty());
    EXPECT_EQ(original, QStringLiteral("SHARED"));
}

TEST(SecretText, ClearingAFieldOverwritesTheTextItHeld) {
    QLineEdit field;
    field.setText(QStringLiteral("hunter2").toUpper());
    field.setEchoMode(QLineEdit::Password);
    // A holder outside the field keeps the old text readable: it must stay intact, and the
    // field must still end up empty, with nothing to undo.
    const QString outside = field.text();
    SecretText::clear(&field);
    EXPECT_TRUE(field.text().isEmpty());
    EXPECT_FALSE(field.isUndoAvailable());
    EXPECT_EQ(outside, QStringLiteral("HUNTER2"));
    SecretText::clear(nullptr);
}

} // namespace
