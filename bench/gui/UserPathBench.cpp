// The whole user path through the real storyboard, offscreen: the window opens on the remembered
// vault, the password is in the unlock field, and the user presses Return. Measured from the
// unlock scene's action (AuthViewController::authenticate: the key derivation, embedding the
// browser, whose viewDidLoad loads the item index and fills and expands the outline) until the
// window has handled the events that follow and painted once.
//
// Each measurement runs in a fresh process of this program (ChildProcess), so that the peak
// memory reported is that of this path alone, as a user's process would see it.
#include "app/ApplicationMain.h"
#include "app/AuthViewController.h"
#include "app/MainViewController.h"
#include "bench/BenchVault.h"
#include "bench/ChildProcess.h"
#include "bench/MarkdownSummary.h"
#include "bench/gui/OffscreenApplication.h"
#include "resources/MainStoryboard.h"
#include "toolkit/Defaults.h"
#include "toolkit/OutlineModel.h"
#include "toolkit/OutlineView.h"
#include "toolkit/ViewController.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <fstream>
#include <string>

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QString>
#include <QWidget>

namespace {

constexpr std::size_t itemCount = 100'000;
const std::string entryName = "userPath";

// The process's peak resident set ("VmHWM"). Not getrusage's ru_maxrss: a process started by
// fork or posix_spawn inherits its parent's peak into ru_maxrss across exec, and the parent here
// is a benchmark program that has held large vaults; VmHWM belongs to the memory map that exec
// made, so it counts this process alone. For a process started from a shell the two agree.
double peakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) {
            return std::stod(line.substr(6)) / 1024.0; // kibibytes
        }
    }
    return 0;
}

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

AuthViewController* authOf(MainViewController& root) {
    for (ViewController* child : root.childViewControllers()) {
        if (auto* auth = dynamic_cast<AuthViewController*>(child)) {
            return auth;
        }
    }
    return nullptr;
}

// The item rows the outline shows: every category must be expanded.
std::size_t shownItemRows(const OutlineView& view) {
    const OutlineModel& model = *view.outlineModel();
    std::size_t shown = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex category = model.index(row, 0);
        if (!view.isExpanded(category)) {
            return 0;
        }
        shown += static_cast<std::size_t>(model.rowCount(category));
    }
    return shown;
}

// The child's side: arguments are the vault folder and the number of items it lists.
std::expected<ChildProcess::Figures, std::string> userPath(std::vector<std::string> arguments) {
    if (arguments.size() != 2) {
        return std::unexpected(std::string("expected the vault folder and its item count"));
    }
    const std::string& vaultPath = arguments[0];
    const std::size_t expectedItems = std::stoul(arguments[1]);

    OffscreenApplication::ensure();
    {
        // What a previous session left: the root scene restores this vault when it appears.
        Defaults defaults;
        defaults.setString(MainViewController::vaultPathKey, vaultPath);
        defaults.setInteger(MainViewController::vaultHostKey, 2);
        defaults.synchronize();
    }
    const auto window = ApplicationMain::makeMainWindow(mainStoryboard());
    auto* root = dynamic_cast<MainViewController*>(window.get());
    QApplication::processEvents(); // viewDidAppear: the remembered vault
    AuthViewController* auth = root != nullptr ? authOf(*root) : nullptr;
    if (auth == nullptr || auth->passwordField() == nullptr || !root->vault()) {
        return std::unexpected(std::string("the window did not open on the unlock scene"));
    }
    auth->passwordField()->setText(QString::fromUtf8(
        BenchVault::password.data(), static_cast<qsizetype>(BenchVault::password.size())));
    const double startupMegabytes = peakMegabytes();

    const double cpuStart = processCpuSeconds();
    const auto start = Clock::now();
    auth->authenticate(auth->passwordField());
    // The key is derived on a worker thread; its result comes back through the event loop, and
    // the browser is embedded from there.
    while (auth->isUnlocking()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const auto unlocked = Clock::now();
    QApplication::processEvents(); // layout requests, the tree's delayed layout, update requests
    const auto settled = Clock::now();
    window->view()->repaint();
    const auto painted = Clock::now();
    const double cpuSeconds = processCpuSeconds() - cpuStart;

    const auto* outline = window->view()->findChild<OutlineView*>();
    const std::size_t shown = outline != nullptr ? shownItemRows(*outline) : 0;
    if (shown != expectedItems) {
        return std::unexpected("the outline shows " + std::to_string(shown) + " item rows, not " +
                               std::to_string(expectedItems));
    }
    const double pathMegabytes = peakMegabytes();
    // Outside the path: the search folds its texts 0.2 s after the outline is shown, and the
    // process's peak then is the one a user's window reaches next.
    const auto settledAt = Clock::now();
    while (Clock::now() - settledAt < std::chrono::milliseconds(400)) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return ChildProcess::Figures{
        {"total_ms", millisecondsBetween(start, painted)},
        {"action_ms", millisecondsBetween(start, unlocked)},
        {"events_ms", millisecondsBetween(unlocked, settled)},
        {"paint_ms", millisecondsBetween(settled, painted)},
        {"cpu_ms", cpuSeconds * 1e3},
        {"startup_MB", startupMegabytes},
        {"peak_MB", pathMegabytes},
        {"peak_after_fold_MB", peakMegabytes()},
    };
}

[[maybe_unused]] const bool entryRegistered = [] {
    ChildProcess::registerEntry(entryName, userPath);
    return true;
}();

void unlockToExpandedOutline(benchmark::State& state) {
    const BenchVault& folder = BenchVault::withIndexRows(itemCount);
    for (auto _ : state) {
        const auto figures =
            ChildProcess::run(entryName, {folder.path(), std::to_string(itemCount)});
        if (!figures) {
            state.SkipWithError(("user path: " + figures.error()).c_str());
            break;
        }
        state.SetIterationTime(figures->at("total_ms") * 1e-3);
        for (const auto& [name, value] : *figures) {
            if (name != "total_ms") {
                state.counters[name] = value;
            }
        }
    }
    state.counters["pbkdf2_iterations"] = BenchVault::indexVaultIterations;
}

BENCHMARK(unlockToExpandedOutline)
    ->Name("UserPath/unlockToExpandedOutline/100000")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool figuresRegistered = [] {
    const std::string name = "UserPath/unlockToExpandedOutline/100000";
    MarkdownSummary::addFigure("Unlock to expanded, painted outline, 100,000 items (10,000 "
                               "PBKDF2 iterations)",
                               name, "", "ms", "median < 70 ms, every run < 100 ms");
    MarkdownSummary::addFigure("Peak memory of that process", name, "peak_MB", "MiB", "< 75 MiB");
    MarkdownSummary::addFigure("The same, once the search has folded its texts", name,
                               "peak_after_fold_MB", "MiB", "");
    return true;
}();

} // namespace
