#!/usr/bin/env bash
# Messages from today's phones: an Android "SMS Backup & Restore" file and an iPhone sms.db (both
# written here, with made-up card messages) are synced into the phone store by `quillet phone sync`,
# a second sync finds everything present, and `quillet import` stores their card payments.
# Usage: scripts/sync-demo.sh [build dir]
set -euo pipefail
bin="$(cd "${1:-build}/bin" && pwd)"
demo="$(mktemp -d "${TMPDIR:-/tmp}/quillet-sync-XXXXXX")"
trap 'rm -rf "$demo"' EXIT
export TZ=Asia/Seoul # the phone's clock: the receive times below are Korean time

"$bin/quillet" db init "$demo/data.db" >/dev/null
inbox="$demo/My Storage/MMS/mms.edb"
"$bin/quillet" phone create "$inbox" >/dev/null
year="$(date +%Y)"
ms() { echo "$(date -d "$year-$1" +%s)000"; }
apple_ns() { echo "$(( $(date -d "$year-$1" +%s) - 978307200 ))000000000"; }

echo "== an Android backup: received SMS, a card approval sent as an MMS, a sent message"
cat >"$demo/sms-$year.xml" <<XML
<?xml version='1.0' encoding='UTF-8' standalone='yes' ?>
<smses count="4">
  <sms protocol="0" address="1588-1788" date="$(ms "01-15 12:10:00")" type="1" subject="null" body="[KB카드]홍길동님 01/15 12:10 김밥천국 8,500원 사용" read="1" status="-1" contact_name="(Unknown)" />
  <sms protocol="0" address="+821012345678" date="$(ms "02-03 18:00:00")" type="1" subject="null" body="저녁 먹자 &#55357;&#56832;" read="1" status="-1" contact_name="친구" />
  <sms protocol="0" address="+821012345678" date="$(ms "02-03 18:01:00")" type="2" subject="null" body="좋아" read="1" status="-1" contact_name="친구" />
  <mms date="$(ms "02-14 19:30:00")" msg_box="1" address="+8215888700" m_type="132" read="1">
    <parts>
      <part seq="0" ct="image/png" name="logo.png" data="iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==" />
      <part seq="0" ct="text/plain" chset="106" text="삼성카드 02/14 19:30 이마트 56,000원 일시불" />
    </parts>
    <addrs><addr address="+8215888700" type="137" charset="106" /></addrs>
  </mms>
</smses>
XML
"$bin/quillet" phone sync "$inbox" "$demo/sms-$year.xml"

echo "== an iPhone messages database: one received card cancellation, one sent message"
sqlite3 "$demo/sms.db" <<SQL
CREATE TABLE handle (ROWID INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE, id TEXT NOT NULL, service TEXT);
CREATE TABLE message (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, text TEXT,
  handle_id INTEGER DEFAULT 0, date INTEGER, is_from_me INTEGER DEFAULT 0, attributedBody BLOB);
INSERT INTO handle (id, service) VALUES ('+8215884000', 'SMS');
INSERT INTO message (guid, text, handle_id, date, is_from_me)
  VALUES ('demo-1', '[승인취소]4,100원 하나BC(1*2*)홍길동님 02/03 08:09 스타벅스', 1, $(apple_ns "02-03 08:09:00"), 0),
         ('demo-2', '확인했습니다', 1, $(apple_ns "02-03 08:10:00"), 1);
SQL
"$bin/quillet" phone sync "$inbox" "$demo/sms.db"

echo "== tomorrow's full backup again: everything is present already"
"$bin/quillet" phone sync "$inbox" "$demo/sms-$year.xml" "$demo/sms.db"
"$bin/quillet" phone list "$inbox"

echo "== quillet import: the card payments of the synced messages"
"$bin/quillet" import --db "$demo/data.db" "$inbox"
"$bin/quillet" expenses --db "$demo/data.db" --from "$year-01-01" --to "$year-12-31"
