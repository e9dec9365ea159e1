#!/usr/bin/env bash
# Past messages: card messages that reached the phone while no watcher ran are brought into
# data.db afterwards, as QuilletBook's 지난내용반영 does, by `quillet import`; a payment typed in by
# hand is recognised and not stored twice, and a second import finds nothing left.
# Usage: scripts/import-demo.sh [build dir]
set -euo pipefail
bin="$(cd "${1:-build}/bin" && pwd)"
demo="$(mktemp -d "${TMPDIR:-/tmp}/quillet-import-XXXXXX")"
trap 'rm -rf "$demo"' EXIT

"$bin/quillet" db init "$demo/data.db" >/dev/null
inbox="$demo/My Storage/MMS/mms.edb"
"$bin/quillet" phone create "$inbox" >/dev/null
year="$(date +%Y)"

echo "== the phone receives card messages while no watcher runs"
"$bin/quillet" phone deliver "$inbox" --jsonl <<JSON
{"sender":"15881788","body":"[KB카드]홍길동님 01/15 12:10 김밥천국 8,500원 사용","time":"$year/01/15 12:10:00"}
{"sender":"15888700","body":"삼성카드 02/14 19:30 이마트 56,000원 일시불","time":"$year/02/14 19:30:00"}
{"sender":"15884000","body":"[승인취소]4,100원 하나BC(1*2*)홍길동님 02/03 08:09 스타벅스","time":"$year/02/03 08:09:00"}
{"sender":"01012345678","body":"저녁 먹자","time":"$year/02/03 18:00:00"}
JSON
"$bin/quillet" phone list "$inbox"

echo "== one of them was typed in by hand (another time of the same day)"
sqlite3 "$demo/data.db" "INSERT INTO expense (expenseTime, cardType, expenseType, amount, message, storeName)
  VALUES ('$year-01-15 13:00:00', 4, 0, 8500, '', '김밥천국');"

echo "== quillet import --dry-run: what is not stored yet"
"$bin/quillet" import --db "$demo/data.db" "$inbox" --dry-run
echo "== quillet import"
"$bin/quillet" import --db "$demo/data.db" "$inbox"
echo "== quillet import again: nothing left"
"$bin/quillet" import --db "$demo/data.db" "$inbox"
"$bin/quillet" expenses --db "$demo/data.db" --from "$year-01-01" --to "$year-12-31"
