/*
 * Collects one row per benchmark name while the library reports, then turns the rows into up to
 * three Markdown tables. Ratios and figures are registered separately, in lists shared by the
 * whole program, and refer to benchmarks by name only. The two meet in print, which looks each
 * name up among the rows and leaves out entries it can't resolve. It therefore has to run after
 * the last report, while registration has to come before it.
 */
#include "bench/MarkdownSummary.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string_view>
#include <utility>

namespace {

// Both names must match what nameOf builds, or print drops the ratio without a message.
struct Ratio {
    std::string label;
    std::string numerator;
    std::string denominator;
    std::string target;
    MarkdownSummary::Clock clock;
};

struct Figure {
    std::string label;
    std::string benchmark;
    std::string counter;
    std::string unit;
    std::string target;
};

// Whether the run ended in an error or was skipped. Google Benchmark 1.8 replaced the flag
// error_occurred (all that 1.7 has, removed in 1.9) with the field `skipped`.
template <typename AnyRun> bool failed(const AnyRun& run) {
    // The test is made at compile time. It works only because this is a template: the branch not
    // taken is never instantiated, so naming a field the installed library lacks does not break
    // the build.
    if constexpr (requires { run.skipped; }) {
        return run.skipped != decltype(run.skipped){}; // NotSkipped is the zero value
    } else {
        return run.error_occurred;
    }
}

// Function-local statics, so that benchmark files may register from their static initialisers.
std::vector<Ratio>& ratios() {
    static std::vector<Ratio> registered;
    return registered;
}

std::vector<Figure>& figures() {
    static std::vector<Figure> registered;
    return registered;
}

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Six significant digits suit counters of very different size: 200000 prints as "200000", 0.25 as
// "0.25" and 1234567 as "1.23457e+06".
std::string general(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// The multiplier is units per second, so dividing gives seconds: 250 in microseconds is 250 / 1e6
// * 1e3 = 0.25 ms.
double milliseconds(double value, benchmark::TimeUnit unit) {
    return value / benchmark::GetTimeUnitMultiplier(unit) * 1e3;
}

// The benchmark's own name and arguments, without what repetitions or aggregates append.
std::string nameOf(const benchmark::BenchmarkReporter::Run& run) {
    // "Unlock/authenticate" with the argument "10000" gives "Unlock/authenticate/10000". Thread
    // count and time type are left out as well, so runs differing only in those share one row.
    std::string name = run.run_name.function_name;
    if (!run.run_name.args.empty()) {
        name += '/' + run.run_name.args;
    }
    return name;
}

// "Index/JsonParse/1000" before "Index/JsonParse/10000" before "Index/loadContents/1000":
// part by part, parts of digits alone by their value.
bool byName(const std::string& a, const std::string& b) {
    std::string_view left = a;
    std::string_view right = b;
    while (!left.empty() && !right.empty()) {
        const std::string_view leftPart = left.substr(0, left.find('/'));
        const std::string_view rightPart = right.substr(0, right.find('/'));
        const auto numeric = [](std::string_view part) {
            return !part.empty() &&
                   std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; });
        };
        if (leftPart != rightPart) {
            // Without leading zeros the longer number is the larger, so "1000" precedes "10000" by
            // length alone. Numbers of equal length compare correctly as text.
            if (numeric(leftPart) && numeric(rightPart) && leftPart.size() != rightPart.size()) {
                return leftPart.size() < rightPart.size();
            }
            return leftPart < rightPart;
        }
        // The extra 1 skips the slash. The last part has none, and min keeps remove_prefix from
        // running past the end, which would be undefined.
        left.remove_prefix(std::min(left.size(), leftPart.size() + 1));
        right.remove_prefix(std::min(right.size(), rightPart.size() + 1));
    }
    // One name is a prefix of the other, and the shorter goes first. Equal names yield false, as a
    // sort's ordering requires.
    return left.size() < right.size();
}

} // namespace

// The table keeps registration order, which is unspecified between source files because it follows
// static initialisation.
void MarkdownSummary::addRatio(std::string label, std::string numerator, std::string denominator,
                               std::string target, Clock clock) {
    ratios().push_back(
        {std::move(label), std::move(numerator), std::move(denominator), std::move(target), clock});
}

void MarkdownSummary::addFigure(std::string label, std::string benchmark, std::string counter,
                                std::string unit, std::string target) {
    figures().push_back({std::move(label), std::move(benchmark), std::move(counter),
                         std::move(unit), std::move(target)});
}

// Only a reference is kept, so the display reporter must outlive this object.
MarkdownSummary::MarkdownSummary(benchmark::BenchmarkReporter& display) : display_(display) {}

bool MarkdownSummary::ReportContext(const Context& context) {
    // The display's answer is handed back because false tells the library not to run the
    // benchmarks.
    return display_.ReportContext(context);
}

void MarkdownSummary::ReportRuns(const std::vector<Run>& runs) {
    display_.ReportRuns(runs);

    const auto median = std::ranges::find_if(runs, [](const Run& run) {
        return run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    });
    std::vector<const Run*> measured;
    for (const auto& run : runs) {
        if (run.run_type == Run::RT_Iteration && !failed(run)) {
            measured.push_back(&run);
        }
    }
    const Run* chosen = nullptr;
    if (median != runs.end()) {
        chosen = &*median;
    } else if (!measured.empty()) {
        // With an even count this is the upper of the two middle runs: of 4 repetitions, index 2,
        // the third fastest. Both times in the row then come from that one repetition, chosen by
        // CPU time.
        auto middle = measured.begin() + static_cast<std::ptrdiff_t>(measured.size() / 2);
        std::ranges::nth_element(measured, middle, {}, &Run::GetAdjustedCPUTime);
        chosen = *middle;
    }
    // Every repetition failed, so no row is made and ratios or figures naming this benchmark are
    // skipped.
    if (chosen == nullptr) {
        return;
    }

    std::vector<std::pair<std::string, double>> counters;
    for (const auto& [name, counter] : chosen->counters) {
        counters.emplace_back(name, counter.value);
    }
    Row row{nameOf(*chosen), milliseconds(chosen->GetAdjustedRealTime(), chosen->time_unit),
            milliseconds(chosen->GetAdjustedCPUTime(), chosen->time_unit), std::move(counters)};
    // Without --benchmark_report_aggregates_only the repetitions come first, then their
    // aggregates: the median replaces the middle repetition.
    const auto earlier = std::ranges::find(rows_, row.name, &Row::name);
    if (earlier != rows_.end()) {
        *earlier = std::move(row);
    } else {
        rows_.push_back(std::move(row));
    }
}

void MarkdownSummary::Finalize() {
    display_.Finalize();
}

// The pointer leads into rows_, so it is good only until the next report adds a row.
const MarkdownSummary::Row* MarkdownSummary::find(const std::string& name) const {
    const auto row = std::ranges::find(rows_, name, &Row::name);
    return row == rows_.end() ? nullptr : &*row;
}

void MarkdownSummary::print(std::ostream& out) const {
    if (rows_.empty()) {
        return;
    }
    // Reports come in the order the benchmarks finished, which random interleaving shuffles: the
    // table goes by name, with numeric arguments in numeric order.
    std::vector<const Row*> sorted;
    for (const auto& row : rows_) {
        sorted.push_back(&row);
    }
    std::ranges::stable_sort(sorted, byName, &Row::name);
    out << "| Benchmark | Real time (ms) | CPU time (ms) | Counters |\n"
        << "|---|---:|---:|---|\n";
    for (const Row* row : sorted) {
        std::string counters;
        for (const auto& [name, value] : row->counters) {
            counters += (counters.empty() ? "" : ", ") + name + " " + general(value);
        }
        out << "| " << row->name << " | " << fixed(row->realMilliseconds, 3) << " | "
            << fixed(row->cpuMilliseconds, 3) << " | " << counters << " |\n";
    }

    bool headed = false;
    for (const auto& ratio : ratios()) {
        const Row* numerator = find(ratio.numerator);
        const Row* denominator = find(ratio.denominator);
        if (numerator == nullptr || denominator == nullptr) {
            continue; // filtered out of this run
        }
        const bool real = ratio.clock == Clock::Real;
        const double above = real ? numerator->realMilliseconds : numerator->cpuMilliseconds;
        const double below = real ? denominator->realMilliseconds : denominator->cpuMilliseconds;
        // A time of zero can't be divided by.
        if (below <= 0) {
            continue;
        }
        // The heading waits for the first ratio that can be printed, so a filtered run shows no
        // empty table.
        if (!headed) {
            out << "\n| Ratio | Time | Value | Target |\n|---|---|---:|---|\n";
            headed = true;
        }
        out << "| " << ratio.label << " | " << (real ? "real" : "CPU") << " | "
            << fixed(above / below, 2) << " | " << ratio.target << " |\n";
    }

    headed = false;
    for (const auto& figure : figures()) {
        const Row* row = find(figure.benchmark);
        if (row == nullptr) {
            continue;
        }
        double value = row->realMilliseconds;
        if (!figure.counter.empty()) {
            const auto counter = std::ranges::find(row->counters, figure.counter,
                                                   &std::pair<std::string, double>::first);
            // A counter the benchmark did not report drops the figure instead of falling back to
            // its time.
            if (counter == row->counters.end()) {
                continue;
            }
            value = counter->second;
        }
        if (!headed) {
            out << "\n| Figure | Value | Target |\n|---|---:|---|\n";
            headed = true;
        }
        out << "| " << figure.label << " | " << general(value) << ' ' << figure.unit << " | "
            << figure.target << " |\n";
    }
    out.flush();
}
