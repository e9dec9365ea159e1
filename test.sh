#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Every build here treats a
# compiler warning as an error, so a new warning fails the run.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DQUILLET_WERROR=ON
cmake --build build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --timeout 300 -j2

# The core and its tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
cmake -S . -B build-asan -G Ninja -DQUILLET_SANITIZE=ON -DQUILLET_BUILD_GUI=OFF -DQUILLET_BUILD_BENCH=OFF \
  -DQUILLET_WERROR=ON
cmake --build build-asan
ctest --test-dir build-asan --output-on-failure --timeout 300 -j2

# Each fuzzer (clang, libFuzzer) over the same inputs every time: a pinned seed and run count, about
# ten seconds each on a quiet machine. The long timed searches are bench/reliability/run-reliability.sh.
tests/fuzz/run-fuzzers.sh --runs 200000 --seed 1 parser_fuzzer
tests/fuzz/run-fuzzers.sh --runs 5000 --seed 1 volume_fuzzer
tests/fuzz/run-fuzzers.sh --runs 50000 --seed 1 backup_xml_fuzzer
