#!/usr/bin/env python3
"""Reference numbers for the multiple-occupancy test ReferenzMFTest.cpp.

A two-floor system of tests/app/StandardAnlageMF.h with one natural-gas heat
generator per floor (each 20 kW, 140 degC, part load 6 kW, 100 degC, the fan
curve of the heat generator's page: required draught -50 + 50 (m / m ref)^2
Pa, m ref the full- or part-load mass flow), both at full and both at part
load: the balance of EN 13384-2 as this program states it, solved here by
Newton's method on the two mass flows, independently of the program's own
iteration. Gas properties and the cooling of a section come from
referenz.py (EN 13384-1); what multiple occupancy adds is written out below:
the flue gases mix at the junction by heat capacity, the draught of a
heat generator's inlet is the sum of buoyancy minus resistance of the
sections above it, the connecting piece's resistance is required pressure,
the velocity-pressure change is taken against the section above, the
junction and branch coefficients take the joining flow's share of the
combined flow, and the installation room of each floor asks for
Pl (m / m VL)^1.5 (the room's reference is the full-load flow in both
cases). "Eingegeben" is the same system with the walls a user enters on
the construction pages (EingabeRundgangMFTest.cpp): the connecting pieces of
polypropylene 12 mm, the chimney sections of steel 0.6 mm and a mineral-wool
shell of 18 mm, their resistance from the layers at each section's
temperatures as referenz.py computes it. Run it and paste the printed rows
into the test when a formula is meant to change:

    python3 tests/app/reference/referenz_mf.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import referenz as ref  # noqa: E402

_ALPHA_I = ref.alpha_i


def alpha_i_mf(*args):
    # With the minimum-value corrections on, multiple occupancy takes an
    # inner heat-transfer coefficient of at least 4 W/(m2 K).
    a_i, psi, rho, w = _ALPHA_I(*args)
    return max(a_i, 4.0), psi, rho, w


ref.alpha_i = alpha_i_mf

FUEL = 0
# Heat output, efficiency and CO2 (the fuel's proposals), flue-gas temperature of full and part load.
LASTEN = {"Volllast": (20.0, 86.3, 9.2, 140.0), "Teillast": (6.0, 85.78, 8.68, 100.0)}


def mass_flow(q, eta, co2):
    return ref.round_to((ref.FUELS[FUEL]["fm1"] / co2 + ref.FUELS[FUEL]["fm2"]) * q / (eta / 100.0) / 1000.0, 1e5)


M_VL = mass_flow(*LASTEN["Volllast"][:3])
PL, EXPONENT = 4.0, 1.5  # each floor's installation room
ANGLE = 87.0  # the branch entry the section pages propose
T_L = ref.T_L[0]  # temperature set 0, no thermal equilibrium (S_H of the basic data)


def piece(layers=None):
    s = dict(verb=True, top=False, d=0.13, wall=0.001, wdw=0.05, l=1.0, h=0.5, r=0.001, l_nu=1.0, freien=0.0)
    if layers:
        s["layers"] = layers
    return s


def chimney(length, l_nu, freien=0.0, top=False, layers=None):
    s = dict(verb=False, top=top, d=0.25, wall=0.005, wdw=0.40, l=length, h=length, r=0.001, l_nu=l_nu,
             freien=freien)
    if layers:
        s["layers"] = layers
    return s


def sections(layers_verb=None, layers=None):
    """Bottom up; l_nu is the length from the section's inlet up (the accumulated lengths)."""
    return (piece(layers_verb), chimney(3.0, 3.0, layers=layers), piece(layers_verb),
            chimney(3.0, 11.0, layers=layers), chimney(8.0, 11.0, 50.0, True, layers))


SYSTEME = {"Standard": sections(), "Eingegeben": sections([(7, 0.012)], [(1, 0.0006), (43, 0.018)])}
V1, S1, V2, S2, S3 = SYSTEME["Standard"]


def area(s):
    return math.pi * s["d"] ** 2 / 4.0


def junction_zeta(c, phi):
    # J = 1: the branch is the smaller area.
    return 0.03 * (1 - c) ** 2 - (1 + 1.62 * (math.cos(phi) - 1)) * c * c + c * (1 - c)


def branch_zeta(c, phi):
    return c * (1 - c) - (1.2 * (math.cos(phi) - 1) * c * c + 0.92 * (1 - c) ** 2)


def safe(x):
    return ref.S_E * x if x > 0 else x


class Teil:
    """Temperatures and the flow values at the mean temperature of one section."""

    def __init__(self, s, gas, t_e, m, area_up):
        r = ref.section(s, gas, t_e, m, T_L, ref.S_H, area_up)
        _, psi, rho, w = ref.alpha_i(gas, r["t_m"], m, area(s), s["d"], s["r"], s["l_nu"])
        self.s, self.m, self.t_e, self.t_m, self.t_o = s, m, t_e, r["t_m"], r["t_o"]
        self.cp, self.psi, self.rho, self.w = gas.cp(r["t_m"]), psi, rho, w
        self.p_r = psi * s["l"] / s["d"] * rho / 2.0 * w * w
        self.p_h = s["h"] * ref.G * (ref.air_density(T_L) - rho)

    def p_tot(self, up=None, p_j=0.0):
        p_g = up.rho * up.w ** 2 / 2.0 - self.rho * self.w ** 2 / 2.0 if up else 0.0
        self.p_g, self.p_j = p_g, p_j
        return ref.S_E * self.p_r + safe(p_g) + safe(p_j)


def walk(m1, m2, last="Volllast"):
    q, eta, co2, t_w = LASTEN[last]
    m_ref = mass_flow(q, eta, co2)
    gas = ref.Gas(FUEL, co2, ref.air_pressure(T_L))
    v1 = Teil(V1, gas, t_w, m1, area(V1))
    s1 = Teil(S1, gas, v1.t_o, m1, area(V1))
    v2 = Teil(V2, gas, t_w, m2, area(V2))
    t_mix = (v2.cp * m2 * v2.t_o + s1.cp * m1 * s1.t_o) / (v2.cp * m2 + s1.cp * m1)
    s2 = Teil(S2, gas, t_mix, m1 + m2, area(V2))
    s3 = Teil(S3, gas, s2.t_o, m1 + m2, area(S2))
    phi = math.radians(ANGLE)
    c = m2 / (m1 + m2)
    staudruck2 = s2.rho / 2.0 * s2.w ** 2
    d2 = (s3.p_h - s3.p_tot()) + (s2.p_h - s2.p_tot(s3))
    a2 = v2.p_tot(s2, branch_zeta(c, phi) * staudruck2) - v2.p_h
    d1 = d2 + s1.p_h - s1.p_tot(s2, junction_zeta(c, phi) * staudruck2)
    a1 = v1.p_tot(s1, branch_zeta(1.0, phi) * s1.rho / 2.0 * s1.w ** 2) - v1.p_h
    out = []
    for m, d, a in ((m1, d1, a1), (m2, d2, a2)):
        x = m / m_ref
        p_w = -50.0 + 50.0 * x * x
        z = PL * (m / M_VL) ** EXPONENT
        out.append(dict(m=m, pz=d, pze=a + z + p_w, pw=p_w, z=z, a=a))
    return out, dict(v1=v1, s1=s1, v2=v2, s2=s2, s3=s3, t_mix=t_mix)


def residual(m, last):
    out, _ = walk(*m, last)
    return [o["pz"] - o["pze"] for o in out]


def solve(last):
    m = [mass_flow(*LASTEN[last][:3])] * 2
    for _ in range(50):
        f = residual(m, last)
        if max(abs(x) for x in f) < 1e-10:
            break
        h = 1e-7
        jac = []
        for j in range(2):
            mj = list(m)
            mj[j] += h
            fj = residual(mj, last)
            jac.append([(fj[i] - f[i]) / h for i in range(2)])
        # jac[j][i] = d f_i / d m_j
        a, b, c, d = jac[0][0], jac[1][0], jac[0][1], jac[1][1]
        det = a * d - b * c
        dm1 = (f[0] * d - b * f[1]) / det
        dm2 = (a * f[1] - c * f[0]) / det
        m = [m[0] - dm1, m[1] - dm2]
    return m


def main():
    global V1, S1, V2, S2, S3
    for name, teile in SYSTEME.items():
        print(f"// {name}")
        V1, S1, V2, S2, S3 = teile
        rows()


def rows():
    for last in LASTEN:
        m = solve(last)
        out, t = walk(*m, last)
        print(f"// {last}, m ref {mass_flow(*LASTEN[last][:3]):.5f}; floor, m, Pz, Pw, Z, connecting piece")
        for nr, o in enumerate(out, start=1):
            print(f"{{{nr}, {o['m']:.8f}, {o['pz']:.4f}, {o['pw']:.4f}, {o['z']:.4f}, {o['a']:.4f}}},")
        print("// sections bottom up: Te, Tm, To")
        for name in ("s1", "s2", "s3"):
            s = t[name]
            print(f"{{{s.t_e:.4f}, {s.t_m:.4f}, {s.t_o:.4f}}},")


if __name__ == "__main__":
    main()
