"""Reads every table of a program folder with dbfread and compares it with its
CSV source: the field list with the one that data/derive/check_tables.py checks
the sources against, the record count and every value (texts without trailing
blanks, numbers, logicals, memos with CR LF line breaks).

Usage: check_program_folder.py PROGRAMDIR DATADIR   (prints OK, or the differences)
"""
import csv
import importlib.util
import os
import sys

from dbfread import DBF, FieldParser


class MemoBytes(FieldParser):
    def parseM(self, field, data):
        return self.get_memo(self._parse_memo_index(data))


def load_schemas(datadir):
    found = importlib.util.spec_from_file_location("check_tables", os.path.join(datadir, "derive", "check_tables.py"))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module.SCHEMAS


def same(kind, got, want):
    if kind == "C":
        return (got or "").rstrip(" ") == want.rstrip(" ")
    if kind in "NF":
        if want == "":
            return got is None
        return got is not None and abs(float(got) - float(want)) <= 1e-9 * max(1.0, abs(float(want)))
    if kind == "L":
        return got == {"T": True, "F": False, "": None}[want]
    if kind == "M":
        raw = want.replace("\n", "\r\n").encode("cp1252")
        if not raw:
            return got in (None, b"")
        # dbfread takes the stored length of a dBase IV memo, which counts the
        # memo's 8-byte head, as the text's: up to 8 bytes more come back.
        return got is not None and got[:len(raw)] == raw and len(got) - len(raw) <= 8
    return False


def main():
    programdir, datadir = sys.argv[1], sys.argv[2]
    schemas = load_schemas(datadir)
    problems = []
    for name, fields in sorted(schemas.items()):
        with open(os.path.join(datadir, "tables", name + ".csv"), encoding="utf-8", newline="") as fh:
            rows = list(csv.reader(fh))
        header, records = rows[0], rows[1:]
        path = os.path.join(programdir, name + ".DBF")
        if not os.path.exists(path):
            problems.append("%s: missing" % path)
            continue
        table = DBF(path, encoding="cp1252", parserclass=MemoBytes, char_decode_errors="strict")
        got_fields = [(f.name, f.type, f.length, f.decimal_count) for f in table.fields]
        if got_fields != [tuple(f) for f in fields]:
            problems.append("%s: fields %r, expected %r" % (name, got_fields, fields))
            continue
        got = list(table.records)
        if len(got) != len(records) or list(table.deleted):
            problems.append("%s: %d records (%d deleted), the source has %d"
                            % (name, len(got), len(list(table.deleted)), len(records)))
            continue
        kinds = {f[0]: f[1] for f in fields}
        for line, (want, have) in enumerate(zip(records, got), start=2):
            for field, value in zip(header, want):
                if not same(kinds[field], have[field], value):
                    problems.append("%s.csv line %d %s: table %r, source %r" % (name, line, field, have[field], value))
    if problems:
        print("\n".join(problems[:30]))
        sys.exit(1)
    print("OK")


main()
