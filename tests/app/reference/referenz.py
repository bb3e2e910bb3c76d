#!/usr/bin/env python3
"""Reference numbers for the single-occupancy chain of ReferenzTest.cpp.

Worked out from the formulas of EN 13384-1 as this program states them (gas
properties, section temperatures and pressures, the head's proof), without
any code of the program. The chain starts at the heat generator's outlet:
its mass flow follows from heat output, efficiency and CO2, its flue-gas
temperature and required draught are taken as entered or proposed. Run it
and paste the printed rows into the test when a formula is meant to change:

    python3 tests/app/reference/referenz.py
"""

import math

G = 9.81
R_L = 288.0

# Fuel rows of the shipped table: FM1, FM2, FR_OK, FC0..FC3, FW, FS1, FS2.
FUELS = {
    0: dict(fm1=3.75, fm2=0.053, fr=0.0032, fc=(23.0, 0.015, -0.000007, 0.0142), fw=57, fs1=0.0, fs2=0.0),
    6: dict(fm1=4.94, fm2=0.046, fr=-0.0002, fc=(13.0, 0.014, -0.000011, 0.0093), fw=111, fs1=15.0, fs2=0.0),
}

# Basic data of the structure: altitude, S_E, S_H, the outside air of the
# three temperature sets and the zone table (column 0, dry).
GEO = 325.0
S_E = 1.5
S_H = 0.5
T_L = (15.0, 0.0, -15.0)
ZONE = dict(warm=20.0, cold=0.0, rest=15.0, open=0.0)  # Tuh, Tuu, Tub, Tuo of column 0
T_OUTLET = 0.0  # Tuo: ambient at the outlet, dry operation


def round_to(x, f):
    return math.floor(abs(x) * f + 0.5) / f * (1 if x >= 0 else -1)


def air_pressure(t_l):
    t = t_l + 273.15
    return 97000.0 * math.exp(-G * GEO / R_L / t)


def air_density(t_l):
    return air_pressure(t_l) / (R_L * (t_l + 273.15))


def colebrook(re, r, dh):
    re = max(re, 2300.0)
    psi, prev = 0.00002, 0.0
    for _ in range(50):
        if round_to(psi, 1e5) == round_to(prev, 1e5):
            break
        prev = psi
        psi = (1.0 / (-2.0 * math.log10(2.51 / (re * math.sqrt(psi)) + r / (3.71 * dh)))) ** 2
    return psi


class Gas:
    def __init__(self, fuel, co2, p_l):
        f = FUELS[fuel]
        self.f = f
        self.co2 = co2
        self.p_l = p_l
        self.h2o = 100.0 / (f["fw"] / co2 + 1.0) + 1.1
        p_d = self.h2o / 100.0 * p_l
        self.tp = 4077.9 / (23.6448 - math.log(p_d)) - 236.67
        self.zuschlag = f["fs1"] + f["fs2"] * math.log(2.0)
        self.r = R_L * (1.0 + f["fr"] * co2)

    def rho(self, t):
        return self.p_l / self.r / (t + 273.15)

    def cp(self, t):
        c0, c1, c2, c3 = self.f["fc"]
        return (1011 + 0.05 * t + 0.0003 * t * t + (c0 + c1 * t + c2 * t * t) * self.co2) / (1 + c3 * self.co2)


def alpha_i(gas, t, m, area, dh, rough, l_nu):
    rho = gas.rho(t)
    w = m / area / rho
    eta = 15e-6 + 4.7e-8 * t - 2e-11 * t * t
    lam = 0.0223 + 0.000065 * t
    pr = eta * gas.cp(t) / lam
    re = max(w, 0.5) * dh * rho / eta  # DinKorrektur: at least 0.5 m/s ...
    re = max(re, 2300.0)  # ... and the minimum Reynolds number
    psi = colebrook(re, rough, dh)
    psi0 = colebrook(re, 0.0, dh)
    nu = (psi / psi0) ** 0.67 * 0.0214 * (re ** 0.8 - 100) * pr ** 0.4 * (1 + (dh / l_nu) ** 0.67)
    return nu * lam / dh, psi, rho, w


# Characteristic rows of the shipped materials (TEMP, WLZ): steel, mineral-wool shell.
MATERIALS = {
    1: [(0.0, 17.0)],
    43: [(50.0, 0.038), (100.0, 0.044), (200.0, 0.058), (300.0, 0.076), (400.0, 0.098)],
}


def layer_lambda(matnr, t):
    rows = MATERIALS[matnr]
    if len(rows) == 1:
        return rows[0][1]
    lower = upper = None
    for i, row in enumerate(rows):
        upper = row
        if row[0] <= t or i == 0:
            lower = row
        if t <= row[0] or i + 1 == len(rows):
            break
    if t <= lower[0] or t >= upper[0]:
        return upper[1]
    f = (t - lower[0]) / (upper[0] - lower[0])
    return round_to(lower[1] + (upper[1] - lower[1]) * f, 1000)


def heat_transfer(layers, d, t_m, k, t_u, t_start, g):
    """Resistance, thickness and outer layer temperatures of a layered wall."""
    total = thickness = 0.0
    dn = d
    p = i_est = t_start
    temps = []
    for matnr, s in layers:
        thickness += s
        lam = layer_lambda(matnr, i_est)
        for _ in range(51):
            before = i_est
            lam = layer_lambda(matnr, i_est)
            t_o = p - d * math.log((dn + 2 * s) / dn) / (2 * lam) * k * g * (t_m - t_u)
            i_est = (p + t_o) / 2.0
            if round_to(i_est - before, 10) == 0:
                break
        temps.append(t_o)
        p = t_o
        total += round_to(d * math.log((dn + 2 * s) / dn) / (2 * lam), 10000)
        dn += 2 * s
    return total, thickness, temps


def section(s, gas, t_e, m, t_u, s_h, area_up):
    """Temperatures and pressure terms of one section for one set."""
    dh, wall, wdw, length, height = s["d"], s["wall"], s["wdw"], s["l"], s["h"]
    area = math.pi * dh * dh / 4.0
    u = math.pi * dh
    dha = dh + 2.0 * wall
    a_a = 8.0 + 0.15 * s["freien"]
    t_m = t_e
    k = 0.0
    temps = []
    for _ in range(26):
        before = t_m
        ai, psi, rho, w = alpha_i(gas, t_m, m, area, dh, s["r"], s["l_nu"])
        if s.get("layers"):
            t_iw = t_m - k / ai * (t_m - t_u)
            wdw, wall, temps = heat_transfer(s["layers"], dh, t_m, k, t_u, t_iw, s_h)
            dha = dh + 2.0 * wall
        k = 1.0 / (1.0 / ai + s_h * (wdw + dh / (dha * a_a)))
        kk = k * u * length / (m * gas.cp(t_m))
        t_m = t_u + (t_e - t_u) * (1.0 - math.exp(-kk)) / kk
        t_o = t_u + (t_e - t_u) * math.exp(-kk)
        if round_to(before, 1000) == round_to(t_m, 1000):
            break
    # The properties belong to the mean temperature the last pass started from.
    ai, psi, rho, w = alpha_i(gas, before, m, area, dh, s["r"], s["l_nu"])
    a_x = 8.0 if s["freien"] == 0 else 23.0
    a_x = 23.0 if a_x > 8.0 else a_x
    k2 = 1.0 / (1.0 / ai + s_h * (wdw + dh / (dha * a_x)))
    t_x = t_u if (s["verb"] or not (s["top"] or s["freien"] > 0)) else T_OUTLET
    tiob = t_o - k2 / ai * (t_o - t_x)
    rho_e = gas.rho(t_e)
    w_e = m / (area_up * rho_e)
    rho_o = gas.rho(t_o)
    w_o = m / (area * rho_o)
    p_r = (psi * length / dh + 0.0) * rho / 2.0 * w * w
    p_g = rho_o * w_o * w_o / 2.0 - rho_e * w_e * w_e / 2.0
    p_tot = S_E * p_r + (S_E if p_g > 0 else 1.0) * p_g
    return dict(t_o=t_o, t_m=before, tiob=tiob, ai=ai, k=k, rho=rho, w=w, p_tot=p_tot, a_a=a_a, p_r=p_r, p_g=p_g,
                rho_o=rho_o, w_o=w_o,
                dh=dh, dha=dha, wdw=wdw, wall=wall, area=area, height=height, temps=temps)


def section_t_u(s):
    """Mean ambient temperature of a section (set 1)."""
    rest = 100.0 - s["freien"]
    t = (rest * ZONE["rest"] + s["freien"] * ZONE["open"]) / 100.0
    if s["freien"] / 100.0 <= 0.25:  # routing 0: at most a quarter outdoors
        t = max(t, 15.0)
    return t


def system(fuel, q, eta, co2, t_w, pw, pw_max, d, wdw_s, wdw_v, freien_unten, freien_oben, layers=None):
    m = round_to((FUELS[fuel]["fm1"] / co2 + FUELS[fuel]["fm2"]) * q / (eta / 100.0) / 1000.0, 1e5)
    sections = [
        dict(verb=True, top=False, d=d, wall=0.001, wdw=wdw_v, l=1.0, h=0.5, r=0.001, l_nu=1.0, freien=0.0),
        dict(verb=False, top=False, d=d, wall=0.005, wdw=wdw_s, l=4.0, h=4.0, r=0.001, l_nu=8.0, freien=freien_unten),
        dict(verb=False, top=True, d=d, wall=0.005, wdw=wdw_s, l=4.0, h=4.0, r=0.001, l_nu=8.0, freien=freien_oben),
    ]
    if layers:
        for sec in sections[1:]:
            sec["layers"] = layers
    return m, sections


def case(m, co2, t_w, pw, fuel, sections, temperature_set, kalt, wdw_kopf=None, details=None):
    t_l = T_L[temperature_set]
    p_l = air_pressure(t_l)
    rho_l = air_density(t_l)
    gas = Gas(fuel, co2, p_l)
    area0 = math.pi * sections[0]["d"] ** 2 / 4.0
    t1 = t0 = t_w
    q = pw
    p = 0.0
    tiob_lower = []
    last1 = last0 = None
    for s in sections:
        r1 = section(s, gas, t1, m, section_t_u(s), 1.0, area0)
        r0 = section(s, gas, t0, m, t_l, S_H, area0)
        t1, t0 = r1["t_o"], r0["t_o"]
        p_h = r0["height"] * G * (rho_l - r0["rho"])
        if s["verb"]:
            q += r0["p_tot"] - p_h
        else:
            p += p_h - r0["p_tot"]
            if not s["top"]:
                tiob_lower.append(r1["tiob"])
        last1, last0 = r1, r0
        r0["p_h"] = p_h
        if details is not None:
            details.append((r1, r0))
    # The head.
    pz = p  # no wind velocity pressure at the outlet
    pb = 0.0
    pze = pb + q
    a_a = 23.0 if last1["a_a"] > 8.0 else 8.0
    da = last1["dh"] + 2.0 * last1["wall"]
    # The section hands on its resistance of the first step's set 1.
    wdw = wdw_kopf if wdw_kopf is not None else last1["wdw"]
    k = 1.0 / (wdw + 1.0 / last1["ai"] + last1["dh"] / (da * a_a))
    t = last1["t_o"]
    tiob = t - (t - T_OUTLET) * k / last1["ai"]
    tirb = min(tiob_lower) if tiob_lower else 9999.0
    tg = gas.tp + gas.zuschlag
    if kalt:
        ok = [round_to(pz, 100) <= round_to(pze, 100)]
    else:
        ok = [round_to(pz, 100) >= round_to(pze, 100),
              round_to(tiob, 10) >= round_to(tg, 10) and round_to(tirb, 10) >= round_to(tg, 10),
              round_to(pz, 100) >= round_to(pb, 100)]
    return dict(pz=pz, pze=pze, pb=pb, tiob=tiob, tirb=tirb, tg=tg, tob=t, wm=last0["w"], ok=all(ok))


def main():
    systems = {
        # The standard system: natural gas, the fuel's proposals for efficiency, CO2 and draught.
        "Standard": dict(fuel=0, q=(20.0, 6.0), eta=(86.3, 85.78), co2=(9.2, 8.68), t_w=(140.0, 100.0),
                         pw=(19.52, 11.67), freien=(0.0, 20.0)),
        # Heating oil, the lower chimney section half outdoors.
        "OelUntenImFreien": dict(fuel=6, q=(20.0, 6.0), eta=(92.0, 92.0), co2=(12.0, 11.0), t_w=(160.0, 110.0),
                                 pw=(10.0, 5.0), freien=(50.0, 20.0)),
    }
    # The standard system with chimney walls of steel, mineral-wool shell and steel.
    systems["Schichten"] = dict(systems["Standard"], layers=[(1, 0.0006), (43, 0.03), (1, 0.0006)])
    for name, w in systems.items():
        print(f"// {name}")
        wdw_kopf = None
        for load, code in ((0, 1), (0, 129), (1, 2), (1, 130)):
            m, sections = system(w["fuel"], w["q"][load], w["eta"][load], w["co2"][load], w["t_w"][load],
                                 w["pw"][load], 50.0, 0.13, 0.40, 0.05, w["freien"][0], w["freien"][1],
                                 w.get("layers"))
            kalt = code & 128 != 0
            details = []
            r = case(m, w["co2"][load], w["t_w"][load], 50.0 if kalt else w["pw"][load], w["fuel"], sections,
                     2 if kalt else 0, kalt, wdw_kopf, details)
            if w.get("layers"):
                if wdw_kopf is None:
                    wdw_kopf = details[-1][0]["wdw"]
                for nr, (r1, r0) in enumerate(details[1:]):
                    print(f"//   {code} section {nr}: 1/Lambda set 1 {r1['wdw']:.4f} set 0 {r0['wdw']:.4f}, "
                          f"layers set 1 " + " ".join(f"{t:.4f}" for t in r1["temps"]))
            print(f"{{{code}, {m:.5f}, {r['pz']:.4f}, {r['pze']:.4f}, {r['pb']:.4f}, {r['tiob']:.4f}, "
                  f"{r['tirb']:.4f}, {r['tg']:.4f}, {r['tob']:.4f}, {r['wm']:.5f}, {str(r['ok']).lower()}}},")



def listing():
    """The values of the section listings of the standard system at full load (code 1)."""
    w = dict(fuel=0, q=20.0, eta=86.3, co2=9.2, t_w=140.0, pw=19.52)
    m, sections = system(w["fuel"], w["q"], w["eta"], w["co2"], w["t_w"], w["pw"], 50.0, 0.13, 0.40, 0.05, 0.0, 20.0)
    details = []
    case(m, w["co2"], w["t_w"], w["pw"], w["fuel"], sections, 0, False, None, details)
    print("// Listing Standard, code 1: section, set 1 (t_m, t_o, rho, w, alpha_i, k), set 0 (the same), "
          "set 0 (p_r, p_g, p_h)")
    for nr, (r1, r0) in enumerate(details):
        vals = [r1[k] for k in ("t_m", "t_o", "rho", "w", "ai", "k")] + \
               [r0[k] for k in ("t_m", "t_o", "rho", "w", "ai", "k")] + [r0["p_r"], r0["p_g"], r0["p_h"]]
        print(f"{{{nr}, {{" + ", ".join(f"{v:.4f}" for v in vals) + "}},")


if __name__ == "__main__":
    main()
    listing()
