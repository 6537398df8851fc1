// The rows as they are laid out in a pane: added while the widget is on screen (hidden while
// they are added, so that they are laid out once), every row still shows, and a long note gets
// the height its lines need at the pane's width.
#include "detail/ItemFieldRows.h"
#include "detail/LongTextView.h"

#include <gtest/gtest.h>
#include <string>

#include <QApplication>
#include <QScrollArea>

namespace {

struct ShownRows {
    ShownRows() {
        area.resize(640, 480);
        area.setWidget(rows);
        area.setWidgetResizable(true);
        area.show();
        QApplication::processEvents();
    }
    QScrollArea area;
    ItemFieldRows* rows = new ItemFieldRows;
};

TEST(ItemRowsLayout, RowsAddedOnScreenAreAllShownAndStayOnScreen) {
    ShownRows shown;
    ItemSection section;
    for (int index = 0; index < 300; ++index) {
        ItemField field;
        field.label = "field " + std::to_string(index);
        field.value = "value " + std::to_string(index);
        section.fields.push_back(field);
    }
    shown.rows->setSections({section});
    QApplication::processEvents();
    EXPECT_TRUE(shown.rows->isVisible());
    const QList<QLabel*> values = shown.rows->valueLabels();
    ASSERT_EQ(values.size(), 300);
    int below = -1;
    for (const QLabel* value : values) {
        EXPECT_TRUE(value->isVisible());
        EXPECT_GT(value->y(), below) << "rows in order, none laid over another";
        below = value->y();
    }
}

TEST(ItemRowsLayout, ALongNoteGetsTheHeightOfAllItsLines) {
    ShownRows shown;
    QString shortText = QStringLiteral("one line");
    QString longText;
    constexpr int lines = 1500;
    for (int line = 0; line < lines; ++line) {
        longText += QStringLiteral("line %1\n").arg(line);
    }
    // Longer notes go into a view that scrolls inside (LongTextViewTest).
    ASSERT_LE(longText.size(), LongTextView::shortestText);
    shown.rows->addParagraph(QStringLiteral("short"), shortText);
    shown.rows->addParagraph(QStringLiteral("notes"), longText);
    QApplication::processEvents();
    const QList<QLabel*> paragraphs = shown.rows->paragraphLabels();
    ASSERT_EQ(paragraphs.size(), 2);
    const QLabel* note = paragraphs[1];
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), longText);
    EXPECT_GE(note->height(), lines * note->fontMetrics().lineSpacing());
    EXPECT_LE(note->width(), shown.area.viewport()->width());
}

} // namespace
