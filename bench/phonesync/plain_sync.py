#!/usr/bin/env python3
"""The plain script that `quillet phone sync` is measured against: it streams an Android
"SMS Backup & Restore" file with xml.etree.iterparse and inserts each received message (an inbox
SMS, or an inbox MMS's text parts) into a SQLite table, all in one transaction.

The app writes a character beyond the Basic Multilingual Plane as two references to its UTF-16
halves ("&#55357;&#56832;"), which expat refuses, so the bytes pass through the smallest fix first.

    python3 plain_sync.py BACKUP.xml OUT.db
"""
import re
import sqlite3
import sys
import xml.etree.ElementTree as ET

PAIR = re.compile(rb"&#(5[5-6][0-9]{3});&#(5[6-7][0-9]{3});")
# The end of a piece that may be the first part of a pair: held back for the next piece.
OPEN_END = re.compile(rb"&(#[0-9]{0,5}(;(&(#[0-9]{0,5};?)?)?)?)?$")


def joined(match):
    high, low = int(match.group(1)), int(match.group(2))
    return chr(0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00)).encode("utf-8", "replace")


class PairsJoined:
    """A file whose surrogate-pair references are joined into the one character, read in pieces."""

    def __init__(self, path):
        self.file = open(path, "rb")
        self.rest = b""

    def read(self, size=65536):
        piece = self.file.read(size)
        if not piece:
            out, self.rest = self.rest, b""
            return PAIR.sub(joined, out)
        data = self.rest + piece
        held = OPEN_END.search(data, max(0, len(data) - 32))
        cut = held.start() if held else len(data)
        out, self.rest = data[:cut], data[cut:]
        return PAIR.sub(joined, out)


def main(backup, database):
    db = sqlite3.connect(database)
    db.execute("CREATE TABLE IF NOT EXISTS message (sender TEXT, date INTEGER, body TEXT)")
    received = 0
    with db:
        for _, element in ET.iterparse(PairsJoined(backup), events=("end",)):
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
