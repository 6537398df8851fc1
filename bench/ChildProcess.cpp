/*
 * Restarts this program as a child and carries its figures back through a pipe as lines of text.
 * run is the parent's half: it spawns the child, reads the pipe to its end, waits, then weighs the
 * report against the exit status. runIfRequested is the child's half: it finds the entry in the
 * child's own map, so registerEntry must have run there before it, and writes to descriptor 3.
 * Both halves depend on the same flag, descriptor and line format.
 */
#include "bench/ChildProcess.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace {

constexpr std::string_view childFlag = "--vorrel-child=";
// The child reports on this descriptor: "figure NAME VALUE" lines, or one "error MESSAGE" line.
constexpr int reportDescriptor = 3;

// Built on first use, so a static initialiser in another file can register before this file's own
// statics exist.
std::map<std::string, ChildProcess::Entry>& entries() {
    static std::map<std::string, ChildProcess::Entry> registered;
    return registered;
}

// write may take only part of the text; what it took is cut off and the loop sends the rest.
bool writeAll(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string systemError(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

// Reads "figure peak 12.5" as figures["peak"] = 12.5. Fields split at white space, so a figure's
// name must not contain any. The first error line ends the reading and discards the figures before
// it.
std::expected<ChildProcess::Figures, std::string> parseReport(const std::string& report) {
    ChildProcess::Figures figures;
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.starts_with("error ")) {
            return std::unexpected(line.substr(6));
        }
        std::istringstream fields(line);
        std::string kind;
        std::string name;
        std::string value;
        fields >> kind >> name >> value;
        double number = 0;
        const auto [end, status] =
            std::from_chars(value.data(), value.data() + value.size(), number);
        // from_chars stops at the first character it cannot use, so "12x" is refused by the check
        // on `end`.
        if (kind != "figure" || name.empty() || status != std::errc{} ||
            end != value.data() + value.size()) {
            return std::unexpected("unreadable report line \"" + line + "\"");
        }
        figures[name] = number;
    }
    if (figures.empty()) {
        return std::unexpected("the child reported nothing");
    }
    return figures;
}

} // namespace

void ChildProcess::registerEntry(std::string name, Entry entry) {
    entries()[std::move(name)] = std::move(entry);
}

std::optional<int> ChildProcess::runIfRequested(int argc, char** argv) {
    if (argc < 2 || !std::string_view(argv[1]).starts_with(childFlag)) {
        return std::nullopt;
    }
    const std::string name(std::string_view(argv[1]).substr(childFlag.size()));
    std::vector<std::string> arguments(argv + 2, argv + argc);

    std::string report;
    const auto entry = entries().find(name);
    if (entry == entries().end()) {
        report = "error no child entry named " + name + "\n";
    } else {
        const auto figures = entry->second(std::move(arguments));
        if (!figures) {
            report = "error " + figures.error() + "\n";
        } else {
            for (const auto& [figure, value] : *figures) {
                // Without a precision, to_chars writes the shortest text that from_chars turns
                // back into the same double.
                char number[64];
                const auto end = std::to_chars(number, number + sizeof number, value).ptr;
                report += "figure " + figure + " " + std::string(number, end) + "\n";
            }
        }
    }
    const bool reported = writeAll(reportDescriptor, report);
    ::close(reportDescriptor);
    return reported && !report.starts_with("error") ? 0 : 1;
}

std::expected<ChildProcess::Figures, std::string>
ChildProcess::run(const std::string& name, const std::vector<std::string>& arguments) {
    std::vector<std::string> words{"vorrel_bench", std::string(childFlag) + name};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers go into the strings of `words`, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        return std::unexpected(systemError("pipe2", errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the copy: the child keeps only the write end, as descriptor 3.
    posix_spawn_file_actions_adddup2(&actions, pipe[1], reportDescriptor);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (spawned != 0) {
        ::close(pipe[0]);
        return std::unexpected(systemError("posix_spawn", spawned));
    }

    // The pipe is drained before waitpid: a child with more to write than the pipe holds would
    // otherwise block while the parent waits for its exit. The reading can end because the parent
    // closed its own write end above.
    std::string report;
    char buffer[4096];
    while (true) {
        const ssize_t got = ::read(pipe[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        report.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe[0]);

    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return std::unexpected(systemError("waitpid", errno));
        }
    }
    auto figures = parseReport(report);
    const bool exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // A child's own error message is kept, as it says more than the status. Figures from a child
    // that then failed are dropped: one that wrote them and was killed by signal 9 yields the
    // signal message.
    if (!exitedCleanly && (figures || report.empty())) {
        return std::unexpected(
            WIFSIGNALED(status)
                ? "the child was killed by signal " + std::to_string(WTERMSIG(status))
                : "the child exited with status " + std::to_string(WEXITSTATUS(status)));
    }
    return figures;
}
