#!/usr/bin/env bash
# The watcher at work: QuilletWatch runs in a demo folder with its own data.db and phone store;
# `quillet phone deliver` plays the phone receiving a card message, and the expense shows up in
# data.db without anyone touching the watcher. Usage: scripts/watcher-demo.sh [build dir]
set -euo pipefail
bin="$(cd "${1:-build}/bin" && pwd)"
demo="$(mktemp -d "${TMPDIR:-/tmp}/quillet-demo-XXXXXX")"
watcher_pid=""
cleanup() {
  if [ -n "$watcher_pid" ]; then kill "$watcher_pid" 2>/dev/null || true; wait "$watcher_pid" 2>/dev/null || true; fi
  rm -rf "$demo"
}
trap cleanup EXIT

cp "$bin/QuilletWatch" "$bin/quillet" "$bin/category-brands.txt" "$demo/"
"$demo/quillet" db init "$demo/data.db" >/dev/null
"$demo/quillet" phone create "$demo/My Storage/MMS/mms.edb" >/dev/null

echo "== QuilletWatch starts in $demo (its traces: $demo/watcher.log)"
QUILLET_TRACE=1 "$demo/QuilletWatch" >"$demo/watcher.log" 2>&1 &
watcher_pid=$!
for _ in $(seq 100); do grep -q "StartDB End" "$demo/watcher.log" && break; sleep 0.05; done
grep -q "StartDB End" "$demo/watcher.log" || { cat "$demo/watcher.log" >&2; exit 1; }

echo "== the phone receives a KB card message"
"$demo/quillet" phone deliver "$demo/My Storage/MMS/mms.edb" --sender 15881788 \
  --body "[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용" --time "2010/03/02 13:05:24"

echo "== data.db, moments later"
for _ in $(seq 100); do
  rows="$("$demo/quillet" expenses --db "$demo/data.db" --from 2010-03-02 --to 2010-03-02 --csv | tail -n +2)"
  [ -n "$rows" ] && break
  sleep 0.05
done
"$demo/quillet" expenses --db "$demo/data.db" --from 2010-03-02 --to 2010-03-02
