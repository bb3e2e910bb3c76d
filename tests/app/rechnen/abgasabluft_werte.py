#!/usr/bin/env python3
"""Expected numbers of the mixing cases in GeraeteAnlageTest.cpp.

The standard system (natural gas, 20 kW, 140 degC, Pw 19.52 Pa) with two
chimney sections of 8 m and, between them, the exhaust-air opening of a
flue-gas/exhaust-air system or a draught stabiliser (secondary-air device at
place 5). Worked out
from the formulas of EN 13384-1 and of the mixing unit as this program states
them, without any code of the program; the section and head formulas are
those of the calculation chain's own reference script, imported from
tests/app/reference. Run it and paste the printed values into the test when a
formula is meant to change:

    python3 tests/app/rechnen/abgasabluft_werte.py

The mixing case (full load, middle temperature set, outside air 0 degC):
  - the flue gas needs at the opening what the heat generator and the
    connecting piece need, less the draught of the lower section;
  - the exhaust air (15 degC, gas constant 288 for its density) enters through
    the 0.1 x 0.15 m opening (zeta 1.2 of a 90 deg bend from the standard's
    table plus 1.5 of the catalogue's transfer opening) and joins the flue gas
    at the junction (zeta by the junction formula, equal areas, angle 0);
  - the room of the standard system has no supply-air resistance, so its
    pressure term is 0 and the exponent of its increase does not matter; a
    room that needs Pl asks, with the exhaust air, Pl (m_L / m_B + 1)^1.5 of
    the opening, m_B = 0.9 m_G the combustion air (the air/flue-gas ratio of
    a gas heat generator), 1.5 the exponent of single occupancy;
  - the exhaust-air flow is the one at which the upper section's draught
    equals what the opening needs;
  - the head's draught and required draught are those at the flue-gas inlet:
    both hold the lower section's draught;
  - the opening divides the chimney into two runs, so each section's Nusselt
    length is its own 8 m.
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "reference"))
import referenz as ref  # noqa: E402

FUEL = 0
Q, ETA, CO2, T_W, PW = 20.0, 86.3, 9.2, 140.0, 19.52
Q_TL, ETA_TL, CO2_TL, T_W_TL, PW_TL = 6.0, 85.78, 8.68, 100.0, 11.67
D = 0.13
AREA = math.pi * D * D / 4.0
T_AL = 15.0            # exhaust-air temperature
A_AL = 0.1 * 0.15      # opening area
ZETA_AL = 1.2 + 1.5    # bend 90 deg + transfer opening
R_AIR = 288.0


def sections():
    return [
        dict(verb=True, top=False, d=D, wall=0.001, wdw=0.05, l=1.0, h=0.5, r=0.001, l_nu=1.0, freien=0.0),
        dict(verb=False, top=False, d=D, wall=0.005, wdw=0.40, l=8.0, h=8.0, r=0.001, l_nu=8.0, freien=0.0),
        dict(verb=False, top=True, d=D, wall=0.005, wdw=0.40, l=8.0, h=8.0, r=0.001, l_nu=8.0, freien=20.0),
    ]


def mass_flow(q, eta, co2):
    f = ref.FUELS[FUEL]
    return ref.round_to((f["fm1"] / co2 + f["fm2"]) * q / (eta / 100.0) / 1000.0, 1e5)


def junction_zeta(m_g, m_total):
    c = m_g / m_total
    j = 1.0  # equal areas
    z = 0.03 * (1 - c) ** 2 - (1 + 1.62 * (j * math.cos(0.0) - 1) - 0.38 * (1 - 1 / j)) * c * c \
        + (2 - 1 / j) * c * (1 - c)
    return ref.round_to(z, 100)


class MixedGas(ref.Gas):
    """The flue gas after the exhaust air joined it."""

    def __init__(self, gas, m_g, m_l):
        super().__init__(FUEL, gas.co2, gas.p_l)
        r_g, h2o_g, co2_g = gas.r, gas.h2o, gas.co2
        self.h2o = (m_g * r_g * h2o_g + m_l * R_AIR * 1.1) / (m_g * r_g + m_l * R_AIR)
        self.co2 = m_g * r_g * (100 - h2o_g) * co2_g / (R_AIR * m_l * (100 - self.h2o) + m_g * r_g * (100 - h2o_g))
        self.r = R_AIR * (1.0 + self.f["fr"] * self.co2)
        p_d = self.h2o / 100.0 * gas.p_l
        self.tp = 4077.9 / (23.6448 - math.log(p_d)) - 236.67


# The draught stabiliser at place 5 (between the sections): group 1 of a
# section of at most 0.022 m2 whose resistance group is 3 or more (a1 400,
# a2 120000), setting pressure 10 Pa, branch coefficient at 90 deg.
A1, A2, P_MIN = 400.0, 120000.0, 10.0


def branch_zeta(m_l, m_total):
    c = m_l / m_total
    j = 1.0
    cos = math.cos(90.0 * 3.141592654 / 180.0)
    return c * (1 - c) * (2 - 1 / j) - ((1.2 * (j * cos - 1) + 0.8 * (1 - j * j) - (j - 1) * cos) * c * c
                                        + 0.92 * (1 - c) ** 2)


def mixing_case(q, eta, co2, t_w, pw, device="opening", pl_room=0.0):
    t_l = ref.T_L[1]
    p_l = ref.air_pressure(t_l)
    rho_l = ref.air_density(t_l)
    gas = ref.Gas(FUEL, co2, p_l)
    m_g = mass_flow(q, eta, co2)
    verb, lower, upper = sections()

    # Heat generator, connecting piece and lower section as in the plain chain.
    t1 = t0 = t_w
    out = {}
    for name, s in (("verb", verb), ("lower", lower)):
        r1 = ref.section(s, gas, t1, m_g, ref.section_t_u(s), 1.0, AREA)
        r0 = ref.section(s, gas, t0, m_g, t_l, ref.S_H, AREA)
        out[name] = (r1, r0)
        t1, t0 = r1["t_o"], r0["t_o"]
    v1, v0 = out["verb"]
    l1, l0 = out["lower"]
    q_in = pw + v0["p_tot"] - v0["height"] * ref.G * (rho_l - v0["rho"])
    pz_lower = l0["height"] * ref.G * (rho_l - l0["rho"]) - l0["p_tot"]
    p_prev = q_in - pz_lower

    c_pl = 1011 + 0.05 * T_AL + 0.0003 * T_AL * T_AL
    rho_al = p_l / R_AIR / (T_AL + 273.15)

    def walk(m_l):
        mixed = MixedGas(gas, m_g, m_l)
        m = m_g + m_l
        temps = []
        for r in (l1, l0):
            cp_g = gas.cp(r["t_m"])
            t_g = r["t_o"]
            temps.append(((T_AL + 273.15) * c_pl * m_l + m_g * cp_g * (t_g + 273.15)) / (c_pl * m_l + m_g * cp_g)
                         - 273.15)
        t_m1, t_m0 = temps
        rho_m = p_l / mixed.r / (t_m0 + 273.15)
        w_m = m / AREA / rho_m
        if device == "opening":
            zeta = junction_zeta(m_g, m)
            w_al = m_l / A_AL / rho_al
            dp = ref.S_E * ((zeta + 1) * rho_m * 0.5 * w_m * w_m + ZETA_AL * rho_al * 0.5 * w_al * w_al) + p_prev
            dp += pl_room * (m_l / (0.9 * m_g) + 1.0) ** 1.5
        else:
            zeta = branch_zeta(m_l, m) if m_l > 0 else 0.0
            dp = A2 * m_l * m_l + A1 * m_l + max(P_MIN, p_prev) + (zeta + 1) * ref.S_E * rho_m * 0.5 * w_m * w_m
        u1 = ref.section(upper, mixed, t_m1, m, ref.section_t_u(upper), 1.0, AREA)
        u0 = ref.section(upper, mixed, t_m0, m, t_l, ref.S_H, AREA)
        pz = u0["height"] * ref.G * (rho_l - u0["rho"]) - u0["p_tot"]
        return dict(pz=pz, pze=dp, t_m0=t_m0, t_m1=t_m1, mixed=mixed, u1=u1, u0=u0, v_l=m_l / rho_al * 3600.0,
                    zeta=zeta)

    # Bisection on the surplus Pz - Pze, which falls as more exhaust air joins.
    lo, hi = 0.0, 0.2
    for _ in range(200):
        mid = (lo + hi) / 2
        r = walk(mid)
        if r["pz"] - r["pze"] > 0:
            lo = mid
        else:
            hi = mid
    m_l = (lo + hi) / 2
    if m_l < 1e-9:
        return None  # no surplus at the device: nothing mixes in
    r = walk(m_l)
    u1 = r["u1"]
    a_a = 23.0 if u1["a_a"] > 8.0 else 8.0
    da = u1["dh"] + 2.0 * u1["wall"]
    k = 1.0 / (u1["wdw"] + 1.0 / u1["ai"] + u1["dh"] / (da * a_a))
    tiob = u1["t_o"] - (u1["t_o"] - ref.T_OUTLET) * k / u1["ai"]
    tg = r["mixed"].tp + r["mixed"].zuschlag
    # The head counts from the flue-gas inlet: the lower section's draught in both sums.
    return dict(m_l=m_l, v_l=r["v_l"], t_m=r["t_m0"], h2o=r["mixed"].h2o, pze=r["pze"] + pz_lower, tg=tg, tiob=tiob,
                tob=u1["t_o"], tg_ohne=gas.tp + gas.zuschlag, pz_unten=pz_lower, zeta=r["zeta"])


def main():
    cases = (("full load (9)", (Q, ETA, CO2, T_W, PW)), ("part load (10)", (Q_TL, ETA_TL, CO2_TL, T_W_TL, PW_TL)))
    for device, pl, (label, args) in ((d, pl, c) for d, pl in (("opening", 0.0), ("stabiliser", 0.0),
                                                                 ("opening, room Pl 4 Pa", 4.0)) for c in cases):
        r = mixing_case(*args, device=device.split(",")[0], pl_room=pl)
        if r is None:
            print(f"// {device}, {label}: no flow")
            continue
        print(f"// {device}, {label}: mL {r['m_l']:.6f} kg/s, VL {r['v_l']:.3f} m3/h, tM {r['t_m']:.3f}, "
              f"H2O {r['h2o']:.4f} %, Pz = Pze {r['pze']:.4f}, Tg {r['tg']:.3f} (without exhaust air "
              f"{r['tg_ohne']:.3f}), Tiob {r['tiob']:.3f}, Tob {r['tob']:.3f}, zeta {r['zeta']:.2f}, "
              f"draught of the lower section {r['pz_unten']:.4f}")

if __name__ == "__main__":
    main()
