#!/usr/bin/env bash
# The Debian package as `cpack -G DEB` makes it, built into a scratch folder: its contents, clean by
# lintian (no error; each warning it leaves is explained in docs/packaging.md), appstreamcli and
# desktop-file-validate; and its programs, unpacked, started as a new user starts them: the book from
# its menu entry's Exec line, then the watcher storing a delivered card text and the live link
# opening the phone store, all in that user's ~/.local/share/quillet. Exits 77 (skipped) when a checker is missing (scripts/install-deps.sh
# installs them).
# Usage: PackageTest.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
source="$2"
for tool in dpkg-deb lintian appstreamcli desktop-file-validate; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing (scripts/install-deps.sh installs it)"; exit 77; }
done
scratch="$(mktemp -d "${TMPDIR:-/tmp}/quillet-package-XXXXXX")"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1 \
  || { cat "$scratch/cpack.log" >&2; fail "cpack"; }
debs=("$scratch"/package/quillet_*_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "not one package: ${debs[*]}"
deb="${debs[0]}"
echo "package: $(basename "$deb")"

# Contents: the programs with their links and tables, the desktop's files under one id, the units.
contents="$(dpkg-deb -c "$deb" | awk '{ print $6 }')"
id="$(sed -n 's|^\./usr/share/metainfo/\(.*\)\.metainfo\.xml$|\1|p' <<<"$contents")"
[ -n "$id" ] || fail "no metainfo in the package"
for path in usr/lib/quillet/quillet usr/lib/quillet/QuilletBook usr/lib/quillet/QuilletWatch usr/lib/quillet/quillet-link \
            usr/lib/quillet/category-brands.txt usr/lib/quillet/card-periods.txt \
            usr/bin/quillet usr/bin/QuilletBook usr/bin/QuilletWatch \
            "usr/share/applications/$id.desktop" "usr/share/icons/hicolor/scalable/apps/$id.svg" \
            "usr/share/icons/hicolor/48x48/apps/$id.png" "usr/share/icons/hicolor/256x256/apps/$id.png" \
            usr/lib/systemd/user/quillet-watch.service usr/lib/systemd/user/quillet-link.service \
            usr/share/man/man1/quillet.1.gz usr/share/man/man1/QuilletBook.1.gz usr/share/man/man1/QuilletWatch.1.gz \
            usr/share/doc/quillet/copyright usr/share/doc/quillet/changelog.gz; do
  grep -qx "\./$path" <<<"$contents" || fail "the package lacks /$path"
done
! grep -E 'data\.db|mms\.edb' <<<"$contents" || fail "the package holds data"
# No maintainer script: installing, upgrading and removing touch nothing of a user's.
control="$(dpkg-deb -I "$deb")"
! grep -Eq '^ +[0-9]+ bytes, +[0-9]+ lines +\*? *(pre|post)(inst|rm)' <<<"$control" || fail "the package has maintainer scripts"
grep -Eq '^ Depends: .*libqt6widgets6' <<<"$control" || fail "the dependencies were not computed from the programs"
grep -qx ' Suggests: kdeconnect' <<<"$control" || fail "kdeconnect is not suggested"

# lintian: no error; each warning's tag is one docs/packaging.md explains.
lintian --fail-on error --display-level ">=warning" "$deb" >"$scratch/lintian.txt" 2>&1 \
  || { cat "$scratch/lintian.txt" >&2; fail "lintian reports errors"; }
cat "$scratch/lintian.txt"
for tag in $(sed -n 's/^W: [^ ]* \([^ ]*\).*/\1/p' "$scratch/lintian.txt" | sort -u); do
  grep -q "\`$tag\`" "$source/docs/packaging.md" || fail "lintian's warning $tag is not explained in docs/packaging.md"
done

x="$scratch/root"
dpkg-deb -x "$deb" "$x"
appstreamcli validate --no-net "$x/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
desktop-file-validate "$x/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
grep -q "<id>$id</id>" "$x/usr/share/metainfo/$id.metainfo.xml" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$x/usr/share/metainfo/$id.metainfo.xml" \
  || fail "the metainfo does not launch $id.desktop"
grep -qx "Icon=$id" "$x/usr/share/applications/$id.desktop" || fail "the menu entry's icon is not $id"

# A new user starts the book from the menu: the Exec line's program, inside the unpacked tree.
export HOME="$scratch/home"
unset XDG_DATA_HOME QUILLET_DEVICE_ROOT
mkdir -p "$HOME"
data="$HOME/.local/share/quillet"
book="$x$(sed -n 's/^Exec="\([^"]*\)".*/\1/p' "$x/usr/share/applications/$id.desktop")"
[ -x "$book" ] || fail "the menu entry starts $book, which the package does not hold"
QT_QPA_PLATFORM=offscreen QUILLET_TRACE=1 QUILLET_SCREENSHOT="$scratch/book.png" "$book" >"$scratch/book.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do [ -f "$scratch/book.png" ] && break; sleep 0.1; done
[ -f "$scratch/book.png" ] || { cat "$scratch/book.log" >&2; fail "the book did not paint its window"; }
grep -qF "$data/data.db" "$scratch/book.log" || { cat "$scratch/book.log" >&2; fail "the book did not open $data/data.db"; }
! grep -q ERROR "$scratch/book.log" || { cat "$scratch/book.log" >&2; fail "the book traced an error"; }
[ "$(stat -c %a "$data")" = 700 ] && [ "$(stat -c %a "$data/data.db")" = 600 ] \
  && [ "$(stat -c %a "$data/My Storage/MMS/mms.edb")" = 600 ] || fail "the data folder is not private"

# The watcher (as its login unit starts it) stores a card text delivered to that phone store, and
# the command line reads it from the same data.db.
quillet="$x/usr/bin/quillet"
watcher="$x$(sed -n 's/^ExecStart="\([^"]*\)".*/\1/p' "$x/usr/lib/systemd/user/quillet-watch.service")"
QT_QPA_PLATFORM=offscreen QUILLET_TRACE=1 "$watcher" >"$scratch/watcher.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do grep -q "StartDB End" "$scratch/watcher.log" && break; sleep 0.05; done
"$quillet" phone deliver "$data/My Storage/MMS/mms.edb" --sender 15881788 \
  --body "[KB카드]홍*동님 03/02 13:05 스타벅스 5,000원 사용" --time "2024/03/02 13:05:00" || fail "deliver"
for _ in $(seq 200); do
  [ "$("$quillet" expenses --from 2024-01-01 --to 2024-12-31 --csv | tail -n +2 | wc -l)" = 1 ] && break
  sleep 0.05
done
"$quillet" expenses --from 2024-01-01 --to 2024-12-31 --csv | grep -q 스타벅스 \
  || { cat "$scratch/watcher.log" >&2; fail "the watcher's expense is not in $data/data.db"; }
# The live link as its login unit starts it, without arguments: into the same phone store.
link="$x$(sed -n 's/^ExecStart="\([^"]*\)".*/\1/p' "$x/usr/lib/systemd/user/quillet-link.service")"
env -u DBUS_SESSION_BUS_ADDRESS "$link" >"$scratch/link.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do grep -q "^linking" "$scratch/link.log" && break; sleep 0.05; done
grep -qxF "linking KDE Connect's phones to $data/My Storage/MMS/mms.edb (SIGINT or SIGTERM ends)" "$scratch/link.log" \
  || { cat "$scratch/link.log" >&2; fail "the link does not write into $data/My Storage/MMS/mms.edb"; }
echo "package ok"
