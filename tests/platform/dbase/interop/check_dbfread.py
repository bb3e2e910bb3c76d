"""Reads a table with dbfread and compares it with an expected listing.

Usage: check_dbfread.py TABLE.DBF EXPECTED.txt
The listing has lines "F name type length decimals", "R deleted" (0 or 1)
starting a record, and "V name hexbytes" with the value's Windows-1252 bytes:
C the text without trailing blanks, N the number text, L T/F, D YYYYMMDD,
M the memo bytes; empty for a blank value. Prints OK or the differences.
"""
import sys

from dbfread import DBF, FieldParser


class MemoBytes(FieldParser):
    def parseM(self, field, data):
        return self.get_memo(self._parse_memo_index(data))


def read_expected(path):
    fields, records = [], []
    with open(path, encoding='ascii') as f:
        for line in f:
            parts = line.rstrip('\n').split(' ')
            if parts[0] == 'F':
                fields.append((parts[1], parts[2], int(parts[3]), int(parts[4])))
            elif parts[0] == 'R':
                records.append({'deleted': parts[1] == '1', 'values': {}})
            elif parts[0] == 'V':
                records[-1]['values'][parts[1]] = bytes.fromhex(parts[2] if len(parts) > 2 else '')
    return fields, records


def same(ftype, got, want):
    if ftype == 'C':
        return (got or '').encode('cp1252').rstrip(b' ') == want
    if ftype in 'NF':
        if not want:
            return got is None
        return got is not None and abs(float(got) - float(want.decode())) < 1e-9
    if ftype == 'L':
        return got == {b'T': True, b'F': False, b'': None}[want]
    if ftype == 'D':
        return (got.strftime('%Y%m%d').encode() if got else b'') == want
    if ftype == 'M':
        if not want:
            return got in (None, b'')
        # dbfread reads the 8 bytes after a dBase IV memo too (it takes the
        # stored length, which counts the memo's 8-byte head, as the text's).
        return got is not None and got[:len(want)] == want and len(got) - len(want) <= 8
    return False


def main():
    table = DBF(sys.argv[1], encoding='cp1252', parserclass=MemoBytes, char_decode_errors='strict')
    fields, records = read_expected(sys.argv[2])
    problems = []
    got_fields = [(f.name, f.type, f.length, f.decimal_count) for f in table.fields]
    if got_fields != fields:
        problems.append('fields %r != %r' % (got_fields, fields))
    types = {f[0]: f[1] for f in fields}
    live = [r for r in records if not r['deleted']]
    dead = [r for r in records if r['deleted']]
    for kind, want_list, got_list in (('record', live, list(table.records)),
                                      ('deleted record', dead, list(table.deleted))):
        if len(got_list) != len(want_list):
            problems.append('%d %ss, expected %d' % (len(got_list), kind, len(want_list)))
            continue
        for i, (want, got) in enumerate(zip(want_list, got_list)):
            for name, value in want['values'].items():
                if not same(types[name], got[name], value):
                    problems.append('%s %d field %s: %r, expected %r' % (kind, i + 1, name, got[name], value))
    if problems:
        print('\n'.join(problems[:20]))
        sys.exit(1)
    print('OK')


main()
