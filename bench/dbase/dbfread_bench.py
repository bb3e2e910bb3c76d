"""The reads of DbaseBench.cpp done with dbfread, for comparison.

Run bench_dbase first; it leaves the 100 000-record table in
$TMPDIR/kestrel-bench-dbase/WAERMEDB.DBF. dbfread has no index: a "seek" is
a look-up in a dictionary built from one full read (timed separately), or a
scan of the table.
"""
import os
import random
import sys
import tempfile
import time

from dbfread import DBF

path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    tempfile.gettempdir(), 'kestrel-bench-dbase', 'WAERMEDB.DBF')


def timed(label, fn, repeat=3):
    best = None
    for _ in range(repeat):
        start = time.perf_counter()
        result = fn()
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    print('%-44s %9.1f ms' % (label, best * 1000))
    return result


table = DBF(path, encoding='cp1252')
records = timed('read all 100 000 records', lambda: list(table))

def seek_by_dict():
    by_key = {}
    for r in records:
        by_key.setdefault(r['WRZNR'], r)
    rng = random.Random(1)
    return sum(1 for _ in range(10000) if (1 + rng.randrange(len(records))) in by_key)

timed('10 000 look-ups (dict over loaded records)', seek_by_dict)
timed('one seek by scanning the file', lambda: next(r for r in DBF(path, encoding='cp1252') if r['WRZNR'] == 99999))

def filtered_tag_order():
    rows = [r for r in records if r['BRST'] == 3 and 100 <= r['QN'] <= 900]
    rows.sort(key=lambda r: (r['HERSTELLER'][:15], r['TYP'], r['BRST'], r['QN'], r['BAUJAHR'][:10]), reverse=True)
    return len(rows)

n = timed('filter, ordered like PRIM_E (loaded records)', filtered_tag_order)
print('  rows', n)

def filtered_sorted():
    rows = [r for r in records if r['HAND'] and r['BRENNSTOFF'] != -1 and r['QN'] > 500]
    rows.sort(key=lambda r: (r['HERSTELLER'], r['QN']))
    return len(rows)

n = timed('filter and sort (loaded records)', filtered_sorted)
print('  rows', n)
timed('read + filter + sort from the file', lambda: sorted(
    (r for r in DBF(path, encoding='cp1252') if r['HAND'] and r['QN'] > 500),
    key=lambda r: (r['HERSTELLER'], r['QN'])), repeat=1)
