// Loading the item index: Vault::loadContents (read contents.js, parse it, make an item per row)
// against the bare JSON parse of the same bytes, the least any reader of the index must do. The
// outline's share (grouping, sorting, showing) is in gui/OutlineIndexBench.cpp.
#include "bench/BenchVault.h"
#include "bench/FreedMemory.h"
#include "bench/IndexRowCounts.h"
#include "bench/MarkdownSummary.h"
#include "vault/FileReader.h"
#include "vault/Vault.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace {

std::size_t rows(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
}

void setRowCounters(benchmark::State& state, std::size_t bytes) {
    state.counters["rows"] = static_cast<double>(rows(state));
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

// nlohmann::json::parse of contents.js, already in memory.
void jsonParse(benchmark::State& state) {
    const auto text = FileReader::readAll(BenchVault::withIndexRows(rows(state)).contentsPath());
    if (!text) {
        state.SkipWithError("contents.js cannot be read");
        return;
    }
    std::optional<nlohmann::json> parsed;
    for (auto _ : state) {
        // The previous value goes outside the measured time, as the vault's items do below.
        state.PauseTiming();
        parsed.reset();
        releaseFreedMemory();
        state.ResumeTiming();
        parsed = nlohmann::json::parse(*text);
        benchmark::DoNotOptimize(*parsed);
    }
    setRowCounters(state, text->size());
}

// A fresh vault's loadContents: the file read, checked, parsed and turned into items.
void loadContents(benchmark::State& state) {
    const BenchVault& folder = BenchVault::withIndexRows(rows(state));
    std::shared_ptr<Vault> vault;
    for (auto _ : state) {
        state.PauseTiming();
        vault.reset();
        releaseFreedMemory();
        vault = Vault::initWithPath(folder.path(), Vault::Host::Dropbox);
        state.ResumeTiming();
        if (!vault->loadContents()) {
            state.SkipWithError("loadContents failed");
            break;
        }
        benchmark::DoNotOptimize(vault->items().data());
    }
    if (vault && vault->items().size() != rows(state)) {
        state.SkipWithError("loadContents made the wrong number of items");
    }
    setRowCounters(state, FileReader::readAll(folder.contentsPath()).value_or("").size());
}

BENCHMARK(jsonParse)->Name("Index/JsonParse")->Apply(IndexRowCounts::apply);
BENCHMARK(loadContents)->Name("Index/loadContents")->Apply(IndexRowCounts::apply);

[[maybe_unused]] const bool ratiosRegistered = [] {
    const std::string n = std::to_string(IndexRowCounts::largest);
    MarkdownSummary::addRatio("loadContents / JSON parse, " + n + " rows",
                              "Index/loadContents/" + n, "Index/JsonParse/" + n);
    return true;
}();

} // namespace
