#!/usr/bin/env python3
"""The plain script that `quillet phone sync` is measured against: it streams an Android
"SMS Backup & Restore" file with xml.etree.iterparse and inserts each received message (an inbox
SMS, or an inbox MMS's text parts) into a SQLite table, all in one transaction.

    python3 plain_sync.py BACKUP.xml OUT.db
"""
import sqlite3
import sys
import xml.etree.ElementTree as ET


def main(backup, database):
    db = sqlite3.connect(database)
    db.execute("CREATE TABLE IF NOT EXISTS message (sender TEXT, date INTEGER, body TEXT)")
    received = 0
    with db:
        for _, element in ET.iterparse(backup, events=("end",)):
            if element.tag == "sms":
                if element.get("type") == "1" and element.get("body"):
                    db.execute("INSERT INTO message VALUES (?, ?, ?)",
                               (element.get("address"), int(element.get("date")), element.get("body")))
                    received += 1
                element.clear()
            elif element.tag == "mms":
                texts = [part.get("text") for part in element.iter("part")
                         if part.get("ct") == "text/plain" and part.get("text")]
                if element.get("msg_box") == "1" and texts:
                    db.execute("INSERT INTO message VALUES (?, ?, ?)",
                               (element.get("address"), int(element.get("date")), "\n".join(texts)))
                    received += 1
                element.clear()
    db.close()
    print(f"{received} received messages stored")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
