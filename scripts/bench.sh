#!/usr/bin/env bash
# Builds the optimised (release) preset, runs the benchmarks and prints a Markdown report on
# standard output: the machine, a row per benchmark and the ratios the benchmarks define. The build
# and the benchmarks' progress go to standard error, so `scripts/bench.sh > report.md` works.
#
# Arguments go to vorrel_bench (Google Benchmark flags, e.g. --benchmark_filter=Unlock); they come
# after the defaults below, so they override them. Environment: VORREL_BENCH_BUILD_DIR (default
# build/release), VORREL_BENCH_CMAKE_ARGS (extra configure options, e.g. -DVORREL_BUILD_GUI=OFF).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh >&2

build_dir=${VORREL_BENCH_BUILD_DIR:-build/release}
read -ra cmake_args <<<"${VORREL_BENCH_CMAKE_ARGS:-}"
cmake --preset release -B "$build_dir" "${cmake_args[@]}" >&2
cmake --build "$build_dir" --target vorrel_bench -j "$(nproc)" >&2

cpu_model=$(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^[[:space:]]*//')
logical=$(grep -c '^processor' /proc/cpuinfo)
# Distinct (package, core) pairs; virtual machines may not report them.
physical=$(awk -F: '/^physical id/ {p = $2} /^core id/ {cores[p ":" $2] = 1}
                    END {n = 0; for (c in cores) n++; print n}' /proc/cpuinfo)
if [[ $physical == 0 ]]; then
    physical=
fi
available=$(nproc)

# Median of five repetitions: other work on the machine then moves the figures less. The
# repetitions of all benchmarks run in one shuffled order, so that a busy spell of the machine
# falls on the two sides of a ratio alike instead of on whichever benchmark ran during it.
report=$("$build_dir/bench/vorrel_bench" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_enable_random_interleaving=true "$@")

echo "# Vorrel benchmarks"
echo
echo "- CPU: ${cpu_model:-unknown}, ${logical} logical processors${physical:+ (${physical} cores)}," \
    "${available} available to this process"
echo "- Kernel: $(uname -sr); compiler: $(c++ --version | head -n1); OpenSSL:" \
    "$(openssl version 2>/dev/null || echo unknown)"
echo "- Commit: $(git rev-parse --short HEAD 2>/dev/null || echo unknown)$(git diff --quiet HEAD 2>/dev/null || echo ' (with local changes)'); $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "- Times are medians of 5 repetitions run in shuffled order, in milliseconds per benchmark" \
    "iteration (one unlock for Unlock/*). UserPath/* runs in a fresh process each time: its real" \
    "time is the child's own measurement, its CPU time the parent's waiting (the child's is cpu_ms)."
echo
echo "$report"
