#!/usr/bin/env bash
# Today's card texts: a KB approval as KB sends it now (from 1588-1688, "[Web발신]" first, the
# card number glued to the name) is left out by the 2010 rules; with the option "최신 카드문자 형식
# 인식" on it is stored. A decline from today's Samsung number stays out either way.
# Usage: scripts/formats-demo.sh [build dir]
set -euo pipefail
bin="$(cd "${1:-build}/bin" && pwd)"
demo="$(mktemp -d "${TMPDIR:-/tmp}/quillet-formats-XXXXXX")"
trap 'rm -rf "$demo"' EXIT

"$bin/quillet" db init "$demo/data.db" >/dev/null
inbox="$demo/My Storage/MMS/mms.edb"
"$bin/quillet" phone create "$inbox" >/dev/null
year="$(date +%Y)"
messages=$(cat <<JSON
{"sender":"1588-1688","body":"[Web발신]\nKB국민카드1*2*승인\n홍*동님\n12,500원 일시불\n10/01 12:31\n스타벅스\n누적1,234,560원","time":"$year/10/01 12:31:40"}
{"sender":"15888900","body":"[Web발신]\n[삼성카드]7166 10/02 09:25 네이버페이 10,900원 승인거절 이용정지카드","time":"$year/10/02 09:25:10"}
JSON
)

echo "== quillet parse: the 2010 rules (classic, the default) and today's formats (current)"
"$bin/quillet" parse <<<"$messages"
"$bin/quillet" parse --formats current <<<"$messages"

echo "== the phone receives them"
"$bin/quillet" phone deliver "$inbox" --jsonl <<<"$messages"
echo "== option off (a data.db made before the option, or turned off by its user): quillet import stores nothing"
"$bin/quillet" db formats "$demo/data.db" classic
"$bin/quillet" import --db "$demo/data.db" "$inbox"
echo "== option on, as the settings' check box stores it: the KB approval is stored"
"$bin/quillet" db formats "$demo/data.db" current
"$bin/quillet" import --db "$demo/data.db" "$inbox"
"$bin/quillet" expenses --db "$demo/data.db" --from "$year-01-01" --to "$year-12-31"
