#!/usr/bin/env bash
# The reliability figures at full size: fuzzing, the watcher killed mid-burst, and the load of the
# watcher storing delivered messages while the book's calls refresh and import.
#   bench/reliability/run-reliability.sh [build dir, default build] [fuzz seconds per target, default 300]
# The build must have the GUI programs (QuilletWatch); the fuzzers build in build-fuzz.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
fuzzSeconds=${2:-300}
export QT_QPA_PLATFORM=offscreen

cmake --build "$build" -j2 --target reliability_load_tests reliability_watcherkill_tests >/dev/null

echo "== fuzzing, ${fuzzSeconds} s per target"
tests/fuzz/run-fuzzers.sh "$fuzzSeconds"

echo "== the watcher killed with SIGKILL mid-burst: 10 rounds of 200 messages"
QUILLET_KILL_ROUNDS=10 QUILLET_KILL_BURST=200 "$build/bin/reliability_watcherkill_tests" | grep -E '^kill:|FAILED|Failure' || true

echo "== load: 2,000 messages stored by the watcher while the book's calls refresh and import"
QUILLET_LOAD_MESSAGES=2000 "$build/bin/reliability_load_tests" | grep -E '^load:|FAILED|Failure' || true
