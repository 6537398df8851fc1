#pragma once

#include <benchmark/benchmark.h>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

// Passes every report on to the display reporter and keeps one time per benchmark (the median
// when the runs were repeated), to print a Markdown table of all benchmarks, followed by the
// ratios that benchmark files registered, once the run is over.
class MarkdownSummary : public benchmark::BenchmarkReporter {
public:
    // Which time a ratio divides. CPU time leaves out the moments the machine gave to others;
    // work done in parts at once must be judged by the real time it takes.
    enum class Clock { Cpu, Real };

    // Registers a ratio of times: `numerator` and `denominator` are benchmark names with their
    // arguments ("Unlock/pbkdf2HmacSha1/100000"). `target` is printed beside it ("<= 1.2").
    // Call it during static initialisation, next to the benchmarks it relates.
    static void addRatio(std::string label, std::string numerator, std::string denominator,
                         std::string target = {}, Clock clock = Clock::Cpu);
    // Registers a figure to print in a table of its own, beside its target: the counter named
    // `counter` of the benchmark `benchmark`, or its real time in milliseconds when `counter` is
    // empty, followed by `unit` ("ms", "MB").
    static void addFigure(std::string label, std::string benchmark, std::string counter,
                          std::string unit, std::string target);

    explicit MarkdownSummary(benchmark::BenchmarkReporter& display);

    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    void print(std::ostream& out) const;

private:
    struct Row {
        std::string name;
        double realMilliseconds;
        double cpuMilliseconds;
        std::vector<std::pair<std::string, double>> counters;
    };

    const Row* find(const std::string& name) const;

    benchmark::BenchmarkReporter& display_;
    std::vector<Row> rows_;
};
