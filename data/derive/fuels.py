#!/usr/bin/env python3
"""Fuel coefficients in the forms of EN 13384-1, worked out from fuel analyses.

Used for two things:
  1. a check of the published coefficients (Table B.1 as publicly transcribed),
     for natural gas H, LPG, heating oil EL, wood and pellets;
  2. the coefficients of the fuels that the transcription lacks (coke, hard
     coal, brown-coal briquettes, rapeseed oil), which the fuel table ships as
     "derived".

Model: complete combustion of the analysed fuel with dry air (20.95 % O2,
the rest counted as atmospheric nitrogen, M = 28.16 g/mol); sigma(CO2) is the
CO2 content of the dry flue gas in % by volume; the air's humidity is left out,
the standard covers it by the "+ 1.1" of its water-vapour formula.
Heat capacities: NIST Chemistry WebBook, Shomate equations (public).

The standard's forms (per kW of heat input, sigma in %):
  m      = (f_m1 / sigma + f_m2) * Q_F              g/s
  R      = R_L * (1 + f_R * sigma)                  R_L = 288 J/(kg K)
  c_p    = (1011 + 0.05 t + 0.0003 t^2 + (f_c0 + f_c1 t + f_c2 t^2) sigma)
           / (1 + f_c3 sigma)                       J/(kg K), t in degC
  s(H2O) = 100 / (1 + f_w / sigma) + 1.1            % by volume
f_R "with condensation" (FR_MK) is not modelled from first principles: the
published rows behave as if about half the fuel water (54 %) stayed in the gas, so
the derived rows use the share X_WET below, fitted to the published rows.

Run: python3 data/derive/fuels.py
"""
import math

R_UNIVERSAL = 8314.46      # J/(kmol K)
R_L = 288.0
X_WET = 0.54               # fuel-water share left in the gas for FR_MK (fitted to the published rows)

M = {"CO2": 44.010, "H2O": 18.015, "N2": 28.160, "O2": 31.999, "SO2": 64.066}

# Shomate coefficients A, B, C, D, E (cp in J/(mol K), t = T/1000), NIST.
SHOMATE = {
    "N2":  [((100, 500), (28.98641, 1.853978, -9.647459, 16.63537, 0.000117)),
            ((500, 2000), (19.50583, 19.88705, -8.598535, 1.369784, 0.527601))],
    "O2":  [((100, 700), (31.32234, -20.23531, 57.86644, -36.50624, -0.007374)),
            ((700, 2000), (30.03235, 8.772972, -3.988133, 0.788313, -0.741599))],
    "CO2": [((298, 1200), (24.99735, 55.18696, -33.69137, 7.948387, -0.136638))],
    "H2O": [((500, 1700), (30.09200, 6.832514, 6.793435, -2.534480, 0.082139))],
    "SO2": [((298, 1200), (21.43049, 74.35094, -57.75217, 16.35534, 0.086731))],
}


def cp_molar(gas, t_c):
    T = t_c + 273.15
    ranges = SHOMATE[gas]
    coeffs = ranges[-1][1]
    for (lo, hi), c in ranges:
        if T <= hi:
            coeffs = c
            break
    a, b, c, d, e = coeffs
    x = T / 1000.0
    return a + b * x + c * x * x + d * x ** 3 + e / (x * x)


def cp_air_std(t):
    return 1011 + 0.05 * t + 0.0003 * t * t


class Fuel:
    """Analysis per unit of fuel: kmol of CO2, H2O, SO2, fuel N2 formed,
    kmol O2 needed, heat input per unit (kJ)."""

    def __init__(self, name, co2, h2o, so2, n2, o2, hi_kj):
        self.name, self.co2, self.h2o, self.so2, self.n2, self.o2, self.hi = (
            name, co2, h2o, so2, n2, o2, hi_kj)

    @staticmethod
    def solid(name, c, h, o, n, s, w, hi_mj_per_kg):
        """Mass fractions per kg of fuel as fired (water w included)."""
        return Fuel(name, c / 12.011, h / 2.016 + w / 18.015, s / 32.06,
                    n / 28.013, c / 12.011 + h / 4.032 + s / 32.06 - o / 31.998,
                    hi_mj_per_kg * 1000.0)

    def gas_at(self, sigma, water_share=1.0):
        """kmol per unit of fuel at sigma(CO2) (dry, %)."""
        dry = 100.0 * self.co2 / sigma
        air = dry - self.co2 - self.so2 - self.n2 + self.o2
        o2_excess = 0.2095 * air - self.o2
        n2 = self.n2 + 0.7905 * air
        return {"CO2": self.co2, "SO2": self.so2, "N2": n2, "O2": o2_excess,
                "H2O": self.h2o * water_share}

    def mass(self, g):
        return sum(g[k] * M[k] for k in g)

    def co2max(self):
        return 100.0 * self.co2 / (self.co2 + self.so2 + self.n2 + self.o2 * 0.7905 / 0.2095)


def lstsq(rows, rhs):
    n = len(rows[0])
    ata = [[sum(r[i] * r[j] for r in rows) for j in range(n)] for i in range(n)]
    atb = [sum(r[i] * y for r, y in zip(rows, rhs)) for i in range(n)]
    for i in range(n):                       # Gauss-Jordan, tiny systems
        p = max(range(i, n), key=lambda k: abs(ata[k][i]))
        ata[i], ata[p], atb[i], atb[p] = ata[p], ata[i], atb[p], atb[i]
        for k in range(n):
            if k != i:
                f = ata[k][i] / ata[i][i]
                ata[k] = [a - f * b for a, b in zip(ata[k], ata[i])]
                atb[k] -= f * atb[i]
    return [atb[i] / ata[i][i] for i in range(n)]


def coefficients(f):
    smax = f.co2max()
    sigmas = [smax * k / 10.0 for k in range(3, 10)]     # 30 % .. 90 % of max
    temps = [20.0 * k for k in range(0, 21)]             # 0 .. 400 degC
    # mass flow, g/s per kW: mass (kg per unit) / hi (kJ per unit) * 1000
    fm = lstsq([[1.0 / s, 1.0] for s in sigmas],
               [f.mass(f.gas_at(s)) / f.hi * 1000.0 for s in sigmas])

    def r_gas(s, share):
        g = f.gas_at(s, share)
        return R_UNIVERSAL * sum(g.values()) / f.mass(g)

    fr_ok = lstsq([[s] for s in sigmas], [r_gas(s, 1.0) / R_L - 1 for s in sigmas])[0]
    fr_mk = lstsq([[s] for s in sigmas], [r_gas(s, X_WET) / R_L - 1 for s in sigmas])[0]
    # The denominator of the c_p form is the mass-flow form divided by f_m1:
    # f_c3 = f_m2 / f_m1 (the published rows satisfy this to 1 %).
    fc3 = fm[1] / fm[0]
    rows, rhs = [], []
    for s in sigmas:
        g = f.gas_at(s)
        m = f.mass(g)
        for t in temps:
            cp = sum(g[k] * cp_molar(k, t) for k in g) / m * 1000.0   # J/(kg K)
            rows.append([s, s * t, s * t * t])
            rhs.append(cp * (1 + fc3 * s) - cp_air_std(t))
    fc = lstsq(rows, rhs) + [fc3]
    fw = 100.0 * f.co2 / f.h2o if f.h2o > 0 else 0.0
    return {"CO2MAX": smax, "FM1": fm[0], "FM2": fm[1], "FR_OK": fr_ok,
            "FR_MK": fr_mk, "FC0": fc[0], "FC1": fc[1], "FC2": fc[2],
            "FC3": fc[3], "FW": fw}


# Natural gas H: a typical North-Sea H gas, by volume (DVGW G 260 range).
def natural_gas(name, ch4, c2h6, c3h8, c4h10, co2, n2, hi_kwh_m3):
    mol_m3 = 1.0 / 22.414                    # kmol per m3 (0 degC, 1013 hPa)
    cf = ch4 + 2 * c2h6 + 3 * c3h8 + 4 * c4h10 + co2
    hf = 2 * ch4 + 3 * c2h6 + 4 * c3h8 + 5 * c4h10
    o2 = 2 * ch4 + 3.5 * c2h6 + 5 * c3h8 + 6.5 * c4h10
    return Fuel(name, cf * mol_m3, hf * mol_m3, 0.0, n2 * mol_m3 * 28.013 / 28.16,
                o2 * mol_m3, hi_kwh_m3 * 3600.0)


FUELS = [
    # name, fuel, published row (f_m1, f_m2, f_R ok, f_R mk, f_c0, f_c1, f_c2, f_c3, f_w) as the
    # public transcription of Table B.1 gives it (shared reference/fuels.md); see SIGN_CORRECTED.
    ("natural gas H", natural_gas("NG H", 0.93, 0.03, 0.01, 0.004, 0.01, 0.016, 10.03),
     (3.75, 0.053, -0.0032, 0.0002, 23.0, 0.015, -7e-6, 0.0142, 57)),
    ("natural gas L", natural_gas("NG L", 0.83, 0.02, 0.005, 0.002, 0.01, 0.133, 9.03),
     (3.72, 0.054, -0.0033, 0.0003, 23.5, 0.015, -7e-6, 0.0144, 56)),
    ("LPG (propane)", Fuel.solid("LPG", 0.8171, 0.1829, 0, 0, 0, 0, 46.35),
     (4.20, 0.049, -0.0013, -0.0009, 17.6, 0.015, -9e-6, 0.0116, 77)),
    ("heating oil EL", Fuel.solid("Oil EL", 0.859, 0.134, 0.004, 0.002, 0.001, 0, 42.7),
     (4.94, 0.046, -0.0002, -0.0018, 13.0, 0.014, -11e-6, 0.0093, 111)),
    ("wood, u = 30 %", Fuel.solid("Wood30", 0.50 / 1.3, 0.06 / 1.3, 0.434 / 1.3, 0.002 / 1.3, 0,
                                  0.3 / 1.3, (18.5 - 0.3 * 2.443) / 1.3),
     (6.89, 0.076, -0.0001, -0.0018, 15.4, 0.016, -11e-6, 0.0111, 90)),
    ("wood, u = 50 %", Fuel.solid("Wood50", 0.50 / 1.5, 0.06 / 1.5, 0.434 / 1.5, 0.002 / 1.5, 0,
                                  0.5 / 1.5, (18.5 - 0.5 * 2.443) / 1.5),
     (7.08, 0.090, 0.001, -0.0013, 18.5, 0.016, -10e-6, 0.0128, 72)),
    ("wood pellets, w = 8 %", Fuel.solid("Pellets", 0.50 * 0.92, 0.06 * 0.92, 0.434 * 0.92,
                                         0.002 * 0.92, 0, 0.08, 18.5 * 0.92 - 0.08 * 2.443),
     (6.66, 0.060, -0.001, -0.0024, 11.6, 0.015, -12e-6, 0.0091, 127)),
    # Rows the transcription lacks: typical analyses as fired (mass fractions).
    ("coke", Fuel.solid("Coke", 0.870, 0.005, 0.005, 0.010, 0.008, 0.020, 28.9), None),
    ("hard coal (anthracite)", Fuel.solid("Coal", 0.850, 0.035, 0.025, 0.013, 0.009, 0.020, 32.7), None),
    ("brown-coal briquettes", Fuel.solid("BKB", 0.545, 0.040, 0.200, 0.006, 0.003, 0.150, 19.6), None),
    ("rapeseed oil", Fuel.solid("Rape", 0.776, 0.117, 0.107, 0.0, 0.0, 0.0, 37.6), None),
]

# Published figures whose sign the transcription has wrong. The wet flue gas
# of a gas is lighter than air (water vapour, M = 18), so its gas constant
# lies above R_L and f_R without condensation is positive: the analysis gives
# +0.0032 (natural gas H), +0.0033 (L) and +0.0011 (propane), every other
# published f_R within 0.0003 with the published sign, and with condensation
# (less vapour, heavier gas) the published f_R is the smaller one only with a
# positive f_R without it. The table ships the corrected figures.
SIGN_CORRECTED = {("natural gas H", "FR_OK"), ("natural gas L", "FR_OK"), ("LPG (propane)", "FR_OK")}

PUBLISHED_KEYS = ["FM1", "FM2", "FR_OK", "FR_MK", "FC0", "FC1", "FC2", "FC3", "FW"]


def published(name):
    """The published coefficients of a fuel as the table should carry them, or None."""
    for n, _, pub in FUELS:
        if n == name and pub:
            return {k: (-v if (name, k) in SIGN_CORRECTED else v) for k, v in zip(PUBLISHED_KEYS, pub)}
    return None


KEYS = ["CO2MAX", "FM1", "FM2", "FR_OK", "FR_MK", "FC0", "FC1", "FC2", "FC3", "FW"]

DECIMALS = {"CO2MAX": 2, "FM1": 2, "FM2": 3, "FR_OK": 4, "FR_MK": 4, "FC0": 1,
            "FC1": 3, "FC2": 6, "FC3": 4, "FW": 0}


if __name__ == "__main__":
    print("Rounded to the decimals of table BRST:")
    for name, fuel, pub in FUELS:
        c = coefficients(fuel)
        print("%-24s" % name + " ".join("%s=%.*f" % (k, DECIMALS[k], c[k]) for k in KEYS)
              + " HU=%.2f" % (fuel.hi / 3600.0))
    print()
    print("%-24s" % "fuel" + "".join("%10s" % k for k in KEYS) + "%9s" % "Hi kWh")
    for name, fuel, pub in FUELS:
        c = coefficients(fuel)
        unit = 3600.0
        print("%-24s" % name + "".join("%10.4g" % c[k] for k in KEYS) + "%9.2f" % (fuel.hi / unit))
        if pub:
            print("%-24s" % "  published" + "%10s" % "" + "".join("%10.4g" % v for v in pub))
