#!/usr/bin/env bash
# The live link: on a private session bus, a stand-in of KDE Connect's daemon plays a paired phone
# (the tests' own, from build/test-programs). QuilletWatch and `quillet phone link` run in a demo
# folder; the phone connects, the link asks it for its conversations, a card text arrives on the
# phone, and its payment is in the book's data.db a moment later, with no backup and no typing.
# Usage: scripts/link-demo.sh [build dir]
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
bin="$build/bin"
standin="$build/test-programs/quillet_kdeconnect_stand_in"
demo="$(mktemp -d "${TMPDIR:-/tmp}/quillet-link-XXXXXX")"
pids=()
cleanup() {
  exec 3>&- 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$demo"
}
trap cleanup EXIT
export TZ=Asia/Seoul # the phone's clock
wait_for() { # FILE TEXT
  for _ in $(seq 200); do grep -q "$2" "$1" && return 0; sleep 0.05; done
  echo "timed out waiting for \"$2\" in $1:" >&2; cat "$1" >&2; return 1
}

cp "$bin/QuilletWatch" "$bin/quillet" "$bin/quillet-link" "$bin/category-brands.txt" "$demo/"
"$demo/quillet" db init "$demo/data.db" >/dev/null
volume="$demo/My Storage/MMS/mms.edb"
"$demo/quillet" phone create "$volume" >/dev/null

echo "== a session bus of the demo's own, with the stand-in of KDE Connect's daemon on it"
dbus-daemon --session --nofork --nopidfile --address="unix:path=$demo/bus" >"$demo/bus.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$demo/bus" ] && break; sleep 0.05; done
export DBUS_SESSION_BUS_ADDRESS="unix:path=$demo/bus"
mkfifo "$demo/phone"
"$standin" <"$demo/phone" >"$demo/daemon.log" 2>&1 &
pids+=($!)
exec 3>"$demo/phone"
wait_for "$demo/daemon.log" ready

QUILLET_TRACE=1 "$demo/QuilletWatch" >"$demo/watcher.log" 2>&1 &
pids+=($!)
wait_for "$demo/watcher.log" "StartDB End"
"$demo/quillet" phone link "$volume" >"$demo/link.log" 2>&1 &
pids+=($!)
wait_for "$demo/link.log" "no paired phone is reachable"

echo "== the phone connects; the link asks it for its conversations"
echo reachable >&3
wait_for "$demo/link.log" "asked for its conversations"

echo "== the phone receives a KB card text"
now_ms="$(date +%s%3N)"
body="[KB카드]홍길동님 $(date +%m/%d) $(date +%H:%M) 스타벅스 5,000원 사용"
echo "receive {\"id\":1,\"thread\":1,\"date\":$now_ms,\"type\":1,\"address\":\"+8215881788\",\"body\":\"$body\"}" >&3
wait_for "$demo/link.log" "message 1 "
cat "$demo/link.log"

echo "== the book's data.db, a moment later"
today="$(date +%F)"
for _ in $(seq 100); do
  [ -n "$("$demo/quillet" expenses --db "$demo/data.db" --from "$today" --to "$today" --csv | tail -n +2)" ] && break
  sleep 0.05
done
"$demo/quillet" expenses --db "$demo/data.db" --from "$today" --to "$today"
