#!/usr/bin/python3
"""Writes PYTAB.DBF / PYTAB.DBT as a dBase III table with python3-dbf.

Usage: write_pydbf.py FOLDER. Exit 2 when the dbf module is missing."""
import datetime
import os
import sys

try:
    import dbf
except ImportError:
    sys.exit(2)

table = dbf.Table(os.path.join(sys.argv[1], 'PYTAB'),
                  'NAME C(20); NR N(6,0); WERT N(8,3); AKTIV L; DATUM D; NOTIZ M',
                  dbf_type='db3', codepage='cp1252')
table.open(dbf.READ_WRITE)
table.append(('Müller & Söhne', 3, 1.25, True, datetime.date(2024, 1, 31), 'eine Notiz mit ä'))
table.append(('Beta', -7, -0.125, False, None, 'lang ' * 200))
table.append(('weg', 9, 0, None, None, ''))
table.append(('Delta', 42, 99.5, True, datetime.date(1999, 12, 1), ''))
dbf.delete(table[2])
table.close()
