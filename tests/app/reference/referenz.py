#!/usr/bin/env python3
"""Reference numbers for the single-occupancy chain of ReferenzTest.cpp.

Worked out from the formulas of EN 13384-1 as this program states them (gas
properties, section temperatures and pressures, the head's proof), without
any code of the program. The chain starts at the heat generator's outlet:
its mass flow follows from heat output, efficiency and CO2, its flue-gas
temperature and required draught are taken as entered or proposed. The
air-flue system (LasAnlage.h) cuts its concentric gaps into segments and
solves each by the closed counterflow balance; the air leaving the gap at the
heat generator is sought by the secant until the air entering at the top is
at the ambient temperature there. Run it and paste the printed rows into the
test when a formula is meant to change:

    python3 tests/app/reference/referenz.py
"""

import math
import os
import sys

# The condensation march of the section state, shared with its own test.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "calc", "rechnen"))
sys.dont_write_bytecode = True
import kondensation  # noqa: E402

G = 9.81
R_L = 288.0

# Fuel rows of the shipped table: FM1, FM2, FR_OK, FR_MK, FC0..FC3, FW, FS1, FS2.
FUELS = {
    0: dict(fm1=3.75, fm2=0.053, fr=0.0032, fr_mk=0.0002, fc=(23.0, 0.015, -0.000007, 0.0142), fw=57, fs1=0.0, fs2=0.0),
    6: dict(fm1=4.94, fm2=0.046, fr=-0.0002, fr_mk=-0.0018, fc=(13.0, 0.014, -0.000011, 0.0093), fw=111, fs1=15.0, fs2=0.0),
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

    def set_wet(self, wet):
        self.r = R_L * (1.0 + (self.f["fr_mk"] if wet else self.f["fr"]) * self.co2)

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
    7: [(0.0, 0.22)],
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



def section(s, gas, t_e, m, t_u, s_h, area_up, wet_set1=False, t_outlet=T_OUTLET, latent=False, mixed=False,
            m_rest=None):
    """Temperatures and pressure terms of one section for one set.

    With the condensation heat a section marches the flue gas that an
    upstream section's march left (m_rest; the whole flow when none marched).

    In wet operation set 1 decides in every pass whether the section
    condenses: when the dew point lies above the reference temperature (the
    inlet in the first pass, the inner wall at the outlet of the pass before
    afterwards), the gas constant of the condensing gas holds.

    With mixed set (set 0 behind a condensing set 1, "interpolieren zwischen
    trocknen und feuchten Bereich") the gas constant of each pass is the
    dry one over the dry length e and the wet one over the rest,
    (R_wet (L - e) + R_dry e) / L, e being where the inner wall reached the
    dew point in the pass before (the whole length before the first pass)."""
    dh, wall, wdw, length, height = s["d"], s["wall"], s["wdw"], s["l"], s["h"]
    area = math.pi * dh * dh / 4.0
    u = math.pi * dh
    dha = dh + 2.0 * wall
    a_a = 8.0 + 0.15 * s["freien"]
    t_m = t_e
    k = 0.0
    temps = []
    a_x = 8.0 if s["freien"] == 0 else 23.0
    t_x = t_u if (s["verb"] or not (s["top"] or s["freien"] > 0)) else t_outlet
    reference = t_e
    alpha_c = 0.0
    tiob_before = 0.0
    dry_length = length
    r_dry = R_L * (1.0 + gas.f["fr"] * gas.co2)
    r_wet = R_L * (1.0 + gas.f["fr_mk"] * gas.co2)
    rest = m_rest
    for _ in range(26):
        before = t_m
        if wet_set1:
            gas.set_wet(gas.tp > reference)
        if mixed:
            if dry_length <= 0.0:
                gas.r = r_wet
            elif dry_length >= length:
                gas.r = r_dry
            else:
                gas.r = (r_wet * (length - dry_length) + r_dry * dry_length) / length
        ai, psi, rho, w = alpha_i(gas, t_m, m, area, dh, s["r"], s["l_nu"])
        if s.get("layers"):
            t_iw = t_m - k / ai * (t_m - t_u)
            wdw, wall, temps = heat_transfer(s["layers"], dh, t_m, k, t_u, t_iw, s_h)
            dha = dh + 2.0 * wall
        k = 1.0 / (1.0 / (ai + alpha_c) + s_h * (wdw + dh / (dha * a_a)))
        cp = gas.cp(t_m)
        kk = k * u * length / (m * cp)
        t_m = t_u + (t_e - t_u) * (1.0 - math.exp(-kk)) / kk
        t_o = t_u + (t_e - t_u) * math.exp(-kk)
        # "Kondensationswärme berücksichtigen": only behind an inner wall below
        # 0 degC in the pass before (none before the first pass).
        alpha_c = 0.0
        if latent and tiob_before < 0.0:
            c = kondensation.march(length, t_u, m_rest or m, m, t_e, wdw, a_a, dh, dha, u, area, s_h, alpha_i=ai,
                                   cp=cp, r=gas.r, p_l=gas.p_l)
            if c is not None:
                t_m, t_o, k, alpha_c, rest = c["t_m"], c["t_o"], c["k"], c["alpha_k"], c["rest"]
        k2 = 1.0 / (1.0 / (ai + alpha_c) + s_h * (wdw + dh / (dha * a_x)))
        reference = t_o - k2 / (ai + alpha_c) * (t_o - t_x)
        tiob_before = reference
        if mixed:
            # The gas temperature X at which the inner wall is at the dew point,
            # and the length over which the gas cools from the inlet to it.
            r = k / ai
            x = (gas.tp - r * t_u) / (1.0 - r)
            q = (t_e - t_u) / (x - t_u)
            e = math.log(q) * cp * m / (u * k) if q > 0.0 else length
            dry_length = min(max(e, 0.0), length)
        if round_to(before, 1000) == round_to(t_m, 1000):
            break
    # The properties belong to the mean temperature the last pass started from.
    ai, psi, rho, w = alpha_i(gas, before, m, area, dh, s["r"], s["l_nu"])
    tiob = reference
    rho_e = gas.rho(t_e)
    w_e = m / (area_up * rho_e)
    rho_o = gas.rho(t_o)
    w_o = m / (area * rho_o)
    p_r = (psi * length / dh + s.get("zeta", 0.0)) * rho / 2.0 * w * w
    p_g = rho_o * w_o * w_o / 2.0 - rho_e * w_e * w_e / 2.0
    p_tot = S_E * p_r + (S_E if p_g > 0 else 1.0) * p_g
    return dict(t_o=t_o, t_m=before, tiob=tiob, ai=ai + alpha_c, k=k, rho=rho, w=w, p_tot=p_tot, a_a=a_a, p_r=p_r,
                p_g=p_g, rho_o=rho_o, w_o=w_o, dh=dh, dha=dha, wdw=wdw, wall=wall, area=area, height=height,
                temps=temps, r=gas.r, wet=gas.r != r_dry, rest=rest)


def section_t_u(s, t_open=ZONE["open"]):
    """Mean ambient temperature of a section (set 1)."""
    rest = 100.0 - s["freien"]
    t = (rest * ZONE["rest"] + s["freien"] * t_open) / 100.0
    if s["freien"] / 100.0 <= 0.25:  # routing 0: at most a quarter outdoors
        t = max(t, 15.0)
    return t


def system(fuel, q, eta, co2, t_w, pw, pw_max, d, wdw_s, wdw_v, freien_unten, freien_oben, layers=None,
           layers_verb=None, zeta_unten=0.0):
    m = round_to((FUELS[fuel]["fm1"] / co2 + FUELS[fuel]["fm2"]) * q / (eta / 100.0) / 1000.0, 1e5)
    sections = [
        dict(verb=True, top=False, d=d, wall=0.001, wdw=wdw_v, l=1.0, h=0.5, r=0.001, l_nu=1.0, freien=0.0),
        dict(verb=False, top=False, d=d, wall=0.005, wdw=wdw_s, l=4.0, h=4.0, r=0.001, l_nu=8.0, freien=freien_unten),
        dict(verb=False, top=True, d=d, wall=0.005, wdw=wdw_s, l=4.0, h=4.0, r=0.001, l_nu=8.0, freien=freien_oben),
    ]
    if layers:
        for sec in sections[1:]:
            sec["layers"] = layers
    if layers_verb:
        sections[0]["layers"] = layers_verb
    # The inlet of the lower chimney section: a branch the whole flow takes.
    sections[1]["zeta"] = zeta_unten
    return m, sections


def case(m, co2, t_w, pw, fuel, sections, temperature_set, kalt, wdw_kopf=None, details=None, wet=False,
         interpolate=False, latent=False):
    t_l = T_L[temperature_set]
    p_l = air_pressure(t_l)
    rho_l = air_density(t_l)
    gas = Gas(fuel, co2, p_l)
    gas0 = Gas(fuel, co2, p_l)
    # Wet operation: the outlet and the open air at Tuo_f, the limit 0 degC.
    t_outlet = -15.0 if wet else T_OUTLET
    area0 = math.pi * sections[0]["d"] ** 2 / 4.0
    t1 = t0 = t_w
    q = pw
    p = 0.0
    tiob_lower = []
    last1 = last0 = None
    rest = None
    for s in sections:
        # Set 1 decides whether the section condenses; with "interpolieren
        # zwischen trocknen und feuchten Bereich" set 0 behind a condensing
        # set 1 interpolates its gas constant by its dry length.
        r1 = section(s, gas, t1, m, section_t_u(s, t_outlet), 1.0, area0, wet, t_outlet, wet and latent, m_rest=rest)
        rest = r1["rest"]
        # Set 0 takes the gas constant set 1 ended with.
        gas0.r = r1["r"]
        r0 = section(s, gas0, t0, m, t_l, S_H, area0, False, t_outlet, mixed=wet and interpolate and r1["wet"])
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
    tiob = t - (t - t_outlet) * k / last1["ai"]
    tirb = min(tiob_lower) if tiob_lower else 9999.0
    tg = 0.0 if wet else gas.tp + gas.zuschlag
    if kalt:
        ok = [round_to(pz, 100) <= round_to(pze, 100)]
    else:
        ok = [round_to(pz, 100) >= round_to(pze, 100),
              round_to(tiob, 10) >= round_to(tg, 10) and round_to(tirb, 10) >= round_to(tg, 10),
              round_to(pz, 100) >= round_to(pb, 100)]
    return dict(pz=pz, pze=pze, pb=pb, tiob=tiob, tirb=tirb, tg=tg, tob=t, wm=last0["w"], ok=all(ok))



# --- The air-flue system: concentric gaps computed segment by segment -------

# Profile defaults: "MaxDistance" is 0.4 m in single occupancy, variant A of
# the segment balance, the DIN correction on.
MAX_DISTANCE = 0.4
# Room-air independent, and the heat generator's fuel type is 0: S_E 1.2.
S_E_LAS = 1.2


def duct_psi(re, r, d):
    """Friction coefficient of the air gap (Colebrook from its own start value)."""
    lam0 = 0.118 * r ** 0.25 / d ** 0.4 if r > 0 else 0.3457 / d ** 0.4
    re = max(re, 2300.0)
    lam, prev = lam0, 0.0
    for _ in range(50):
        if round_to(lam, 1e5) == round_to(prev, 1e5):
            return lam
        prev = lam
        lam = (-2.0 * math.log10(2.51 / (re * math.sqrt(lam)) + r / (3.71 * d))) ** -2
    return lam0


def gap_air(g, t, m_air, p_l):
    """Air properties and the two gap-side coefficients at the mean air temperature."""
    rho = p_l / R_L / (t + 273.15)
    w = m_air / (g["a_gap"] * rho)
    eta = 1.5e-5 + 4.7e-8 * t - 2e-11 * t * t
    lam = 0.0242 + 6.7e-6 * t
    cp = 1011 + 0.05 * t + 0.0003 * t * t
    pr = eta * cp / lam
    re = max(w, 0.5) * g["d_gap"] * rho / eta  # variant A with the DIN correction
    re = max(re, 2300.0)
    psi = duct_psi(re, g["r_gap"], g["d_gap"])
    psi0 = duct_psi(re, 0.0, g["d_gap"])
    nu = (psi / psi0) ** 0.67 * 0.0214 * (re ** 0.8 - 100) * pr ** 0.4 * (1 + g["d_gap"] / g["l_duct"]) ** 0.67
    nu_gi = 0.86 * (g["d_gap"] / g["dha"]) ** 0.16 * nu
    nu_ga = (1 - 0.14 * (g["dha"] / g["dsh"]) ** 0.6) * nu
    return dict(rho=rho, w=w, cp=cp, psi=psi, a_gi=lam * nu_gi / g["d_gap"], a_ga=lam * nu_ga / g["d_gap"])


def las_pass(s, gas, t_m, t_b, m, m_air, length, p_l):
    """Common segment steps 3 to 10 at T_m and the mean air temperature."""
    dh = s["d"]
    area = math.pi * dh * dh / 4.0
    ai, psi, rho, w = alpha_i(gas, t_m, m, area, dh, s["r"], s["l_nu"])
    air = gap_air(s, t_b, m_air, p_l)
    k = 1.0 / ((dh / (s["dha"] * air["a_gi"] * s["M"]) + s["wdw"]) + 1.0 / ai)  # S_H 1
    k_b = 1.0 / ((s["dsh"] / (s["d_o"] * 8.0) + s["r_sh"]) + 1.0 / air["a_ga"])  # alpha_a 8
    cp = gas.cp(t_m)
    kk = k * math.pi * dh * length / (m * cp)
    kb = length * math.pi * s["dsh"] * k_b / (m_air * air["cp"])
    ratio = cp * m / (air["cp"] * m_air)
    return dict(ai=ai, psi=psi, rho=rho, w=w, k=k, kk=kk, kb=kb, ratio=ratio, air=air)


def las_segment(s, gas, t_in, tb_in, t_m, t_u, m, m_air, length, p_l):
    """Variant A: fixed point on the closed counterflow solution of one segment."""
    t_b = tb_in
    tc, td, tbk = t_in + 273.15, tb_in + 273.15, t_u + 273.15
    for n in range(1, 151):
        before = t_m
        x = las_pass(s, gas, t_m, t_b, m, m_air, length, p_l)
        kk, kb, ratio = x["kk"], x["kb"], x["ratio"]
        to_k = (tc * (2 - kb) * (2 - kk) - 2 * kk * (kb * tbk + ratio * tc - 2 * td)) / ((2 - kb) * (2 + kk) - 2 * kk * ratio)
        tb_top = (to_k + tc - td) - (tc - to_k) * 2.0 / kk - 273.15
        t_o = to_k - 273.15
        t_m = (t_in + t_o) / 2.0
        t_b = (tb_top + tb_in) / 2.0
        if round_to(abs(t_m - before), 10) <= 0.1:
            if n == 150:
                raise ArithmeticError("segment does not settle")
            return t_m, t_b, t_o, tb_top
    raise ArithmeticError("segment does not settle")


def las_section(s, gas, t_e, tb_bottom, m, m_air, t_u, t_x, p_l, rho_l, area_up):
    """Temperatures, the flue-side and the air-side pressure terms of a segmented section."""
    l_total = s["l"] + s["l_f"]
    seg, n = l_total, 1
    while seg > MAX_DISTANCE:
        seg /= 2.0
        n *= 2
    t, tb, t_m = t_e, tb_bottom, t_e
    sum_tm = sum_tb = 0.0
    for _ in range(n):
        t_m, t_bm, t, tb = las_segment(s, gas, t, tb, t_m, t_u, m, m_air, seg, p_l)
        sum_tm += t_m
        sum_tb += t_bm
    t_m, t_bm = sum_tm / n, sum_tb / n
    # The final pass over the whole section at the section means.
    x = las_pass(s, gas, t_m, t_bm, m, m_air, l_total, p_l)
    tiob = t - x["k"] / x["ai"] * (t - t_x)
    dh = s["d"]
    area = math.pi * dh * dh / 4.0
    rho_e = gas.rho(t_e)
    w_e = m / (area_up * rho_e)
    rho_o = gas.rho(t)
    w_o = m / (area * rho_o)
    p_r = (x["psi"] * l_total / dh + 0.0) * x["rho"] / 2.0 * x["w"] ** 2
    p_g = rho_o * w_o ** 2 / 2.0 - rho_e * w_e ** 2 / 2.0
    p_tot = S_E_LAS * p_r + (S_E_LAS if p_g > 0 else 1.0) * p_g
    p_h = (s["h"] + s["l_f"]) * G * (rho_l - x["rho"])
    # The air side: it leaves the gap at the lower end and enters at the upper.
    air = x["air"]
    rho_t = p_l / (R_L * (tb + 273.15))
    rho_l_end = p_l / (R_L * (tb_bottom + 273.15))
    w_t = m_air / (s["a_gap"] * rho_t)
    w_l = m_air / (s["a_gap"] * rho_l_end)
    p_hb = (rho_l - air["rho"]) * s["h"] * G
    p_gb = rho_l_end * w_l ** 2 / 2.0 - rho_t * w_t ** 2 / 2.0
    p_rb = (s["l"] * air["psi"] / s["d_gap"] + s["zeta_air"]) * air["rho"] / 2.0 * air["w"] ** 2
    p_totb = 1.2 * p_rb + (1.2 if p_gb >= 0 else 1.0) * p_gb
    return dict(t_o=t, t_m=t_m, tiob=tiob, ai=x["ai"], w=x["w"], tb_top=tb, p_tot=p_tot, p_h=p_h,
                p_air=p_hb + p_totb, wdw=s["wdw"])


class Secant:
    """The module's secant on an assumed temperature: one call per walk."""

    def __init__(self, x, step=0.1, tol=0.01):
        self.x, self.step, self.tol = x, step, tol
        self.x_prev = self.r_prev = 0.0
        self.counter = 0
        self.history = []
        self.best_r = self.best_x = None

    def __call__(self, r):
        if self.counter == 0:
            self.best_r, self.best_x, self.history = abs(r), self.x, []
        elif len(self.history) >= 25:
            self.x, self.tol, self.history, self.counter = self.best_x, self.best_r + 0.01, [], 0
            return True
        self.history.append(self.x)
        if abs(r) < self.best_r:
            self.best_r, self.best_x = abs(r), self.x
        if abs(r) <= self.tol:
            return False
        if r == self.r_prev and self.counter > 0:
            self.x += self.step
            self.counter = 0
            return True
        if self.counter >= 250:
            raise ArithmeticError("no solution")
        x0 = self.x
        if self.counter <= 0:
            self.x = self.x - self.step if r > 0 else self.x + self.step
        else:
            slope = (self.r_prev - r) / (self.x_prev - self.x)
            self.x = self.x - r / slope
        if self.x > 1500:
            self.counter = -self.counter
            self.x = self.x_prev - 15.0
        self.r_prev = r
        self.x_prev = x0
        self.counter += 1
        return True


def las_system(w):
    """Connecting piece and the one chimney section, both concentric in a 0.20 m outer pipe."""
    def concentric(l, h, l_f, l_nu, M, zeta_air):
        d, dsh, t5, inner_wall = 0.13, 0.20, 0.001, 0.001
        a_i = math.pi * (d + 2 * inner_wall) ** 2 / 4.0  # over the inner pipe's wall
        a_gap = math.pi * dsh ** 2 / 4.0 - a_i
        perimeter = math.pi * dsh + math.pi * (d + 2 * inner_wall)
        # With an entered resistance the wall reaches to the outside of the
        # outer pipe, and the outer diameter follows it.
        wall = (dsh - d) / 2.0 + t5
        return dict(d=d, dha=d + 2 * wall, dsh=dsh, d_o=dsh + 2 * t5, r_sh=0.2, wdw=0.12, l=l, h=h,
                    l_f=l_f, r=0.001, l_nu=l_nu, M=M, a_gap=a_gap, d_gap=4 * a_gap / perimeter, r_gap=0.001,
                    l_duct=l, zeta_air=zeta_air, wall=wall)
    n = w.get("abschnitte", 1)
    h = w["hoehe"] / n
    # The chimney sections count the length of their run for the Nusselt
    # number; the topmost stands above the shaft and takes the air inlet's zeta.
    return [concentric(1.0, 0.5, 0.0, 1.0, 1.0, 0.0)] + [
        concentric(h, h, w["l_f"] if i + 1 == n else 0.0, w["hoehe"] + w["l_f"], 2.0,
                   w["zeta_air"] if i + 1 == n else 0.0) for i in range(n)]


def las_walk(sections, gas, t_w, tb, m, m_air, t_u, t_x, p_l, rho_l, area0):
    t = t_w
    out = []
    for s, tx in zip(sections, t_x):
        r = las_section(s, gas, t, tb, m, m_air, t_u, tx, p_l, rho_l, area0)
        out.append(r)
        t, tb = r["t_o"], r["tb_top"]
    return out


def las_case(w, load, code):
    kalt = code & 128 != 0
    fuel, co2, t_w = w["fuel"], w["co2"][load], w["t_w"][load]
    m = round_to((FUELS[fuel]["fm1"] / co2 + FUELS[fuel]["fm2"]) * w["q"][load] / (w["eta"][load] / 100.0) / 1000.0, 1e5)
    m_air = w["ratio"] * m
    t_l = T_L[2 if kalt else 0]
    p_l, rho_l = air_pressure(t_l), air_density(t_l)
    gas = Gas(fuel, co2, p_l)
    sections = las_system(w)
    area0 = math.pi * 0.13 ** 2 / 4.0
    # Every zone of the concentric routing is at 0 degC (column 2): the
    # sections' surroundings, the comparison at the outlet and the air inlet.
    t_zone = 0.0
    results = {}
    # Condition set 1 with its ambient, set 0 with the outside air; the air
    # leaving the gap is sought until the air entering at the top is at the
    # ambient there, from the mean of flue gas and ambient (set 0 starts from
    # the outside air of temperature set 0).
    for set1, t_u, t_start in ((True, t_zone, (t_w + t_zone) / 2.0), (False, t_l, (t_w + T_L[0]) / 2.0)):
        secant = Secant(t_start)
        t_x = [t_u] * (len(sections) - 1) + [t_zone]
        while True:
            walk = las_walk(sections, gas, t_w, secant.x, m, m_air, t_u, t_x, p_l, rho_l, area0)
            if not secant(walk[-1]["tb_top"] - (t_zone if set1 else t_l)):
                break
        results[set1] = walk
    s1, s0 = results[True], results[False]
    pw = 50.0 if kalt else w["pw"][load]
    q = pw + s0[0]["p_tot"] - s0[0]["p_h"]
    pz = sum(r["p_h"] - r["p_tot"] for r in s0[1:])
    pb = sum(r["p_air"] for r in s0)
    pze = pb + q
    top = s1[-1]
    sec = sections[-1]
    tirb = min((r["tiob"] for r in s1[1:-1]), default=9999.0)
    da = sec["d"] + 2.0 * sec["wall"]
    k = 1.0 / (sec["wdw"] + 1.0 / top["ai"] + sec["d"] / (da * 8.0))
    tiob = top["t_o"] - (top["t_o"] - t_zone) * k / top["ai"]
    tg = gas.tp + gas.zuschlag
    if kalt:
        conditions = [round_to(pz, 100) <= round_to(pze, 100)]
    else:
        conditions = [round_to(pz, 100) >= round_to(pze, 100),
                      round_to(tiob, 10) >= round_to(tg, 10) and round_to(tirb, 10) >= round_to(tg, 10),
                      round_to(pz, 100) >= round_to(pb, 100)]
    return dict(m=m, pz=pz, pze=pze, pb=pb, tiob=tiob, tirb=tirb, tg=tg, tob=top["t_o"], wm=s0[-1]["w"],
                ok=all(conditions), conditions=conditions,
                luft=[r["tb_top"] for r in s1] + [r["tb_top"] for r in s0])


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
    # The same chimney as one section of 8 m: the warm set 1 of the top
    # section has another 1/Lambda than its set 0, and the head takes set 1's.
    systems["SchichtenEinAbschnitt"] = dict(systems["Schichten"], ein_abschnitt=True)
    # The standard system as entered in the window (EingabeRundgangTest.cpp):
    # the connecting piece of polypropylene 12 mm, the chimney sections of
    # steel 0.6 mm and a mineral-wool shell of 18 mm, and the 87 degree inlet
    # a new lower section gets, a branch the whole flow takes: zeta =
    # 1.2 (1 - cos 87 degrees), rounded to 1.14.
    systems["Eingegeben"] = dict(systems["Standard"], layers=[(1, 0.0006), (43, 0.018)], layers_verb=[(7, 0.012)],
                                 zeta_unten=round(1.2 * (1.0 - math.cos(math.radians(87.0))), 2))
    # The standard system in wet operation, both settings of the gas constant off.
    systems["StandardFeucht"] = dict(systems["Standard"], wet=True)
    # The same with the gas constant interpolated between the dry and the wet part:
    # in part load set 0 condenses from the inlet of every section.
    systems["StandardFeuchtInterpoliert"] = dict(systems["Standard"], wet=True, interpolate=True)
    # Part load at 140 degC: the lower chimney section of set 0 is dry over a part of its length.
    systems["StandardFeuchtInterpoliertWarm"] = dict(systems["StandardFeuchtInterpoliert"], t_w=(140.0, 140.0))
    # Wet, a cool flue gas and the upper section fully outdoors, whose inner
    # wall falls below 0 degC: with "Kondensationswärme berücksichtigen".
    systems["KondensationswaermeFeucht"] = dict(systems["Standard"], wet=True, latent=True, t_w=(45.0, 35.0),
                                                eta=(96.0, 97.0), co2=(9.0, 8.5), pw=(10.0, 5.0), freien=(0.0, 100.0),
                                                wdw_s=0.02)
    # The same with both chimney sections outdoors and a warmer gas: the lower
    # section, entered at 60 to 80 degC, condenses too.
    systems["KondensationswaermeUntenFeucht"] = dict(systems["KondensationswaermeFeucht"], t_w=(75.0, 80.0),
                                                     freien=(100.0, 100.0))
    for name, w in systems.items():
        print(f"// {name}")
        wdw_kopf = None
        for load, code in ((0, 1), (0, 129), (1, 2), (1, 130)):
            m, sections = system(w["fuel"], w["q"][load], w["eta"][load], w["co2"][load], w["t_w"][load],
                                 w["pw"][load], 50.0, 0.13, w.get("wdw_s", 0.40), 0.05, w["freien"][0], w["freien"][1],
                                 w.get("layers"), w.get("layers_verb"), w.get("zeta_unten", 0.0))
            if w.get("ein_abschnitt"):
                sections = [sections[0], dict(sections[2], l=8.0, h=8.0)]
            kalt = code & 128 != 0
            details = []
            r = case(m, w["co2"][load], w["t_w"][load], 50.0 if kalt else w["pw"][load], w["fuel"], sections,
                     2 if kalt else 0, kalt, wdw_kopf, details, w.get("wet", False), w.get("interpolate", False),
                     w.get("latent", False))
            if w.get("interpolate"):
                print(f"//   {code} gas constant of set 0 per section: " +
                      " ".join(f"{r0['r']:.4f}" for _, r0 in details))
            if w.get("latent"):
                # The sections' own inner walls at their outlets, set 1, with
                # the condensation's coefficient where the wall condenses.
                print(f"//   {code} sections' Tiob set 1: " + " ".join(f"{r1['tiob']:.4f}" for r1, _ in details[1:]))
            if w.get("layers"):
                if wdw_kopf is None:
                    wdw_kopf = details[-1][0]["wdw"]
                for nr, (r1, r0) in enumerate(details[1:]):
                    print(f"//   {code} section {nr}: 1/Lambda set 1 {r1['wdw']:.4f} set 0 {r0['wdw']:.4f}, "
                          f"layers set 1 " + " ".join(f"{t:.4f}" for t in r1["temps"]))
            print(f"{{{code}, {m:.5f}, {r['pz']:.4f}, {r['pze']:.4f}, {r['pb']:.4f}, {r['tiob']:.4f}, "
                  f"{r['tirb']:.4f}, {r['tg']:.4f}, {r['tob']:.4f}, {r['wm']:.5f}, {str(r['ok']).lower()}}},")
    # The air-flue system: the standard heat generator, air/flue-gas ratio 0.95.
    # The air-flue system of LasAnlage.h; the required draught entered.
    las = dict(systems["Standard"], pw=(10.0, 5.0), ratio=0.95, hoehe=6.0, l_f=0.3, zeta_air=0.5)
    for name, w in (("Luftabgas", las), ("LuftabgasZweiAbschnitte", dict(las, abschnitte=2))):
        print(f"// {name}")
        for load, code in ((0, 1), (0, 129), (1, 2), (1, 130)):
            r = las_case(w, load, code)
            print(f"{{{code}, {r['m']:.5f}, {r['pz']:.4f}, {r['pze']:.4f}, {r['pb']:.4f}, {r['tiob']:.4f}, "
                  f"{r['tirb']:.4f}, {r['tg']:.4f}, {r['tob']:.4f}, {r['wm']:.5f}, {str(r['ok']).lower()}}},")
            print("//   conditions " + " ".join(str(c).lower() for c in r["conditions"])
                  + "; air at the top of each gap from the bottom, set 1 then set 0: "
                  + " ".join(f"{t:.4f}" for t in r["luft"]))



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
