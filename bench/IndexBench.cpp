// Loading the item index: Vault::loadContents (read contents.js, parse it, make an item per row)
// against the bare parses of the same bytes: simdjson's on-demand walk over the rows, the least
// any reader of the index must do, and nlohmann::json::parse, the parser the index was read with
// before. Beside them that earlier reader itself, nlohmann's events made into items row by row.
// The outline's share (grouping, sorting, showing) is in gui/OutlineIndexBench.cpp.
#include "agilekeychain/Vault.h"
#include "agilekeychain/VaultItem.h"
#include "bench/BenchVault.h"
#include "bench/FreedMemory.h"
#include "bench/IndexRowCounts.h"
#include "bench/MarkdownSummary.h"
#include "vault/FileReader.h"
#include "vault/JsonParser.h"
#include "vault/ListedItem.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <simdjson.h>
#include <string>
#include <string_view>
#include <vector>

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

// simdjson's on-demand walk over the rows of `padded`: each row's first four strings read, the
// rest of the row skipped unchecked, nothing kept. The bytes of the strings read, or nothing when
// simdjson refuses the text.
std::optional<std::size_t> walkRows(simdjson::ondemand::parser& parser,
                                    const simdjson::padded_string& padded) {
    std::size_t bytes = 0;
    simdjson::ondemand::document document;
    simdjson::ondemand::array array;
    if (parser.iterate(padded).get(document) != simdjson::SUCCESS ||
        document.get_array().get(array) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    for (auto row : array) {
        simdjson::ondemand::array fields;
        if (row.get_array().get(fields) != simdjson::SUCCESS) {
            return std::nullopt;
        }
        std::size_t index = 0;
        for (auto field : fields) {
            std::string_view string;
            if (index++ < 4 && field.get_string().get(string) == simdjson::SUCCESS) {
                bytes += string.size();
            }
        }
    }
    return bytes;
}

// The walk over contents.js, already in memory and padded. Either one parser for all iterations,
// its buffers already made, as a reader of many files would keep it; or, with `freshParser`, a
// parser made in each iteration on memory handed back to the system before it, as loadContents
// has it: the parser's buffers (4 bytes per structural character) are then fresh pages.
void simdjsonWalk(benchmark::State& state, bool freshParser) {
    const auto text = FileReader::readAll(BenchVault::withIndexRows(rows(state)).contentsPath());
    if (!text) {
        state.SkipWithError("contents.js cannot be read");
        return;
    }
    const simdjson::padded_string padded(*text);
    std::optional<simdjson::ondemand::parser> parser(std::in_place);
    for (auto _ : state) {
        if (freshParser) {
            state.PauseTiming();
            parser.reset();
            releaseFreedMemory();
            state.ResumeTiming();
            parser.emplace();
        }
        auto bytes = walkRows(*parser, padded); // not const: DoNotOptimize takes it by reference
        if (!bytes) {
            state.SkipWithError("simdjson refuses contents.js");
            break;
        }
        benchmark::DoNotOptimize(*bytes);
    }
    setRowCounters(state, text->size());
}

// The reader of the index before simdjson, as loadContents was: the file read, nlohmann's SAX
// events made into a JSON value per row, an item made of each value.
void nlohmannRowReader(benchmark::State& state) {
    const BenchVault& folder = BenchVault::withIndexRows(rows(state));
    std::shared_ptr<Vault> vault;
    std::vector<std::shared_ptr<ListedItem>> items;
    for (auto _ : state) {
        state.PauseTiming();
        items = {};
        vault.reset();
        releaseFreedMemory();
        vault = Vault::initWithPath(folder.path(), Vault::Host::Dropbox);
        state.ResumeTiming();
        const auto text = FileReader::readAll(vault->contentHubPath());
        const std::weak_ptr<Vault> self = vault;
        if (!text || !JsonParser::parseArrayElements(*text, [&](nlohmann::json&& row) {
                auto item = VaultItem::initWithVault(self, std::move(row));
                if (item) {
                    items.push_back(std::move(*item));
                }
            })) {
            state.SkipWithError("the nlohmann reader refuses contents.js");
            break;
        }
        benchmark::DoNotOptimize(items.data());
    }
    if (items.size() != rows(state)) {
        state.SkipWithError("the nlohmann reader made the wrong number of items");
    }
    setRowCounters(state, FileReader::readAll(folder.contentsPath()).value_or("").size());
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
        benchmark::DoNotOptimize(vault->listedItems().data());
    }
    if (vault && vault->listedItems().size() != rows(state)) {
        state.SkipWithError("loadContents made the wrong number of items");
    }
    setRowCounters(state, FileReader::readAll(folder.contentsPath()).value_or("").size());
}

BENCHMARK(jsonParse)->Name("Index/JsonParse")->Apply(IndexRowCounts::apply);
BENCHMARK_CAPTURE(simdjsonWalk, kept, false)
    ->Name("Index/SimdjsonWalk")
    ->Apply(IndexRowCounts::apply);
BENCHMARK_CAPTURE(simdjsonWalk, fresh, true)
    ->Name("Index/SimdjsonWalkFreshParser")
    ->Apply(IndexRowCounts::apply);
BENCHMARK(nlohmannRowReader)->Name("Index/NlohmannRowReader")->Apply(IndexRowCounts::apply);
BENCHMARK(loadContents)->Name("Index/loadContents")->Apply(IndexRowCounts::apply);

[[maybe_unused]] const bool ratiosRegistered = [] {
    using Clock = MarkdownSummary::Clock;
    const std::string n = std::to_string(IndexRowCounts::largest);
    const std::string small = std::to_string(IndexRowCounts::all.front());
    MarkdownSummary::addRatio("loadContents / nlohmann JSON parse, " + n + " rows",
                              "Index/loadContents/" + n, "Index/JsonParse/" + n, "<= 0.2",
                              Clock::Real);
    MarkdownSummary::addRatio("loadContents / simdjson walk, " + n + " rows",
                              "Index/loadContents/" + n, "Index/SimdjsonWalk/" + n, "<= 2",
                              Clock::Real);
    MarkdownSummary::addRatio("loadContents / simdjson walk with a fresh parser, " + n + " rows",
                              "Index/loadContents/" + n, "Index/SimdjsonWalkFreshParser/" + n, {},
                              Clock::Real);
    MarkdownSummary::addRatio("loadContents / nlohmann JSON parse, " + small + " rows",
                              "Index/loadContents/" + small, "Index/JsonParse/" + small, "<= 0.2",
                              Clock::Real);
    MarkdownSummary::addRatio("loadContents / simdjson walk, " + small + " rows",
                              "Index/loadContents/" + small, "Index/SimdjsonWalk/" + small,
                              "<= 2.5", Clock::Real);
    MarkdownSummary::addRatio("loadContents / nlohmann row reader, " + small + " rows",
                              "Index/loadContents/" + small, "Index/NlohmannRowReader/" + small,
                              "<= 1", Clock::Real);
    MarkdownSummary::addRatio("loadContents / nlohmann row reader, " + n + " rows",
                              "Index/loadContents/" + n, "Index/NlohmannRowReader/" + n, {},
                              Clock::Real);
    return true;
}();

} // namespace
