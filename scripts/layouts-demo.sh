#!/usr/bin/env bash
# A layout taught from one example: QuilletWatch runs in a demo folder with its own data.db and
# phone store. A bank nobody collected sends a card text: it is not stored, but kept as
# unrecognised (`quillet unrecognised`). Its layout is taught from it with `quillet layouts teach`,
# and the bank's next text is stored at once. Usage: scripts/layouts-demo.sh [build dir]
set -euo pipefail
bin="$(cd "${1:-build}/bin" && pwd)"
demo="$(mktemp -d "${TMPDIR:-/tmp}/quillet-layouts-XXXXXX")"
watcher_pid=""
cleanup() {
  if [ -n "$watcher_pid" ]; then kill "$watcher_pid" 2>/dev/null || true; wait "$watcher_pid" 2>/dev/null || true; fi
  rm -rf "$demo"
}
trap cleanup EXIT

cp "$bin/QuilletWatch" "$bin/quillet" "$demo/"
"$demo/quillet" db init "$demo/data.db" >/dev/null
volume="$demo/My Storage/MMS/mms.edb"
"$demo/quillet" phone create "$volume" >/dev/null

QUILLET_TRACE=1 "$demo/QuilletWatch" >"$demo/watcher.log" 2>&1 &
watcher_pid=$!
for _ in $(seq 100); do grep -q "StartDB End" "$demo/watcher.log" && break; sleep 0.05; done
grep -q "StartDB End" "$demo/watcher.log" || { cat "$demo/watcher.log" >&2; exit 1; }

first=$'[Web발신]\nMG카드(4775)체크승인\n김*겸님\n2,500원\n08/03 18:00\n씨유(CU)삼성백암점\n통장잔액426,905원'
next=$'[Web발신]\nMG카드(4775)체크승인\n김*겸님\n7,700원\n08/04 16:40\n네이버페이\n통장잔액418,905원'

echo "== a check-card text of 새마을금고 (1599-9000) arrives: no rule knows its layout"
"$demo/quillet" phone deliver "$volume" --sender 1599-9000 --body "$first" --time "2010/08/03 18:00:12"
for _ in $(seq 100); do
  [ -n "$("$demo/quillet" unrecognised --db "$demo/data.db")" ] && break
  sleep 0.05
done
echo "== quillet unrecognised"
"$demo/quillet" unrecognised --db "$demo/data.db"

echo "== quillet layouts teach: the amount is 2,500원, the shop 씨유(CU)삼성백암점, the card a new one"
printf '%s\n' "$first" >"$demo/example.txt"
"$demo/quillet" layouts --db "$demo/data.db" teach --sender 1599-9000 --text-file "$demo/example.txt" \
  --amount "2,500원" --shop "씨유(CU)삼성백암점" --card "MG체크"

echo "== the bank's next text arrives"
"$demo/quillet" phone deliver "$volume" --sender 1599-9000 --body "$next" --time "2010/08/04 16:40:30"
for _ in $(seq 100); do
  rows="$("$demo/quillet" expenses --db "$demo/data.db" --from 2010-08-04 --to 2010-08-04 --csv | tail -n +2)"
  [ -n "$rows" ] && break
  sleep 0.05
done
[ -n "$rows" ] || { echo "the next text was not stored" >&2; cat "$demo/watcher.log" >&2; exit 1; }
echo "== stored at once through the taught layout"
"$demo/quillet" expenses --db "$demo/data.db" --from 2010-08-04 --to 2010-08-04 --csv
