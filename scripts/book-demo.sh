#!/usr/bin/env bash
# The expense book on demo data: a demo folder gets the programs, its own data.db and phone store;
# the watcher stores a few card messages of this year as the phone receives them, then QuilletBook
# opens on them. On a display the book's window opens (close it to end the demo); without one it
# runs on Qt's offscreen platform and leaves a picture of its first screen and one of its spending
# chart ("지출그래프", beside the first with -chart added to its name).
# Usage: scripts/book-demo.sh [build dir] [picture path]
set -euo pipefail
bin="$(cd "${1:-build}/bin" && pwd)"
picture="${2:-$(cd "${1:-build}" && pwd)/screenshots/demo-book.png}"
chart_picture="${picture%.png}-chart.png"
demo="$(mktemp -d "${TMPDIR:-/tmp}/quillet-book-XXXXXX")"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$demo"
}
trap cleanup EXIT

cp "$bin/QuilletWatch" "$bin/QuilletBook" "$bin/quillet" "$bin/category-brands.txt" "$demo/"
"$demo/quillet" db init "$demo/data.db" >/dev/null
inbox="$demo/My Storage/MMS/mms.edb"
"$demo/quillet" phone create "$inbox" >/dev/null

: >"$demo/watcher.log"
QUILLET_TRACE=1 "$demo/QuilletWatch" >>"$demo/watcher.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -q "StartDB End" "$demo/watcher.log" && break; sleep 0.05; done

year="$(date +%Y)"
echo "== the phone receives card messages of $year; the watcher stores them"
"$demo/quillet" phone deliver "$inbox" --jsonl <<JSON
{"sender":"15881788","body":"[KB카드]홍길동님 01/15 12:10 김밥천국 8,500원 사용","time":"$year/01/15 12:10:00"}
{"sender":"15884000","body":"[체크]4,100원 하나BC(1*2*)홍길동님 02/03 08:05 스타벅스","time":"$year/02/03 08:05:00"}
{"sender":"15888700","body":"삼성카드 02/14 19:30 이마트 56,000원 일시불","time":"$year/02/14 19:30:00"}
{"sender":"15884000","body":"[승인취소]4,100원 하나BC(1*2*)홍길동님 02/03 08:09 스타벅스","time":"$year/02/03 08:09:00"}
{"sender":"15447200","body":"신한카드정상승인 홍*동 03/01 120,000원 일시불 롯데백화점","time":"$year/03/01 15:00:00"}
JSON
for _ in $(seq 200); do
  [ "$("$demo/quillet" expenses --db "$demo/data.db" --from "$year-01-01" --to "$year-12-31" --csv | tail -n +2 | wc -l)" -ge 5 ] && break
  sleep 0.05
done
"$demo/quillet" expenses --db "$demo/data.db" --from "$year-01-01" --to "$year-12-31" --summary
echo "== each expense got its category when it was stored (the brand table beside the programs)"
"$demo/quillet" expenses --db "$demo/data.db" --from "$year-01-01" --to "$year-12-31"
"$demo/quillet" expenses --db "$demo/data.db" --from "$year-01-01" --to "$year-12-31" --summary --by category
echo "== a rule of the user's own, given again to the expenses set automatically"
"$demo/quillet" rules --db "$demo/data.db" add --shop-contains 백화점 --min 100000 --category 경조사·선물 >/dev/null
"$demo/quillet" rules --db "$demo/data.db" apply
echo "== search: any part of a shop's name or the message"
"$demo/quillet" expenses --db "$demo/data.db" --from "$year-01-01" --to "$year-12-31" --search 벅스

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "== QuilletBook opens on $demo/data.db; close it to end the demo"
  QUILLET_TRACE=1 "$demo/QuilletBook" 2>"$demo/book.log"
else
  echo "== no display: QuilletBook runs on Qt's offscreen platform"
  mkdir -p "$(dirname "$picture")"
  # One run of the book per picture; QUILLET_SCREENSHOT_MENU picks a menu item before the picture.
  take_picture() { # path [menu item]
    rm -f "$1"
    QT_QPA_PLATFORM=offscreen QUILLET_TRACE=1 QUILLET_SCREENSHOT="$1" QUILLET_SCREENSHOT_MENU="${2:-}" \
      "$demo/QuilletBook" >"$demo/book.log" 2>&1 &
    local pid=$!
    pids+=("$pid")
    for _ in $(seq 200); do [ -f "$1" ] && break; sleep 0.05; done
    [ -f "$1" ] || { cat "$demo/book.log" >&2; exit 1; }
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  }
  take_picture "$picture"
  echo "the book's first screen: $picture"
  take_picture "$chart_picture" 지출그래프
  echo "the book's spending chart: $chart_picture"
fi
