// One keystroke in the search field above the outline of 100,000 items: the field's text changes
// (filtering the rows, reloading the outline and expanding it), then the outline paints. The
// first letter typed into an empty field matches the most and cannot reuse an earlier search;
// the next letter narrows the previous matches. The first search after the items arrive also
// folds every title and location once.
#include "agilekeychain/Vault.h"
#include "app/VaultOutlineViewController.h"
#include "bench/BenchVault.h"
#include "bench/FreedMemory.h"
#include "bench/IndexRowCounts.h"
#include "bench/MarkdownSummary.h"
#include "bench/gui/OffscreenApplication.h"
#include "resources/MainStoryboard.h"
#include "toolkit/OutlineView.h"
#include "toolkit/Storyboard.h"
#include "toolkit/ViewController.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QWidget>

namespace {

using Clock = std::chrono::steady_clock;

struct ShownOutline {
    std::shared_ptr<Vault> vault;
    std::unique_ptr<ViewController> controller;
    VaultOutlineViewController* outline = nullptr;
};

ShownOutline shownOutline(std::size_t rows) {
    ShownOutline shown;
    shown.vault = Vault::initWithPath(BenchVault::withIndexRows(rows).path(), Vault::Host::Dropbox);
    shown.controller = mainStoryboard().instantiateController("Outline");
    shown.outline = dynamic_cast<VaultOutlineViewController*>(shown.controller.get());
    if (shown.outline == nullptr || !shown.vault->loadContents()) {
        shown.outline = nullptr;
        return shown;
    }
    QWidget* view = shown.controller->view();
    view->resize(320, 640);
    view->show();
    shown.outline->addItems(shown.vault->listedItems());
    QApplication::processEvents();
    return shown;
}

// Types `next` over `before` (both set through the field, as typing does) and times the
// keystroke's filtering and the paint that follows.
void keystroke(benchmark::State& state, const QString& before, const QString& next,
               bool firstSearch = false) {
    OffscreenApplication::ensure();
    const ShownOutline shown = shownOutline(IndexRowCounts::largest);
    if (shown.outline == nullptr || shown.outline->searchField() == nullptr) {
        state.SkipWithError("no outline scene with a search field, or loadContents failed");
        return;
    }
    QLineEdit& field = *shown.outline->searchField();
    QWidget& view = *shown.outline->outlineView();
    for (auto _ : state) {
        field.setText(before);
        if (firstSearch) {
            // Adding no items regroups the same ones, so the next search folds them afresh.
            shown.outline->addItems({});
            QApplication::processEvents();
            // What regrouping freed is merged now, not inside the timed allocations. The other
            // rows keep a warm heap, as typing in a running application has.
            releaseFreedMemory();
        }
        QApplication::processEvents();
        const auto start = Clock::now();
        field.setText(next);
        QApplication::processEvents();
        view.repaint();
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    if (shown.outline->outlineView()->itemAtRow(0) == nullptr) {
        state.SkipWithError("the search matched nothing: not a keystroke worth timing");
    }
}

void firstLetter(benchmark::State& state) {
    keystroke(state, QString(), QStringLiteral("e"));
}

void firstSearch(benchmark::State& state) {
    keystroke(state, QString(), QStringLiteral("e"), true);
}

void nextLetter(benchmark::State& state) {
    keystroke(state, QStringLiteral("e"), QStringLiteral("er"));
}

BENCHMARK(firstLetter)
    ->Name("Search/firstLetter/100000")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(firstSearch)
    ->Name("Search/firstSearch/100000")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(nextLetter)
    ->Name("Search/nextLetter/100000")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool figuresRegistered = [] {
    MarkdownSummary::addFigure("One keystroke in the search, filter and paint, 100,000 items "
                               "(first letter)",
                               "Search/firstLetter/100000", "", "ms", "<= 30 ms");
    MarkdownSummary::addFigure("The same, the first search after unlocking (folds the texts)",
                               "Search/firstSearch/100000", "", "ms", "");
    MarkdownSummary::addFigure("The same, a further letter", "Search/nextLetter/100000", "", "ms",
                               "<= 30 ms");
    return true;
}();

} // namespace
