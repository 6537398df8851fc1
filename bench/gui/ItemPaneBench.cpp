// Showing a large item in the fields pane's rows, offscreen: the rows are made (ItemFieldRows,
// as ItemFieldsViewController fills it, in a resizable scroll area of a typical pane's size),
// then the window handles the events that follow (the layout) and paints once. The cost must
// grow with the item's size, not with its square: the ratio of 5,000 to 1,000 fields is near 5.
#include "bench/MarkdownSummary.h"
#include "bench/gui/OffscreenApplication.h"
#include "content/ItemContent.h"
#include "detail/ItemFieldRows.h"
#include "detail/LongTextView.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

#include <QApplication>
#include <QScrollArea>

namespace {

using Clock = std::chrono::steady_clock;

std::vector<ItemSection> sectionsOf(int fields) {
    ItemSection section;
    section.title = "Many fields";
    for (int index = 0; index < fields; ++index) {
        ItemField field;
        field.kind = index % 5 == 4 ? ItemField::Kind::Concealed : ItemField::Kind::Text;
        field.label = "field " + std::to_string(index);
        field.value = "value " + std::to_string(index) + " of a long list of fields";
        section.fields.push_back(std::move(field));
    }
    return {section};
}

// `size` characters of text lines, as in Item/info/note1MB.
QString noteText(qsizetype size = qsizetype{1} << 20) {
    QString text;
    for (int line = 0; text.size() < size; ++line) {
        text += QStringLiteral("Line %1: the quick brown fox jumps over the lazy dog.\n").arg(line);
    }
    return text;
}

// Empty rows in a resizable scroll area of a typical pane's size, shown, its events handled.
struct PaneArea {
    QScrollArea area;
    ItemFieldRows* rows = new ItemFieldRows;

    PaneArea() {
        area.resize(640, 480);
        area.setWidget(rows);
        area.setWidgetResizable(true);
        area.show();
        QApplication::processEvents();
    }
};

void show(benchmark::State& state, const std::vector<ItemSection>& sections, const QString& note) {
    OffscreenApplication::ensure();
    for (auto _ : state) {
        PaneArea pane;
        ItemFieldRows* rows = pane.rows;
        QScrollArea& area = pane.area;
        const auto start = Clock::now();
        rows->setSections(sections);
        if (!note.isEmpty()) {
            rows->addParagraph(QStringLiteral("notes"), note);
        }
        // A long note fills in from the event loop: it counts once all of it is in.
        QApplication::processEvents();
        for (const LongTextView* view : rows->longParagraphViews()) {
            while (!view->isComplete()) {
                QApplication::processEvents();
            }
        }
        area.repaint();
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (rows->valueLabels().size() != static_cast<qsizetype>(sections.front().fields.size())) {
            state.SkipWithError("the rows do not show every field");
            break;
        }
    }
}

void fields(benchmark::State& state) {
    show(state, sectionsOf(static_cast<int>(state.range(0))), {});
}

void note(benchmark::State& state) {
    show(state, {ItemSection{}}, noteText());
}

// 1 MB without a line break or a space (a pasted key or blob): one line that wraps anywhere.
void unbrokenNote(benchmark::State& state) {
    show(state, {ItemSection{}}, QString(qsizetype{1} << 20, u'k'));
}

// A note of 30 MB: how long it takes to be all in, and the longest the window goes without
// handling its events meanwhile (Lock and Quit wait that long at most).
void hugeNote(benchmark::State& state) {
    OffscreenApplication::ensure();
    const QString text = noteText(qsizetype{30} << 20);
    double longestTurn = 0;
    for (auto _ : state) {
        PaneArea pane;
        ItemFieldRows* rows = pane.rows;
        QScrollArea& area = pane.area;
        const auto start = Clock::now();
        auto turnStart = start;
        rows->addParagraph(QStringLiteral("notes"), text);
        const auto turnEnded = [&] {
            const auto now = Clock::now();
            longestTurn = std::max(
                longestTurn, std::chrono::duration<double, std::milli>(now - turnStart).count());
            turnStart = now;
        };
        turnEnded();
        const QList<LongTextView*> views = rows->longParagraphViews();
        if (views.size() != 1) {
            state.SkipWithError("the note is not in a long text view");
            break;
        }
        while (!views.front()->isComplete()) {
            QApplication::processEvents();
            turnEnded();
        }
        area.repaint();
        turnEnded();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["longest_turn_ms"] = longestTurn;
}

BENCHMARK(fields)
    ->Name("ItemPane/fields")
    ->Arg(1000)
    ->Arg(5000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(note)
    ->Name("ItemPane/note1MB")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(unbrokenNote)
    ->Name("ItemPane/note1MBUnbroken")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(hugeNote)
    ->Name("ItemPane/note30MB")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool figuresRegistered = [] {
    MarkdownSummary::addFigure("An item of 1,000 fields shown, laid out and painted",
                               "ItemPane/fields/1000", "", "ms", "< 300 ms");
    MarkdownSummary::addFigure("An item of 5,000 fields", "ItemPane/fields/5000", "", "ms",
                               "< 1500 ms");
    MarkdownSummary::addFigure("A note of 1 MB", "ItemPane/note1MB", "", "ms", "< 500 ms");
    MarkdownSummary::addFigure("A note of 1 MB in one line without a space",
                               "ItemPane/note1MBUnbroken", "", "ms", "< 500 ms");
    MarkdownSummary::addFigure("A note of 30 MB, all in", "ItemPane/note30MB", "", "ms", "");
    MarkdownSummary::addFigure("The window's longest wait for its events meanwhile",
                               "ItemPane/note30MB", "longest_turn_ms", "ms", "< 100 ms");
    MarkdownSummary::addRatio("5,000 fields / 1,000 fields shown", "ItemPane/fields/5000",
                              "ItemPane/fields/1000", "< 7 (linear: 5)",
                              MarkdownSummary::Clock::Real);
    return true;
}();

} // namespace
