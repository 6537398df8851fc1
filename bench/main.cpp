#include "bench/ChildProcess.h"
#include "bench/MarkdownSummary.h"
#include "process/FreedMemoryWipe.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <optional>
#include <string_view>
#include <unistd.h>

namespace {

// The code under test writes its diagnostic lines on standard output (a line per decryption, per
// segue); while the benchmarks run they go to /dev/null, so that standard output holds the
// summary alone. Restored when the object goes.
class SilencedStandardOutput {
public:
    SilencedStandardOutput() {
        std::cout.flush();
        std::fflush(stdout);
        m_saved = ::dup(STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_saved >= 0 && null >= 0) {
            ::dup2(null, STDOUT_FILENO);
        }
        if (null >= 0) {
            ::close(null);
        }
    }
    ~SilencedStandardOutput() {
        std::cout.flush();
        std::fflush(stdout);
        if (m_saved >= 0) {
            ::dup2(m_saved, STDOUT_FILENO);
            ::close(m_saved);
        }
    }
    SilencedStandardOutput(const SilencedStandardOutput&) = delete;
    SilencedStandardOutput& operator=(const SilencedStandardOutput&) = delete;

private:
    int m_saved = -1;
};

} // namespace

// The usual Google Benchmark flags apply. The console report goes to standard error while the
// benchmarks run; standard output gets only the Markdown summary at the end. A benchmark that
// needs a fresh process runs this program again (see ChildProcess).
int main(int argc, char** argv) {
    if (const auto status = ChildProcess::runIfRequested(argc, argv)) {
        return *status;
    }
    // --benchmark_list_tests prints the names on standard output, which must then stay open.
    const bool listing = std::any_of(argv + 1, argv + argc, [](const char* argument) {
        const std::string_view flag = argument;
        return flag.starts_with("--benchmark_list_tests") && !flag.ends_with("=false") &&
               !flag.ends_with("=0");
    });
    // The wiping of freed blocks (process/FreedMemoryWipe) is linked in as in the programs;
    // a build with -DVORREL_WIPE_FREED_MEMORY=OFF measures without it.
    benchmark::AddCustomContext("freed_memory_wiped", FreedMemoryWipe::isActive() ? "yes" : "no");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::BenchmarkReporter* display = benchmark::CreateDefaultDisplayReporter();
    display->SetOutputStream(&std::cerr);
    display->SetErrorStream(&std::cerr);
    MarkdownSummary summary(*display);
    {
        std::optional<SilencedStandardOutput> silenced;
        if (!listing) {
            silenced.emplace();
        }
        benchmark::RunSpecifiedBenchmarks(&summary);
    }
    summary.print(std::cout);
    benchmark::Shutdown();
    return 0;
}
