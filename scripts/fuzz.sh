#!/usr/bin/env bash
# Builds the fuzz targets with clang 19 and libFuzzer (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every target at once for SECONDS (default 60), starting from
# its committed corpus in fuzz/corpus/<target>/. Prints the executions run and the crashes found
# per target as a Markdown table. Exits with 1 when a target crashed, leaked, hung (10 s per input)
# or ran out of memory; the input that did it is kept in the build folder's findings/<target>/.
#
# With --executions N, each target runs until it has run N inputs instead (a deep run: the slowest
# target takes longest).
#
#   scripts/fuzz.sh [SECONDS]          (the build folder is build/fuzz, or $VORREL_FUZZ_BUILD)
#   scripts/fuzz.sh --executions N
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: scripts/fuzz.sh [SECONDS] | --executions N" >&2
    exit 2
}
if [[ ${1:-} == --executions ]]; then
    count=${2:-}
    [[ "$count" =~ ^[1-9][0-9]*$ ]] || usage
    limit=(-runs="$count")
    extent="until $count executions per target"
else
    seconds=${1:-60}
    if ! [[ "$seconds" =~ ^[0-9]+$ ]] || ((seconds == 0)); then
        usage
    fi
    limit=(-max_total_time="$seconds")
    extent="for ${seconds} s per target"
fi
build=${VORREL_FUZZ_BUILD:-build/fuzz}

scripts/install-deps.sh

# The whole vault library and make-vault are instrumented; only the fuzz targets link libFuzzer.
# Warnings are not errors here: this compiler is not the one the project's warnings are kept
# clean for.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-19 -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
    -DVORREL_FUZZ=ON -DVORREL_SANITIZE=ON -DVORREL_WERROR=OFF \
    -DVORREL_BUILD_GUI=OFF -DVORREL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "${VORREL_JOBS:-$(nproc)}" >/dev/null

targets=()
for corpus in fuzz/corpus/*/; do
    targets+=("$(basename "$corpus")")
done

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

pids=()
for target in "${targets[@]}"; do
    findings="$build/findings/$target"
    rm -rf "$findings"
    mkdir -p "$findings/corpus"
    dictionary=()
    if [[ "$target" != base64 ]]; then
        dictionary=(-dict=fuzz/json.dict)
    fi
    # New inputs go to the scratch corpus (first folder); the committed one is only read.
    "$build/fuzz/fuzz_$target" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/" "${dictionary[@]}" \
        "$findings/corpus" "fuzz/corpus/$target" >"$findings/log" 2>&1 &
    pids+=($!)
done
for pid in "${pids[@]}"; do
    wait "$pid" || true
done

failed=0
echo
echo "Fuzzing ${extent}, $(date -u +%Y-%m-%d), clang $(clang++-19 -dumpversion):"
echo
echo "| Target | Executions | Executions/s | Crashes | Result |"
echo "|---|---:|---:|---:|---|"
for target in "${targets[@]}"; do
    findings="$build/findings/$target"
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$findings/log" | tail -n 1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$findings/log" | tail -n 1)
    mapfile -t artifacts < <(find "$findings" -maxdepth 1 -type f \
        \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | sort)
    result="clean"
    if ((${#artifacts[@]} > 0)); then
        result="input kept: ${artifacts[*]}"
        failed=1
    elif [[ -z "$executions" ]]; then
        result="did not run, see $findings/log"
        failed=1
    fi
    echo "| $target | ${executions:-?} | ${rate:-?} | ${#artifacts[@]} | $result |"
done
exit "$failed"
