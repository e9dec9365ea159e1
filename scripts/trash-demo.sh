#!/usr/bin/env bash
# Nothing twice, nothing lost: every expense stored from a message remembers that message, so a
# corrected expense is not offered again by the import, and a deleted one waits in the trash
# (휴지통) instead of coming back with the next import.
# Usage: scripts/trash-demo.sh [build dir]
set -euo pipefail
bin="$(cd "${1:-build}/bin" && pwd)"
demo="$(mktemp -d "${TMPDIR:-/tmp}/quillet-trash-XXXXXX")"
trap 'rm -rf "$demo"' EXIT

"$bin/quillet" db init "$demo/data.db" >/dev/null
inbox="$demo/My Storage/MMS/mms.edb"
"$bin/quillet" phone create "$inbox" >/dev/null
year="$(date +%Y)"
range=(--from "$year-01-01" --to "$year-12-31")

echo "== two card messages reach the phone; quillet import stores them with their origin"
"$bin/quillet" phone deliver "$inbox" --jsonl <<JSON
{"sender":"15881788","body":"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용","time":"$year/03/02 13:05:24"}
{"sender":"15881788","body":"[KB카드]홍길동님 03/04 12:10 김밥천국 8,500원 사용","time":"$year/03/04 12:10:00"}
JSON
"$bin/quillet" import --db "$demo/data.db" "$inbox"

echo "== the user corrects the coffee (amount and shop), as the book's 내용수정 does"
sqlite3 "$demo/data.db" "UPDATE expense SET amount = 6400, storeName = '스타벅스 강남역점'
  WHERE storeName = '스타벅스';"
"$bin/quillet" expenses --db "$demo/data.db" "${range[@]}"

echo "== quillet import --dry-run: the corrected expense is not offered again (no output)"
"$bin/quillet" import --db "$demo/data.db" "$inbox" --dry-run

echo "== quillet expenses delete: the lunch goes to the trash"
lunch="$("$bin/quillet" expenses --db "$demo/data.db" "${range[@]}" --csv | awk -F, '/김밥천국/ {print $1}')"
"$bin/quillet" expenses delete --db "$demo/data.db" "$lunch"
"$bin/quillet" trash list --db "$demo/data.db"

echo "== quillet import --dry-run: the deleted expense does not come back (no output)"
"$bin/quillet" import --db "$demo/data.db" "$inbox" --dry-run

echo "== quillet trash restore: back under its own id"
"$bin/quillet" trash restore --db "$demo/data.db" "$lunch"
"$bin/quillet" expenses --db "$demo/data.db" "${range[@]}"

echo "== deleted again and the trash emptied: now nothing remembers it, so the import offers it"
"$bin/quillet" expenses delete --db "$demo/data.db" "$lunch"
"$bin/quillet" trash empty --db "$demo/data.db"
"$bin/quillet" import --db "$demo/data.db" "$inbox" --dry-run
