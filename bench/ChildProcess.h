#pragma once

#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Runs a step of a benchmark in a fresh process of this same program, for figures that belong
// to a whole process: its peak memory above all, which a process cannot reset and which every
// earlier benchmark of the run would otherwise have raised.
//
// A benchmark file registers an entry under a name (from a static initialiser); the benchmark
// then calls run(name, arguments), which starts this program again with that entry, waits for it
// and returns the figures it reported. The child's standard output goes to /dev/null (the
// diagnostics the application writes), its standard error to ours.
class ChildProcess {
public:
    // Figures by name, as the entry reported them.
    using Figures = std::map<std::string, double>;
    // Does the step with the arguments run() was given, and returns its figures, or an error
    // message.
    using Entry = std::function<std::expected<Figures, std::string>(std::vector<std::string>)>;

    ChildProcess() = delete;

    static void registerEntry(std::string name, Entry entry);

    // For main(), before anything else: when this process was started by run(), does the entry's
    // step, reports to the parent and returns the exit status; otherwise returns nothing.
    static std::optional<int> runIfRequested(int argc, char** argv);

    // Starts this program as a child for the entry `name` and waits for it. An error message when
    // the child could not start, failed or exited without reporting.
    static std::expected<Figures, std::string> run(const std::string& name,
                                                   const std::vector<std::string>& arguments);
};
