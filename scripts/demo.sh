#!/usr/bin/env bash
# The demo: a few card messages run through the parser.
set -euo pipefail
bin="${1:-build}/bin"

echo "== quillet parse: which messages are card approvals =="
"$bin/quillet" parse <<'JSON'
{"sender":"15881788","body":"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용"}
{"sender":"15884000","body":"[승인취소]1,000원 하나BC(1*2*)홍길동님 03/02 13:05 이마트"}
{"sender":"01012345678","body":"저녁 먹자"}
JSON

echo
"$(dirname "$0")/watcher-demo.sh" "${1:-build}"

echo
"$(dirname "$0")/import-demo.sh" "${1:-build}"

echo
"$(dirname "$0")/trash-demo.sh" "${1:-build}"

echo
"$(dirname "$0")/formats-demo.sh" "${1:-build}"

echo
"$(dirname "$0")/layouts-demo.sh" "${1:-build}"

echo
"$(dirname "$0")/sync-demo.sh" "${1:-build}"

echo
"$(dirname "$0")/link-demo.sh" "${1:-build}"

echo
"$(dirname "$0")/book-demo.sh" "${1:-build}"
