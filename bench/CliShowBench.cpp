// How `vorrel-cli show IDENTIFIER` finds its item among 100,000 listed ones: the visible items
// and the one whose identifier matches (any letter case), as the program does now, against the
// listing's sort of every item, which it did first before. The identifier asked for is the last
// row's, so the search passes every item; given in lower case, as the index never writes it.
#include "agilekeychain/Vault.h"
#include "bench/BenchVault.h"
#include "bench/IndexRowCounts.h"
#include "cli/ItemMatcher.h"
#include "cli/ListingOrder.h"
#include "vault/ListedItem.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

struct Listed {
    std::shared_ptr<Vault> vault;
    ListingOrder::Items items;
    std::string lastIdentifier;
};

const Listed& listed() {
    static const Listed loaded = [] {
        Listed made;
        made.vault = Vault::initWithPath(BenchVault::withIndexRows(IndexRowCounts::largest).path(),
                                         Vault::Host::Dropbox);
        if (!made.vault->loadItems()) {
            return made;
        }
        made.items = made.vault->listedItems();
        if (!made.items.empty()) {
            made.lastIdentifier = made.items.back()->identifier();
            std::ranges::transform(made.lastIdentifier, made.lastIdentifier.begin(), [](char c) {
                return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            });
        }
        return made;
    }();
    return loaded;
}

// What show does now: no sort.
void showByIdentifier(benchmark::State& state) {
    const Listed& vault = listed();
    if (vault.items.size() != IndexRowCounts::largest) {
        state.SkipWithError("the bench vault cannot be loaded");
        return;
    }
    for (auto _ : state) {
        const auto found =
            ItemMatcher::named(ListingOrder::visible(vault.items), vault.lastIdentifier);
        if (found.size() != 1) {
            state.SkipWithError("the identifier is not found");
            break;
        }
        benchmark::DoNotOptimize(found.front().get());
    }
    state.counters["items"] = static_cast<double>(vault.items.size());
}

// The sort that `list` still does, and that show did before its search.
void listingSort(benchmark::State& state) {
    const Listed& vault = listed();
    if (vault.items.size() != IndexRowCounts::largest) {
        state.SkipWithError("the bench vault cannot be loaded");
        return;
    }
    for (auto _ : state) {
        const auto sorted = ListingOrder::sorted(ListingOrder::visible(vault.items));
        benchmark::DoNotOptimize(sorted.data());
    }
    state.counters["items"] = static_cast<double>(vault.items.size());
}

} // namespace

BENCHMARK(showByIdentifier)->Name("Cli/ShowByIdentifier")->Unit(benchmark::kMillisecond);
BENCHMARK(listingSort)->Name("Cli/ListingSort")->Unit(benchmark::kMillisecond);
