// The item index as the browser loads it: Vault::loadContents, then the outline's addItems
// (group by type, sort each type by title, reload the outline view and expand it whole), against
// the bare JSON parse of bench/IndexBench.cpp. Two rows take it apart: addItems alone, and the
// grouping and sorting without an outline view.
#include "agilekeychain/Vault.h"
#include "app/VaultOutlineViewController.h"
#include "bench/BenchVault.h"
#include "bench/FreedMemory.h"
#include "bench/IndexRowCounts.h"
#include "bench/MarkdownSummary.h"
#include "bench/gui/OffscreenApplication.h"
#include "resources/MainStoryboard.h"
#include "toolkit/OutlineModel.h"
#include "toolkit/OutlineView.h"
#include "toolkit/Storyboard.h"
#include "toolkit/ViewController.h"
#include "vault/ListedItem.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

std::size_t rows(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
}

// The outline scene as the storyboard makes it, its view loaded: the controller is the data
// source of a real OutlineView.
struct OutlineScene {
    std::unique_ptr<ViewController> controller;
    // Points into the object `controller` owns, so it is valid only while `controller` lives; null
    // when the storyboard's controller is of another type.
    VaultOutlineViewController* outline = nullptr;

    static OutlineScene make() {
        OutlineScene scene;
        scene.controller = mainStoryboard().instantiateController("Outline");
        scene.outline = dynamic_cast<VaultOutlineViewController*>(scene.controller.get());
        if (scene.outline != nullptr) {
            // Called for its effect, loading the view; the result is dropped. When the cast fails
            // this is skipped, and callers must test `outline` before using the scene.
            scene.controller->view();
        }
        return scene;
    }
};

// Null stands for a failed load, so the benchmarks test one pointer instead of keeping a separate
// status.
std::shared_ptr<Vault> loadedVault(const BenchVault& folder) {
    auto vault = Vault::initWithPath(folder.path(), Vault::Host::Dropbox);
    return vault->loadContents() ? vault : nullptr;
}

// Every category expanded and every item shown once: what the user must see.
bool showsEveryItem(const VaultOutlineViewController& outline, std::size_t items) {
    const OutlineView* view = outline.outlineView();
    if (view == nullptr) {
        return false;
    }
    const OutlineModel& model = *view->outlineModel();
    std::size_t shown = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex category = model.index(row, 0);
        // The model counts a category's children whether or not they are visible, so the count
        // alone would not prove expansion. One collapsed category fails the whole check.
        if (!view->isExpanded(category)) {
            return false;
        }
        shown += static_cast<std::size_t>(model.rowCount(category));
    }
    // Categories of 50, 30 and 20 items add up to 100 and pass only for `items` == 100; an empty
    // model passes only for 0.
    return shown == items;
}

void loadContentsAddItems(benchmark::State& state) {
    OffscreenApplication::ensure();
    const BenchVault& folder = BenchVault::withIndexRows(rows(state));
    std::shared_ptr<Vault> vault;
    OutlineScene scene;
    for (auto _ : state) {
        state.PauseTiming();
        scene = {};
        vault.reset();
        scene = OutlineScene::make();
        releaseFreedMemory();
        vault = Vault::initWithPath(folder.path(), Vault::Host::Dropbox);
        state.ResumeTiming();
        if (scene.outline == nullptr || !vault->loadItems()) {
            state.SkipWithError("no outline scene, or loadContents failed");
            break;
        }
        // As the browser does it: the list through the seam, then the outline.
        scene.outline->addItems(vault->listedItems());
    }
    if (scene.outline != nullptr && !showsEveryItem(*scene.outline, rows(state))) {
        state.SkipWithError("the outline does not show every item expanded");
    }
    state.counters["rows"] = static_cast<double>(rows(state));
}

void addItems(benchmark::State& state) {
    OffscreenApplication::ensure();
    const auto vault = loadedVault(BenchVault::withIndexRows(rows(state)));
    const auto listed = vault ? vault->listedItems() : std::vector<std::shared_ptr<ListedItem>>{};
    OutlineScene scene;
    for (auto _ : state) {
        state.PauseTiming();
        scene = {};
        scene = OutlineScene::make();
        releaseFreedMemory();
        state.ResumeTiming();
        if (scene.outline == nullptr || !vault) {
            state.SkipWithError("no outline scene, or loadContents failed");
            break;
        }
        scene.outline->addItems(listed);
    }
    if (scene.outline != nullptr && !showsEveryItem(*scene.outline, rows(state))) {
        state.SkipWithError("the outline does not show every item expanded");
    }
    state.counters["rows"] = static_cast<double>(rows(state));
}

// A controller made directly has no outline view: this is the grouping and sorting alone.
void addItemsWithoutView(benchmark::State& state) {
    OffscreenApplication::ensure();
    const auto vault = loadedVault(BenchVault::withIndexRows(rows(state)));
    const auto listed = vault ? vault->listedItems() : std::vector<std::shared_ptr<ListedItem>>{};
    std::unique_ptr<VaultOutlineViewController> outline;
    for (auto _ : state) {
        state.PauseTiming();
        outline.reset();
        outline = std::make_unique<VaultOutlineViewController>();
        releaseFreedMemory();
        state.ResumeTiming();
        if (!vault) {
            state.SkipWithError("loadContents failed");
            break;
        }
        outline->addItems(listed);
        // A pointer: DoNotOptimize of a const object is deprecated (Google Benchmark 1.9).
        const auto* items = &outline->items();
        benchmark::DoNotOptimize(items);
    }
    state.counters["rows"] = static_cast<double>(rows(state));
}

BENCHMARK(loadContentsAddItems)->Name("Index/loadContentsAddItems")->Apply(IndexRowCounts::apply);
BENCHMARK(addItems)->Name("Index/addItems")->Apply(IndexRowCounts::apply);
BENCHMARK(addItemsWithoutView)->Name("Index/addItemsWithoutView")->Apply(IndexRowCounts::apply);

[[maybe_unused]] const bool ratiosRegistered = [] {
    using Clock = MarkdownSummary::Clock;
    const std::string n = std::to_string(IndexRowCounts::largest);
    MarkdownSummary::addRatio("loadContents + addItems / JSON parse, " + n + " rows",
                              "Index/loadContentsAddItems/" + n, "Index/JsonParse/" + n, "<= 2",
                              Clock::Real);
    MarkdownSummary::addRatio("addItems / loadContents, " + n + " rows", "Index/addItems/" + n,
                              "Index/loadContents/" + n, {}, Clock::Real);
    MarkdownSummary::addFigure("Grouping and sorting, " + n + " items (no view)",
                               "Index/addItemsWithoutView/" + n, "", "ms", "<= 8 ms");
    return true;
}();

} // namespace
