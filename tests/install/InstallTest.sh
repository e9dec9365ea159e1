#!/usr/bin/env bash
# cmake --install into a fresh prefix, twice: the programs run from the links in bin, every program
# the menu entry and the login units name is there, and the second install keeps the user's data.db
# and phone store as they were.
# Usage: InstallTest.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix="$(mktemp -d "${TMPDIR:-/tmp}/quillet-install-XXXXXX")"
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
programs="$prefix/lib/quillet"
store="$programs/My Storage/MMS/mms.edb"
[ -f "$programs/data.db" ] || fail "no data.db beside the programs"
[ -f "$programs/category-brands.txt" ] || fail "no brand table beside the programs"
[ -f "$programs/card-periods.txt" ] || fail "no table of the issuers' periods beside the programs"
"$prefix/bin/quillet" phone list "$store" >/dev/null || fail "the installed phone store cannot be read"

# Every quoted program path of an Exec/ExecStart line, and the volume and data.db the link is given.
for entry in "$prefix/share/applications/quillet-book.desktop" "$prefix"/share/systemd/user/quillet-*.service; do
  line="$(grep -E '^Exec(Start)?=' "$entry")" || fail "$entry has no Exec line"
  first="$(sed -E 's/^[^"]*"([^"]*)".*/\1/' <<<"$line")"
  [ -x "$first" ] || fail "$entry starts $first, which is not an installed program"
done
link_line="$(grep '^ExecStart=' "$prefix/share/systemd/user/quillet-link.service")"
link_volume="$(sed -E 's/^[^"]*"[^"]*" "([^"]*)".*/\1/' <<<"$link_line")"
[ "$link_volume" = "$store" ] || fail "the link unit names $link_volume instead of $store"
link_db="$(sed -E 's/.* --db "([^"]*)"$/\1/' <<<"$link_line")"
[ "$link_db" = "$programs/data.db" ] || fail "the link unit names $link_db instead of $programs/data.db"
[ -f "$prefix/share/icons/hicolor/scalable/apps/quillet.svg" ] || fail "no icon"
# The desktop groups the running book with its menu entry by the window's class.
grep -qx 'StartupWMClass=QuilletBook' "$prefix/share/applications/quillet-book.desktop" \
  || fail "the menu entry does not name the book's window class"
# A new data.db takes today's card texts; the user's choice survives the next install.
[ "$("$prefix/bin/quillet" db formats "$programs/data.db")" = current ] || fail "a new data.db starts without today's texts"
"$prefix/bin/quillet" db formats "$programs/data.db" classic >/dev/null || fail "the option could not be set"

# The user's data survives the next install.
"$prefix/bin/quillet" phone deliver "$store" --sender 15881788 --body "[KB카드]홍*동님 03/02 13:05 스타벅스 5,000원 사용" \
  --time "2024/03/02 13:05:00" || fail "deliver"
sqlite3 "$programs/data.db" "INSERT INTO expense (expenseTime, amount) VALUES ('2024-03-02 13:05:00', 5000)" \
  || fail "an expense could not be added"
cmake --install "$build" --prefix "$prefix" >/dev/null
[ "$(sqlite3 "$programs/data.db" 'SELECT count(*) FROM expense')" = 1 ] || fail "data.db was replaced"
[ "$("$prefix/bin/quillet" db formats "$programs/data.db")" = classic ] || fail "the install changed the user's option"
[ "$("$prefix/bin/quillet" phone list "$store" | wc -l)" = 1 ] || fail "the phone store was replaced"
echo "install ok"
