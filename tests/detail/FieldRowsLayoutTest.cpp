#include "detail/ItemFieldRows.h"
#include "detail/PopoverPlacement.h"
#include "detail/WrapAnywhere.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

namespace {

ItemField field(std::string label, std::string value,
                ItemField::Kind kind = ItemField::Kind::Text) {
    ItemField made;
    made.label = std::move(label);
    made.value = std::move(value);
    made.kind = kind;
    return made;
}

// The rows of an item with a very long unbroken value, a long secret, a long address and an
// ordinary field, and a note of one unbroken line, in a scroll area as the panes hold them.
struct LongRows {
    QScrollArea area;
    ItemFieldRows* rows = new ItemFieldRows;

    explicit LongRows(QSize size) {
        // The same metrics on every machine: a pixel size, not the desktop's point size.
        QFont pinned = QApplication::font();
        pinned.setPixelSize(13);
        area.setFont(pinned);
        area.setWidgetResizable(true);
        area.setWidget(rows);
        rows->setSections({ItemSection{
            "Keys",
            {field("Name", "Sam"), field("Key", std::string(300, 'k')),
             field("Secret", std::string(250, 's'), ItemField::Kind::Concealed),
             field("Website", "https://example.com/" + std::string(200, 'p'), ItemField::Kind::URL),
             field("PIN", "1234", ItemField::Kind::Concealed)}}});
        rows->addParagraph(QStringLiteral("Notes"), QString(300, u'n'));
        area.resize(size);
        area.show();
        QApplication::processEvents();
    }

    std::vector<QAbstractButton*> buttons() const {
        std::vector<QAbstractButton*> found;
        for (int row = 0; rows->copyButton(row) != nullptr; ++row) {
            found.push_back(rows->copyButton(row));
            if (QAbstractButton* reveal = rows->revealButton(row)) {
                found.push_back(reveal);
            }
        }
        return found;
    }
};

} // namespace

TEST(FieldRowsLayout, EveryButtonIsWholeInTheViewportWithLongUnbrokenText) {
    for (const QSize size : {QSize(340, 400), QSize(420, 300), QSize(640, 480), QSize(1400, 800)}) {
        LongRows shown(size);
        const QRect viewport = shown.area.viewport()->rect();
        EXPECT_EQ(shown.area.horizontalScrollBar()->maximum(), 0) << size.width();
        const auto buttons = shown.buttons();
        ASSERT_EQ(buttons.size(), 7U);
        for (QAbstractButton* button : buttons) {
            const QRect at(button->mapTo(shown.area.viewport(), QPoint(0, 0)), button->size());
            EXPECT_GE(at.left(), viewport.left()) << size.width();
            EXPECT_LE(at.right(), viewport.right()) << size.width();
            EXPECT_GE(button->width(), button->sizeHint().width()) << size.width();
        }
        // Each value has the height its wrapped lines need: no line is cut off.
        for (const QLabel* value : shown.rows->valueLabels()) {
            EXPECT_GE(value->height(), value->heightForWidth(value->width()))
                << size.width() << " " << value->width();
        }
        // The note wraps within the viewport too.
        for (const QLabel* paragraph : shown.rows->paragraphLabels()) {
            EXPECT_LE(paragraph->mapTo(shown.area.viewport(), QPoint(paragraph->width(), 0)).x(),
                      viewport.right() + 1);
        }
    }
}

TEST(FieldRowsLayout, CopySitsBesideTheValuesInAWideWindow) {
    ItemFieldRows* rows = new ItemFieldRows;
    QScrollArea area;
    QFont pinned = QApplication::font();
    pinned.setPixelSize(13);
    area.setFont(pinned);
    area.setWidgetResizable(true);
    area.setWidget(rows);
    rows->setSections({ItemSection{"", {field("Name", "Sam Rivera"), field("Phone", "555 0100")}}});
    area.resize(1600, 600);
    area.show();
    QApplication::processEvents();
    const QLabel* widest = rows->valueLabels().at(0);
    const int valueEnd = widest->mapTo(rows, QPoint(widest->sizeHint().width(), 0)).x();
    const int copyStart = rows->copyButton(0)->mapTo(rows, QPoint(0, 0)).x();
    // Beside the value: within a few characters of its end, not at the far edge.
    EXPECT_LT(copyStart - valueEnd, 60);
    EXPECT_LT(copyStart, 600);
}

TEST(WrapAnywhere, BreaksOnlyLongRunsAndCopiesWithoutTheBreaks) {
    struct Case {
        QString text;
        bool changed;
    };
    for (const Case& tested : {
             Case{QStringLiteral("a short sentence of words"), false},
             Case{QString(16, u'x'), false},
             Case{QString(17, u'x'), true},
             Case{QStringLiteral("see https://example.com/a/very/long/path here"), true},
             Case{QStringLiteral("\U0001F600").repeated(20), true},
             Case{QString(), false},
         }) {
        const QString breakable = WrapAnywhere::breakable(tested.text);
        EXPECT_EQ(breakable != tested.text, tested.changed) << tested.text.toStdString();
        EXPECT_EQ(WrapAnywhere::plain(breakable), tested.text);
        // No break inside a surrogate pair.
        for (qsizetype i = 0; i + 1 < breakable.size(); ++i) {
            if (breakable[i].isHighSurrogate()) {
                EXPECT_TRUE(breakable[i + 1].isLowSurrogate());
            }
        }
    }
}

TEST(PopoverPlacement, BelowItsRowElseAboveNeverOverIt) {
    const QRect screen(0, 0, 1000, 600);
    const QRect pane(400, 0, 600, 600);
    struct Case {
        QRect anchor;
        QSize size;
        QRect placed;
    };
    for (const Case& tested : {
             // Room below: just under the anchor, from its left edge.
             Case{{500, 100, 80, 30}, {200, 50}, {500, 130, 200, 50}},
             // At the bottom: above the anchor's row.
             Case{{500, 560, 80, 30}, {200, 50}, {500, 510, 200, 50}},
             // At the right: moved left to stay within the pane.
             Case{{900, 100, 80, 30}, {300, 50}, {700, 130, 300, 50}},
         }) {
        const QRect placed = PopoverPlacement::place(tested.size, tested.anchor, pane, screen);
        EXPECT_EQ(placed, tested.placed) << tested.anchor.x() << "," << tested.anchor.y();
        EXPECT_FALSE(placed.intersects(tested.anchor));
    }
    // Never wider than the pane; taller than either side: the roomier side's height.
    EXPECT_EQ(PopoverPlacement::widthLimit(pane, screen), 600);
    EXPECT_EQ(PopoverPlacement::widthLimit(QRect(), screen), 1000);
    EXPECT_EQ(PopoverPlacement::heightLimit(900, QRect(500, 400, 80, 30), screen), 400);
    EXPECT_EQ(PopoverPlacement::heightLimit(100, QRect(500, 400, 80, 30), screen), 100);
    const QRect anchor(500, 400, 80, 30);
    const QRect tall = PopoverPlacement::place(QSize(200, 400), anchor, pane, screen);
    EXPECT_FALSE(tall.intersects(anchor));
}
