#include "toolkit/MaskedLineEdit.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QString>
#include <QTest>

namespace {

struct Shown {
    QString text;
    int cursor = -1; // -1: at the end
    int selectionStart = -1;
    int selectionLength = 0;
};

QImage rendering(const Shown& shown, int width = 160) {
    MaskedLineEdit field;
    field.resize(width, field.sizeHint().height());
    field.setPlaceholderText(QStringLiteral("Password"));
    field.setText(shown.text);
    field.setCursorPosition(shown.cursor < 0 ? static_cast<int>(shown.text.size()) : shown.cursor);
    if (shown.selectionStart >= 0) {
        field.setSelection(shown.selectionStart, shown.selectionLength);
    }
    return field.grab().toImage();
}

// What is painted depends on the length of the text, the cursor and the selection, never on the
// characters typed.
TEST(MaskedLineEdit, PaintsTheLengthNeverTheCharacters) {
    struct Case {
        const char* what;
        Shown first;
        Shown second;
        bool same;
    };
    const Case cases[] = {
        {"other characters, same length",
         {QStringLiteral("hunter2")},
         {QStringLiteral("Xy!9 ~q")},
         true},
        {"wide and narrow characters",
         {QStringLiteral("WWWWWW")},
         {QStringLiteral("iiiiii")},
         true},
        {"one character more", {QStringLiteral("hunter2")}, {QStringLiteral("hunter22")}, false},
        {"empty shows the placeholder", {QString()}, {QStringLiteral("a")}, false},
        {"the same selection",
         {QStringLiteral("abcdef"), -1, 1, 3},
         {QStringLiteral("uvwxyz"), -1, 1, 3},
         true},
        {"another selection",
         {QStringLiteral("abcdef"), -1, 1, 3},
         {QStringLiteral("abcdef"), -1, 2, 3},
         false},
        {"longer than the field, other characters", {QString(80, u'a')}, {QString(80, u'M')}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rendering(c.first) == rendering(c.second), c.same) << c.what;
    }
}

TEST(MaskedLineEdit, IsAPasswordFieldThatKeepsWhatIsTyped) {
    MaskedLineEdit field;
    EXPECT_EQ(field.echoMode(), QLineEdit::Password);
    QTest::keyClicks(&field, QStringLiteral("s3cret"));
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClick(&field, Qt::Key_Home);
    QTest::keyClicks(&field, QStringLiteral("x"));
    EXPECT_EQ(field.text(), QStringLiteral("xs3cre"));
    EXPECT_EQ(field.displayText().size(), 6);
    EXPECT_FALSE(field.displayText().contains(u's')) << "the field shows a mask";
}

// A text longer than the field scrolls with the cursor: at its start and at its end the field
// shows different parts (the cursor and the mask's end).
TEST(MaskedLineEdit, ScrollsToKeepTheCursorInView) {
    const QString text(200, u'a');
    EXPECT_NE(rendering({text, 0}, 80), rendering({text, -1}, 80));
}

} // namespace

namespace {

// Shown on request (the unlock scene's eye sets Normal echo mode), the text is painted as typed,
// exactly as a plain QLineEdit paints it.
TEST(MaskedLineEdit, InNormalEchoModeShowsTheTextAsTyped) {
    const QString typed = QStringLiteral("WiW");
    MaskedLineEdit masked;
    QLineEdit plain;
    for (QLineEdit* field : {static_cast<QLineEdit*>(&masked), &plain}) {
        field->resize(160, field->sizeHint().height());
        field->setText(typed);
    }
    const QImage hidden = masked.grab().toImage();
    masked.setEchoMode(QLineEdit::Normal);
    const QImage shown = masked.grab().toImage();
    EXPECT_NE(shown, hidden);
    EXPECT_EQ(shown, plain.grab().toImage());
}

} // namespace
