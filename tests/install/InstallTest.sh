#!/usr/bin/env bash
# cmake --install into a fresh prefix: the programs run from the links in bin, every program the
# menu entry and the login units name is there, and no data is installed. A new user's data goes to
# the user's data folder on first use; an install made while data lay beside the programs keeps
# using it, and the next install keeps it as it was. With DESTDIR everything lies under
# DESTDIR<prefix>, once.
# Usage: InstallTest.sh BUILD_DIR
set -euo pipefail
build="$1"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/quillet-install-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
field() { awk -F'\t' -v name="$1" '$1 == name { print $2 }'; } # a line of `quillet db where`

export HOME="$scratch/home"
unset XDG_DATA_HOME QUILLET_DEVICE_ROOT
mkdir -p "$HOME"
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
programs="$prefix/lib/quillet"
[ ! -e "$programs/data.db" ] || fail "the install made data.db beside the programs"
[ -f "$programs/category-brands.txt" ] || fail "no brand table beside the programs"
[ -f "$programs/card-periods.txt" ] || fail "no table of the issuers' periods beside the programs"

# One id names the menu entry, the metainfo and the icon.
metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
[ ${#metainfo[@]} = 1 ] && [ -f "${metainfo[0]}" ] || fail "not one metainfo file: ${metainfo[*]}"
id="$(basename "${metainfo[0]}" .metainfo.xml)"
entry="$prefix/share/applications/$id.desktop"
[ -f "$entry" ] || fail "no menu entry named $id.desktop"
grep -qx "Icon=$id" "$entry" || fail "the menu entry's icon is not $id"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
for size in 48 64 128 256; do
  picture="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  # A PNG's width and height are the two big-endian numbers at bytes 16 to 23.
  [ "$(python3 -c 'import struct,sys; print("%dx%d" % struct.unpack(">II", open(sys.argv[1],"rb").read()[16:24]))' \
        "$picture" 2>/dev/null)" = "${size}x${size}" ] || fail "no ${size}x${size} icon"
done
# The desktop groups the running book with its menu entry by the window's class.
grep -qx 'StartupWMClass=QuilletBook' "$entry" || fail "the menu entry does not name the book's window class"

# A user's prefix: the units where systemd reads a user's own. Every program they and the menu
# entry start is installed; the units give no paths, so the programs find the data as always.
units="$prefix/share/systemd/user"
for file in "$entry" "$units/quillet-watch.service" "$units/quillet-link.service"; do
  line="$(grep -E '^Exec(Start)?=' "$file")" || fail "$file has no Exec line"
  first="$(sed -E 's/^[^"]*"([^"]*)".*/\1/' <<<"$line")"
  [ -x "$first" ] || fail "$file starts $first, which is not an installed program"
  [ "$(sed -E 's/^[^"]*"[^"]*"//' <<<"$line")" = "" ] || fail "$file gives the program arguments: $line"
done

# A new user: the first command makes the data folder, as the book's first start does.
where="$("$prefix/bin/quillet" db where)"
folder="$(field folder <<<"$where")"
[ "$folder" = "$HOME/.local/share/quillet" ] || fail "a new user's data is in $folder"
[ "$(stat -c %a "$folder")" = 700 ] && [ "$(stat -c %a "$folder/data.db")" = 600 ] || fail "the data folder is not private"
[ "$("$prefix/bin/quillet" db formats "$folder/data.db")" = current ] || fail "a new data.db starts without today's texts"
store="$(field 'phone store' <<<"$where")"
"$prefix/bin/quillet" phone deliver "$store" --sender 15881788 --body "[KB카드]홍*동님 03/02 13:05 스타벅스 5,000원 사용" \
  --time "2024/03/02 13:05:00" || fail "deliver"
sqlite3 "$folder/data.db" "INSERT INTO expense (expenseTime, amount) VALUES ('2024-03-02 13:05:00', 5000)" \
  || fail "an expense could not be added"
"$prefix/bin/quillet" db formats "$folder/data.db" classic >/dev/null || fail "the option could not be set"
cmake --install "$build" --prefix "$prefix" >/dev/null
[ "$(sqlite3 "$folder/data.db" 'SELECT count(*) FROM expense')" = 1 ] || fail "the next install lost an expense"
[ "$("$prefix/bin/quillet" db formats "$folder/data.db")" = classic ] || fail "the install changed the user's option"
[ "$("$prefix/bin/quillet" phone list "$store" | wc -l)" = 1 ] || fail "the phone store was replaced"

# An install from before, with data.db beside the programs and the menu entry under its former
# name: the programs keep that data.db, the next install keeps it and drops the former entry.
"$prefix/bin/quillet" db init "$programs/data.db" >/dev/null
sqlite3 "$programs/data.db" "INSERT INTO expense (expenseTime, amount) VALUES ('2010-03-02 13:05:00', 1000)"
touch "$prefix/share/applications/quillet-book.desktop" "$prefix/share/icons/hicolor/scalable/apps/quillet.svg"
cmake --install "$build" --prefix "$prefix" >/dev/null
[ "$("$prefix/bin/quillet" db where | field folder)" = "$programs" ] || fail "data beside the programs is no longer used"
[ "$(sqlite3 "$programs/data.db" 'SELECT count(*) FROM expense')" = 1 ] || fail "data.db beside the programs was replaced"
[ ! -e "$prefix/share/applications/quillet-book.desktop" ] || fail "the former menu entry stays: the book is in the menu twice"
[ ! -e "$prefix/share/icons/hicolor/scalable/apps/quillet.svg" ] || fail "the former icon stays"

# A package's install: everything under DESTDIR/usr, the entries naming /usr.
stage="$scratch/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
[ "$(find "$stage" -mindepth 1 -maxdepth 1)" = "$stage/usr" ] \
  || fail "DESTDIR holds more than usr: $(find "$stage" -mindepth 1 -maxdepth 1 | tr '\n' ' ')"
[ -f "$stage/usr/lib/systemd/user/quillet-watch.service" ] || fail "no system unit under $stage/usr/lib/systemd/user"
grep -q '^Exec="/usr/lib/quillet/QuilletBook"$' "$stage/usr/share/applications/$id.desktop" \
  || fail "the staged menu entry does not start /usr/lib/quillet/QuilletBook"
[ -z "$(find "$stage" -name data.db -o -name mms.edb)" ] || fail "a package install holds data"
echo "install ok"
