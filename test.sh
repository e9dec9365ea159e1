#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --timeout 300 -j2

# The core and its tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
cmake -S . -B build-asan -G Ninja -DQUILLET_SANITIZE=ON -DQUILLET_BUILD_GUI=OFF -DQUILLET_BUILD_BENCH=OFF
cmake --build build-asan
ctest --test-dir build-asan --output-on-failure --timeout 300 -j2

# A short bounded run of each fuzzer (clang, libFuzzer); a crash fails the run.
tests/fuzz/run-fuzzers.sh 20
