#!/usr/bin/env python3
"""Checks the CSV sources of the master tables before they are turned into
dBase tables: header = field list of the table, every value fits its field
(type, width, decimals, Windows-1252), and the cross-references that the
calculation relies on hold (materials of the construction types, systems of
the cross-sections, the fuel groups, the rows that the program names by number).

Run: python3 data/derive/check_tables.py   (exit code 1 on any error)
"""
import csv
import io
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TABLES = os.path.join(HERE, "..", "tables")

# name: list of (field, type, length, decimals), in file order.
def _f(fields):
    out = []
    for item in fields.split():
        name, t = item.split(":")
        kind = t[0]
        if kind in "CN":
            w, _, d = t[1:].partition(".")
            out.append((name, kind, int(w), int(d or 0)))
        elif kind == "L":
            out.append((name, "L", 1, 0))
        else:
            out.append((name, "M", 10, 0))
    return out

SCHEMAS = {
    "BAUART": _f("BEZEICHNUN:C60 WA:N6.4 WDW:N6.3 WDWGRUPPE:N2 RAUHIGKEIT:N6.4 WDWINDEX:N2 "
                 "S1:N3 S2:N3 S3:N3 S4:N3 S5:N3 W1:N6.4 W2:N6.4 W3:N6.4 W4:N6.4 W5:N6.4 "
                 "MAXWINKEL:N6.3 SYSNR:N5 VERWENDUNG:N5 HERSTELLER:N4 TYP:N3 ZNR:C50 KATINDEX:N3 "
                 "VERB:L FU:L SCHACHT:L EROHR:L PUE:L LAS_HL:L LAS_NHL:L AUFSATZ:L RAUSEN:N6.4 "
                 "TMAX:N5.1 SCHORN:L WDWCALC:L SHFT_NH:L SHFT_GLH:L SHFT_GEH:L RSCHACHT:N6.4 "
                 "KLASSI:C100 CENR:C20 KLNORM:C20 GUELTIG:C4"),
    "MATERIAL": _f("BEZ:C50 MATNR:N20.5 LUFT:L EROHR:L SCHACHT:L DAEMM:L WAND:L"),
    "MATKENNW": _f("MATNR:N3 WDW:N9.4 WLZ:N9.4 TEMP:N5.1 SDICKE:N6.3"),
    "QUERSCHN": _f("QFORM:N2 SYSNR:N5 WEITE1:N6.3 WEITE2:N6.3 WA:N6.4 QFORM_S:N2 W1_S:N6.3 "
                   "W2_S:N6.3 WA_S:N6.4"),
    "HERSTELL": _f("HERSTELLER:C50 STRASSE:C50 PLZPOSTFAC:N20.5 PLZ:N20.5 ORT:C50 TEL:C50 "
                   "FAX:C50 INFO:M VONWAS:N20.5 HNR:N20.5 BRST:C60 EMAIL:C50 WWW:C50 NAME:C50"),
    "WAERMEDB": _f("BRENNSTOFF:N2 QN:N12.5 QF:N12.5 ETA:N10.5 CO2:N10.5 O2:N10.5 M:N10.5 "
                   "TW:N10.5 PW:N10.5 PWU:N10.5 QFORM:N2 DHW:N10.5 L1:N10.5 L2:N10.5 "
                   "QN_TL:N12.5 QF_TL:N12.5 ETA_TL:N10.5 CO2_TL:N10.5 O2_TL:N10.5 M_TL:N10.5 "
                   "TW_TL:N10.5 PW_TL:N10.5 PWU_TL:N10.5 VOL:N10.5 VOL_TL:N10.5 FEU_BR:N10.5 "
                   "FEU_H:N10.5 TLFLAG:N1 VOLFLAG:N1 VOLO2:N10.5 QF_F:N1 ETA_F:N1 CO2_F:N1 "
                   "M_F:N1 PW_F:N1 QF_F_TL:N1 ETA_F_TL:N1 CO2_F_TL:N1 M_F_TL:N1 PW_F_TL:N1 "
                   "PWUFLAG:N1 HERSTELLER:C50 TYP:C50 TYPSOUND:C10 BAUJAHR:C50 HAND:L "
                   "DHA:N10.5 KENNZEICH:C20 ERFASSDAT:C10 QST:C16 PST:C16 BRST:N2 BETA:N5.2 "
                   "KONZ:N1 CENR:C20 WRZNR:N6 PFMAX:N10.5"),
    "BRST": _f("BRST:C20 BRSTNR:N2 RESID:N5 GRUPPE:N2 CO2MAX:N6.2 FM1:N5.2 FM2:N6.3 "
               "FR_OK:N7.4 FR_MK:N7.4 FC0:N5.1 FC1:N6.3 FC2:N9.6 FC3:N7.4 FW:N5 FS1:N6.1 "
               "FS2:N6.1 FX1:N6.1 FX2:N6.3 FX3:N6.1 ATMO:N1 FLAG_A:N1 FLAG_O:N1 FLAG_L:N1 "
               "FLAG_B:N1 RESID1:N5 RESID2:N5 AKTIV:L HU:N5.2"),
    "SAUGER": _f("BEZEICHNUN:C30 TYP:C30 VOLMIN:N20.5 VOLMAX:N20.5 A:C15 B:C15 C:C15 D:C15 "
                 "LAND:C4 BMP:C8 HERSTELLER:N11 EINSATZ:N2 OMEGA:N7.1"),
    "ZETAZUB": _f("HERSTELLER:C50 BEZ:C50 ZOFFEN:N7.3 ZZU:N7.3 POFFEN:N7.3 PZU:N7.3 TYP:N2 DIN:N2"),
    "ADRESSE": _f("MATCH:C10 NAME1:C50 NAME2:C50 NAME1_SOUN:C4 STRASSE:C50 PLZ:C10 ORT:C50 "
                  "LAND:C50 TELEFON:C50 TELEFAX:C50 ANSPRECH:C50 BEMERKUNG:M EMAIL:C50 URL:C50 "
                  "DUMMY:M HANDY:C15"),
    "BEMERKUN": _f("MATCH:C20 BEMERKUNG:M RTFBEMERK:M"),
    "INFODB": _f("INFOID:N20.5 INFO:M"),
    "SONST": _f("KEY:C5 BEZ:C50 WERTE:M"),
    "PLZORT": _f("PLZ:C10 ORT:C50 LAND:C50 GEOH:N5 HAND:L JPG:C12 ID:N5 LIEFER:C30"),
    "KTRPICT": _f("PICID:N4 PICTURE:M KBZ:C30 FNAME:C30"),
    "VARIANTE": _f("BART:N6 VARIANTE:C50 CONFIG:M"),
    "KTRANWENDER": _f("SNR:C16 NAME1:C50 NAME2:C50 STRASSE:C50 PLZORT:C50 TEL:C20 FAX:C20 "
                      "HANDY:C20 EMAIL:C50 WWW:C30 NAME3:C50"),
}

errors = []


def err(table, row, msg):
    errors.append("%s.csv line %s: %s" % (table, row, msg))


def fits(table, line, field, kind, width, dec, value):
    if kind == "C" or kind == "M":
        try:
            raw = value.encode("cp1252")
        except UnicodeEncodeError:
            err(table, line, "%s: not representable in Windows-1252: %r" % (field, value))
            return
        if kind == "C" and len(raw) > width:
            err(table, line, "%s: %d bytes, field holds %d" % (field, len(raw), width))
    elif kind == "L":
        if value not in ("T", "F", ""):
            err(table, line, "%s: logical must be T, F or empty, is %r" % (field, value))
    elif kind == "N":
        if value == "":
            return
        if not re.fullmatch(r"-?\d+(\.\d+)?", value):
            err(table, line, "%s: not a plain decimal number: %r" % (field, value))
            return
        frac = value.partition(".")[2]
        if len(frac) > dec:
            err(table, line, "%s: %r has more decimals than %d" % (field, value, dec))
        text = "%.*f" % (dec, float(value))
        if len(text) > width:
            err(table, line, "%s: %r needs %d characters, field holds %d" % (field, value, len(text), width))


def load(table):
    path = os.path.join(TABLES, table + ".csv")
    with open(path, encoding="utf-8", newline="") as fh:
        data = fh.read()
    if data.startswith("\ufeff"):
        err(table, 1, "byte-order mark")
    rows = list(csv.reader(io.StringIO(data)))
    schema = SCHEMAS[table]
    header = [f[0] for f in schema]
    if not rows or rows[0] != header:
        err(table, 1, "header differs from the field list: %s" % (rows[0] if rows else None))
        return []
    out = []
    for n, row in enumerate(rows[1:], start=2):
        if len(row) != len(header):
            err(table, n, "%d values, %d fields" % (len(row), len(header)))
            continue
        for (name, kind, width, dec), value in zip(schema, row):
            fits(table, n, name, kind, width, dec, value)
        rec = dict(zip(header, row))
        rec["_line"] = n
        out.append(rec)
    return out


def num(v):
    return float(v) if v not in ("", None) else 0.0


# The source of every fuel row's coefficients (data/tables/BRST.sources.md):
# "pub" a published row of Table B.1 (with the sign corrections of fuels.py),
# "der" derived by fuels.py from a fuel analysis, "air" the exhaust-air
# pseudo-fuel (all coefficients 0, FW 99999).
FUEL_SOURCES = {
    0: ("pub", "natural gas H"), 1: ("pub", "natural gas H"),
    2: ("pub", "natural gas L"), 3: ("pub", "natural gas L"),
    4: ("pub", "LPG (propane)"), 5: ("pub", "LPG (propane)"),
    6: ("pub", "heating oil EL"), 7: ("der", "rapeseed oil"),
    11: ("pub", "wood, u = 30 %"), 12: ("pub", "wood pellets, w = 8 %"), 13: ("pub", "wood, u = 50 %"),
    14: ("der", "coke"), 15: ("der", "hard coal (anthracite)"), 16: ("der", "brown-coal briquettes"),
    19: ("air", None),
}
# Published data beside the coefficients: sigma(CO2)max and the net calorific value.
PUBLISHED_CO2MAX_HU = {"natural gas H": (12.0, 10.03), "natural gas L": (11.8, 9.03)}
# Handbook calorific values (MJ/kg) of the rows whose HU is not an analysis of fuels.py.
HANDBOOK_HU_MJ = {"LPG (propane)": 46.35, "heating oil EL": 42.7}


def check_fuel_sources(rows):
    """Every coefficient of BRST against its source."""
    sys.path.insert(0, HERE)
    sys.dont_write_bytecode = True
    import fuels  # noqa: E402  (data/derive/fuels.py)
    derived = {}
    decimals = {f[0]: f[3] for f in SCHEMAS["BRST"]}

    def rounded(key, value):
        return round(value, decimals[key])

    def compare(r, key, expected, what):
        if abs(num(r[key]) - expected) > 0.5 * 10 ** -decimals[key] + 1e-12:
            err("BRST", r["_line"], "BRSTNR %s: %s %s differs from its source (%s: %s)"
                % (r["BRSTNR"], key, r[key], what, repr(expected)))

    for r in rows:
        n = int(num(r["BRSTNR"]))
        if n not in FUEL_SOURCES:
            err("BRST", r["_line"], "BRSTNR %d has no source" % n)
            continue
        kind, name = FUEL_SOURCES[n]
        if kind == "air":
            for key in fuels.PUBLISHED_KEYS:
                compare(r, key, 99999 if key == "FW" else 0.0, "exhaust air")
            continue
        if name not in derived:
            fuel = next(f for nm, f, _ in fuels.FUELS if nm == name)
            derived[name] = (fuels.coefficients(fuel), fuel.hi / 3600.0)
        c, hu = derived[name]
        if kind == "pub":
            pub = fuels.published(name)
            for key in fuels.PUBLISHED_KEYS:
                compare(r, key, pub[key], "Table B.1")
        else:
            for key in fuels.PUBLISHED_KEYS:
                compare(r, key, rounded(key, c[key]), "fuels.py")
        if name in PUBLISHED_CO2MAX_HU:
            co2max, hu = PUBLISHED_CO2MAX_HU[name]
            compare(r, "CO2MAX", co2max, "Table B.1")
        else:
            compare(r, "CO2MAX", round(c["CO2MAX"], 1), "fuels.py, to 0.1")
        if name in HANDBOOK_HU_MJ:
            hu = HANDBOOK_HU_MJ[name] / 3.6
        compare(r, "HU", hu if name in PUBLISHED_CO2MAX_HU else round(hu, 2), "calorific value")


def main():
    t = {name: load(name) for name in SCHEMAS}
    extra = set(f[:-4] for f in os.listdir(TABLES) if f.endswith(".csv")) - set(SCHEMAS)
    for name in sorted(extra):
        err(name, 0, "no such table")

    # Materials and their characteristic rows.
    mats = {int(num(r["MATNR"])): r for r in t["MATERIAL"]}
    for need in (36, 40, 43):
        if need not in mats:
            err("MATERIAL", 0, "material %d is named by the program and missing" % need)
    if 40 in mats and mats[40]["LUFT"] != "T":
        err("MATERIAL", mats[40]["_line"], "material 40 is the air layer and needs LUFT=T")
    rows_by_mat = {}
    for r in t["MATKENNW"]:
        m = int(num(r["MATNR"]))
        rows_by_mat.setdefault(m, []).append(r)
        if m not in mats:
            err("MATKENNW", r["_line"], "material %d not in MATERIAL" % m)
    for m, rec in mats.items():
        rows = rows_by_mat.get(m, [])
        if not rows:
            err("MATERIAL", rec["_line"], "material %d has no characteristic row" % m)
            continue
        if len(rows) > 20:
            err("MATKENNW", rows[0]["_line"], "material %d has more than 20 rows" % m)
        temps = [num(r["TEMP"]) for r in rows]
        if len(rows) > 1 and 0.0 in temps:
            err("MATKENNW", rows[0]["_line"], "material %d: a row at 0 degC ends the interpolation" % m)
        if temps != sorted(temps):
            err("MATKENNW", rows[0]["_line"], "material %d: rows not in ascending temperature" % m)
        for r in rows:
            wlz, wdw = num(r["WLZ"]), num(r["WDW"])
            if rec["LUFT"] == "T":
                if wlz != 0 or wdw <= 0:
                    err("MATKENNW", r["_line"], "air layer %d: give R (WDW), not lambda" % m)
            elif wlz <= 0:
                err("MATKENNW", r["_line"], "material %d: lambda missing" % m)
        if rec["LUFT"] == "T" and len(rows) < 2:
            err("MATKENNW", rows[0]["_line"], "air layer %d needs two rows (else its R is never recomputed)" % m)

    # Construction types.
    sysnrs = {}
    names = set()
    for r in t["BAUART"]:
        s = int(num(r["SYSNR"]))
        if s in sysnrs:
            err("BAUART", r["_line"], "SYSNR %d twice" % s)
        sysnrs[s] = r
        names.add(r["BEZEICHNUN"])
        for i in range(1, 6):
            m = int(num(r["S%d" % i]))
            if m > 0 and m not in mats:
                err("BAUART", r["_line"], "S%d: material %d not in MATERIAL" % (i, m))
            if m > 0 and num(r["W%d" % i]) < 0:
                err("BAUART", r["_line"], "W%d negative" % i)
        if r["WDWCALC"] == "T" and int(num(r["S1"])) <= 0:
            err("BAUART", r["_line"], "WDWCALC without layers")
        if r["LAS_HL"] == "T":
            for i in range(1, 6):
                if int(num(r["S%d" % i])) not in mats:
                    err("BAUART", r["_line"], "concentric type needs five existing materials (S%d)" % i)
            if int(num(r["S4"])) in mats and mats[int(num(r["S4"]))]["LUFT"] != "T":
                err("BAUART", r["_line"], "concentric type: S4 must be the air gap")
        g = int(num(r["WDWGRUPPE"]))
        wdw = num(r["WDW"])
        expect = 0 if wdw >= 0.65 else 1 if wdw >= 0.4 else 2 if wdw >= 0.22 else 3 if wdw >= 0.12 else 4
        if g != expect:
            err("BAUART", r["_line"], "WDWGRUPPE %d does not fit WDW %.3f (group %d)" % (g, wdw, expect))
    for need in (1, 2, 3, 9, 12, 13, 14, 15, 16, 17, 51722, 51744):
        if need not in sysnrs:
            err("BAUART", 0, "construction type %d is named by the program and missing" % need)
    for need in ("VELAR Orvanth \u00ae DW (0,6)", "FLEX-Rohr", "ALU", "Betonkanal", "Edelstahlrohr",
                 "Glasrohr", "Keramikrohr", "Kunstoff (PVDF)", "Mauerwerk d>=11,5 cm", "Stahlrohr"):
        if need not in names:
            err("BAUART", 0, "construction type %r is named by the program and missing" % need)
    for s in (16,):
        if s in sysnrs and sysnrs[s]["SCHACHT"] != "T":
            err("BAUART", sysnrs[s]["_line"], "type %d is the default shaft and needs SCHACHT=T" % s)

    # Cross-sections.
    keys = set()
    for r in t["QUERSCHN"]:
        s = int(num(r["SYSNR"]))
        if s not in sysnrs:
            err("QUERSCHN", r["_line"], "SYSNR %d not in BAUART" % s)
        key = "%5d%2d%5.3f%5.3f" % (s, int(num(r["QFORM"])), num(r["WEITE1"]), num(r["WEITE2"]))
        if key in keys:
            err("QUERSCHN", r["_line"], "size listed twice")
        keys.add(key)
        if num(r["W1_S"]) and num(r["W1_S"]) <= num(r["WEITE1"]):
            err("QUERSCHN", r["_line"], "outer size not larger than the inner size")
    for s in (51744,):
        if not any(int(num(r["SYSNR"])) == s and int(num(r["QFORM"])) == 0 for r in t["QUERSCHN"]):
            err("QUERSCHN", 0, "system %d needs round sizes (smallest clear width lookup)" % s)

    # Fuels.
    seen = set()
    for r in t["BRST"]:
        n = int(num(r["BRSTNR"]))
        if n in seen:
            err("BRST", r["_line"], "BRSTNR %d twice" % n)
        seen.add(n)
        for flag, resid in (("FLAG_A", "RESID"), ("FLAG_O", "RESID1"), ("FLAG_L", "RESID"), ("FLAG_B", "RESID2")):
            if r[flag] not in ("0", "1"):
                err("BRST", r["_line"], "%s must be 0 or 1" % flag)
            if r[flag] == "1" and int(num(r[resid])) <= 0:
                err("BRST", r["_line"], "%s set but no name text in %s" % (flag, resid))
        if r["FLAG_L"] != "1" and int(num(r["GRUPPE"])) not in (1, 2, 3, 4):
            err("BRST", r["_line"], "rule group must be 1 to 4")
        if r["FLAG_L"] != "1":
            fm1, fm2 = num(r["FM1"]), num(r["FM2"])
            if fm1 <= 0:
                err("BRST", r["_line"], "FM1 missing")
            elif abs(num(r["FC3"]) - fm2 / fm1) > 0.15 * fm2 / fm1 + 0.0006:
                err("BRST", r["_line"], "FC3 should be close to FM2/FM1 (%.4f)" % (fm2 / fm1))
    for n in (0, 1, 2, 3, 4, 5, 6, 11):
        if n not in seen:
            err("BRST", 0, "fuel number %d missing" % n)
    for g, flag in enumerate(("FLAG_A", "FLAG_O", "FLAG_L", "FLAG_B")):
        count = sum(1 for r in t["BRST"] if r[flag] == "1" and r["AKTIV"] == "T")
        if not 1 <= count <= 30:
            err("BRST", 0, "fuel group %d has %d rows (1 to 30 allowed)" % (g, count))
    if t["BRST"] and int(num(t["BRST"][0]["BRSTNR"])) != min(seen):
        err("BRST", 2, "rows should be in BRSTNR order")
    check_fuel_sources(t["BRST"])

    # Other data: catalogue lines.
    for r in t["SONST"]:
        if r["KEY"] == "ZETA":
            line = r["BEZ"] + r["WERTE"]
            f = line.split(";")
            if not r["WERTE"].startswith(";") or len(f) < 5:
                err("SONST", r["_line"], "ZETA line must read name;group;type;...")
                continue
            try:
                group = int(f[1])
                int(f[2])
            except ValueError:
                err("SONST", r["_line"], "ZETA group and type must be integers")
                continue
            if group & 0x120:
                if len(f) < 5:
                    err("SONST", r["_line"], "design line too short")
            else:
                if len(f) < 6 or f[3] not in ("0", "1"):
                    err("SONST", r["_line"], "fitting line must read name;group;type;adjustable;value1;value2")
                else:
                    float(f[4]); float(f[5])
        elif r["KEY"] == "ABLV":
            if not re.fullmatch(r"\d+(\.\d+)?;\d+(\.\d+)?#\d+(\.\d+)?", r["WERTE"]):
                err("SONST", r["_line"], "ABLV values must read min;max#diameter")
        elif r["KEY"] == "RAUH":
            if "r=" not in r["WERTE"]:
                err("SONST", r["_line"], "RAUH values need r=")
    zeta = [r["BEZ"] + r["WERTE"] for r in t["SONST"] if r["KEY"] == "ZETA"]

    def find(type_, mask):
        for line in zeta:
            f = line.split(";")
            if int(f[1]) & mask and int(f[2]) == type_ and "$" not in line and "#" not in line:
                return True
        return False
    for type_, mask in ((23, 1), (19, 3), (12, 4), (1, 128), (24, 64), (2, 193), (28, 193), (26, 193),
                        (26, 2), (25, 2)):
        if not find(type_, mask):
            err("SONST", 0, "no unconditional ZETA line of type %d for mask %d" % (type_, mask))
    if not any(l.split(";")[0] == "Offene Mündung" and int(l.split(";")[1]) & 0x20 for l in zeta):
        err("SONST", 0, "outlet design \"Offene Mündung\" missing")

    ids = [int(num(r["INFOID"])) for r in t["INFODB"]]
    if len(ids) != len(set(ids)):
        err("INFODB", 0, "INFOID twice")
    pid = [int(num(r["ID"])) for r in t["PLZORT"]]
    if len(pid) != len(set(pid)):
        err("PLZORT", 0, "ID twice")

    for e in errors:
        print(e)
    counts = ", ".join("%s %d" % (k, len(v)) for k, v in t.items())
    print("rows: " + counts)
    print("%d passed, %d failed" % (0 if errors else 1, 1 if errors else 0))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
