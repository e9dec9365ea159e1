#!/usr/bin/env bash
# Runs each libFuzzer target and prints its executions and the crashes found. Two ways:
#   tests/fuzz/run-fuzzers.sh --runs N [--seed S] [TARGET...]   the same N inputs every time
#       (./test.sh): a fixed seed (default 1) over a fresh corpus of the checked-in seeds, so a run
#       never depends on the last one and a failure is repeated by the same command
#   tests/fuzz/run-fuzzers.sh [SECONDS per target, default 60] [TARGET...]   a timed search with a
#       random seed; the corpus grows in build-fuzz/corpus/<target> from one run to the next
#       (bench/reliability)
# TARGET is parser_fuzzer or volume_fuzzer; without one, both run.
# Builds the targets with clang in build-fuzz first. A crash leaves its input in build-fuzz/crashes/.
# Exits 1 on any crash.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=60
runs=
seed=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    *_fuzzer) targets+=("$1"); shift ;;
    *) seconds=$1; shift ;;
  esac
done
build=build-fuzz
[ ${#targets[@]} -gt 0 ] || targets=(parser_fuzzer volume_fuzzer backup_xml_fuzzer)

cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DQUILLET_FUZZ=ON -DQUILLET_BUILD_GUI=OFF -DQUILLET_BUILD_BENCH=OFF -DQUILLET_WERROR=ON >/dev/null
cmake --build "$build" -j2 --target "${targets[@]}" >/dev/null

mkdir -p "$build/crashes"
failed=0
for target in "${targets[@]}"; do
  if [ -n "$runs" ]; then
    corpus="$build/pinned-corpus/$target"
    rm -rf "$corpus"
  else
    corpus="$build/corpus/$target"
  fi
  mkdir -p "$corpus"
  seeds=()
  [ -d "tests/fuzz/seeds/${target%_fuzzer}" ] && seeds=("tests/fuzz/seeds/${target%_fuzzer}")
  options=(-timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/crashes/$target-")
  launcher=()
  if [ -n "$runs" ]; then
    options+=(-seed="$seed" -runs="$runs")
    # Without address randomisation: libFuzzer also learns from the values the target compares,
    # pointers among them, and would otherwise take another path on every run.
    launcher=(setarch "$(uname -m)" -R)
  else
    options+=(-max_total_time="$seconds")
  fi
  [ -f "tests/fuzz/${target%_fuzzer}.dict" ] && options+=(-dict="tests/fuzz/${target%_fuzzer}.dict")
  log="$build/$target.log"
  before=$(find "$build/crashes" -name "$target-*" | wc -l)
  status=0
  "${launcher[@]}" "$build/bin/$target" "${options[@]}" "$corpus" "${seeds[@]}" >"$log" 2>&1 || status=$?
  after=$(find "$build/crashes" -name "$target-*" | wc -l)
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  crashes=$((after - before))
  if [ "$status" -ne 0 ] && [ "$crashes" -eq 0 ]; then crashes=1; fi
  if [ -n "$runs" ]; then
    printf '%s: seed %s, %s executions, %s in corpus, %s crashes\n' "$target" "$seed" "${executed:-?}" \
      "$(find "$corpus" -type f | wc -l)" "$crashes"
  else
    printf '%s: %s s, %s executions, %s in corpus, %s crashes\n' "$target" "$seconds" "${executed:-?}" \
      "$(find "$corpus" -type f | wc -l)" "$crashes"
  fi
  if [ "$crashes" -ne 0 ]; then
    failed=1
    grep -E 'ERROR|fuzz check failed|SUMMARY|^ *#[0-9]+ ' "$log" | head -30 >&2 || true
    echo "full log: $log" >&2
  fi
done
exit "$failed"
