#include "bench/MarkdownSummary.h"

#include <benchmark/benchmark.h>
#include <iostream>

// The usual Google Benchmark flags apply. The console report goes to standard error while the
// benchmarks run; standard output gets only the Markdown summary at the end.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::BenchmarkReporter* display = benchmark::CreateDefaultDisplayReporter();
    display->SetOutputStream(&std::cerr);
    display->SetErrorStream(&std::cerr);
    MarkdownSummary summary(*display);
    benchmark::RunSpecifiedBenchmarks(&summary);
    summary.print(std::cout);
    benchmark::Shutdown();
    return 0;
}
