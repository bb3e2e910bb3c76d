#!/usr/bin/env python3
"""Expected figures of the combustion-air composite tests, from the formulas
of the joint-air curves and the air needs (m3/h, rounded to 1/10)."""
from decimal import Decimal, ROUND_HALF_UP


def r1(x):
    return float(Decimal(repr(x)).quantize(Decimal("0.1"), rounding=ROUND_HALF_UP))


def k1(v):
    return r1((1.2276e-9 * v**4 + 1.638e-6 * v**3 - 0.0010927 * v**2 + 0.25262 * v - 0.011904) * 1.6)


def k2(v):
    return r1((1.1631e-8 * v**4 - 3.8891e-6 * v**3 - 0.00012541 * v**2 + 0.2427 * v - 0.012207) * 1.6)


def k3(v):
    if v < 60:
        f = 9.6232e-9 * v**5 - 1.668e-6 * v**4 + 0.00013179 * v**3 - 0.0069315 * v**2 + 0.26193 * v - 0.00075162
    elif v <= 80:
        f = 5.1 + (v - 60) * (5.3 - 5.1) / 20
    elif v <= 100:
        f = 5.3 + (v - 80) * (5.3 - 5.1) / 20
    elif v <= 120:
        f = 5.5 + (v - 100) * (5.6 - 5.5) / 20
    else:
        f = 5.6
    return r1(f * 1.6)


for v in (30.0, 70.0, 150.0):
    print(f"V={v}: K1={k1(v)} K2={k2(v)} K3={k3(v)} room={r1(v * 0.25 * 1.6)}")
print("K3(30)", k3(30.0), "K3(90)", k3(90.0), "K3(110)", k3(110.0))
# The tree of the balance test: Q 11 kW; installation room V 40 with windows,
# supply 30, exhaust 20; corridor V 150 door 3; bath V 20 door 6 without
# windows, open fire 0.05 m2; cellar below the bath not reached.
need = r1(11 * 1.6) + 20 + 0 + r1(0.05 * 540)
avail = 30 + r1(40 * 0.25 * 1.6) + k3(150.0) + 0
print("need", need, "avail", round(avail, 1), "balance", round(avail - need, 1))
