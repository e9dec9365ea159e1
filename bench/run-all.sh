#!/usr/bin/env bash
# Runs every benchmark of a build and prints its figures. Usage: bench/run-all.sh [build dir]
set -euo pipefail
bin="${1:-build}/bin"
status=0
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
for bench in "$bin"/*_bench; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" || { echo "failed: $bench" >&2; status=1; }
done
exit $status
