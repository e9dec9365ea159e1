#!/usr/bin/env bash
# Runs each libFuzzer target for a bounded time and prints its executions and the crashes found.
#   tests/fuzz/run-fuzzers.sh [SECONDS per target, default 60]
# Builds the targets with clang in build-fuzz first. The corpus grows in build-fuzz/corpus/<target>
# from one run to the next; a crash leaves its input in build-fuzz/crashes/. Exits 1 on any crash.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${1:-60}
build=build-fuzz
targets=(parser_fuzzer volume_fuzzer backup_xml_fuzzer)

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DQUILLET_FUZZ=ON -DQUILLET_BUILD_GUI=OFF -DQUILLET_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j2 --target "${targets[@]}" >/dev/null

mkdir -p "$build/crashes"
failed=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  seeds=()
  [ -d "tests/fuzz/seeds/${target%_fuzzer}" ] && seeds=("tests/fuzz/seeds/${target%_fuzzer}")
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$build/crashes/$target-")
  [ -f "tests/fuzz/${target%_fuzzer}.dict" ] && options+=(-dict="tests/fuzz/${target%_fuzzer}.dict")
  log="$build/$target.log"
  before=$(find "$build/crashes" -name "$target-*" | wc -l)
  status=0
  "$build/bin/$target" "${options[@]}" "$corpus" "${seeds[@]}" >"$log" 2>&1 || status=$?
  after=$(find "$build/crashes" -name "$target-*" | wc -l)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  crashes=$((after - before))
  if [ "$status" -ne 0 ] && [ "$crashes" -eq 0 ]; then crashes=1; fi
  printf '%s: %s s, %s executions, %s in corpus, %s crashes\n' "$target" "$seconds" "${runs:-?}" \
    "$(find "$corpus" -type f | wc -l)" "$crashes"
  if [ "$crashes" -ne 0 ]; then
    failed=1
    grep -E 'ERROR|fuzz check failed|SUMMARY|^ *#[0-9]+ ' "$log" | head -30 >&2 || true
    echo "full log: $log" >&2
  fi
done
exit "$failed"
