#!/usr/bin/env python3
"""Expected values of GeraeteTest.cpp, worked out from the formulas of the
fan, the heat exchanger and the mixing unit (not from the C++ code)."""
import math


def round_to(x, f):
    # RoundTo: half away from zero.
    return math.floor(abs(x) * f + 0.5) / f * (1 if x >= 0 else -1)


# Fan: p_L 100000, R 300, t 150.04 -> 150.0, m 0.01, A 0.005, S_E 1.5,
# available draught 3.456 -> 3.46, P_D 25 (fuel test on a new fan),
# rho2 0.9, w2 2.0, rho3 0.85.
t = round_to(150.04, 10)
rho = 100000 / 300 / (t + 273.15)
w = 0.01 / 0.005 / rho
V = round_to(0.01 / rho * 3600, 10)
zeta_d = 2 * 25.0 / 0.9 / 2.0 ** 2 / 1.5
for zeta, name in ((zeta_d, 'throttle'), (zeta_d + 0.7, 'throttle+combined')):
    pf = round_to(1.5 * zeta * 0.5 * 0.85 * w * w - 3.46, 100)
    print(f'fan {name}: rho {rho:.12g} V {V} zeta_D {zeta_d:.12g} P_F {pf}')
print('fan multiple: P_F', round_to(25.0 - 3.46, 100))

# Heat exchanger: p_L 101325 (basic data), S_E 1.5 (basic data), R 300,
# t_E 150, m 0.02 (0.015 flue gas + 0.005 air), t_A 60 full load, P_F 12
# inlet round 0.2 m, outlet round 0.15 m, downstream area 0.03, upstream 0.05,
# transitions manual: inlet zeta 0.4, outlet zeta 0.25.
pL = 101325.0
# The areas with pi as the cross-section geometry takes it, 3.141592654.
PI = 3.141592654
aE = PI * 0.2 ** 2 / 4
aA = PI * 0.15 ** 2 / 4
print(f'wt: aA {aA:.12g}')
m = 0.02
rhoE = pL / 300 / (150 + 273.15)
wE = m / aE / rhoE
rhoA = pL / 300 / (60 + 273.15)
wA = m / aA / rhoA
pE = 0.4 * rhoE / 2 * wE ** 2
pA = 0.25 * rhoA / 2 * wA ** 2
total = 1.5 * pE + 1.5 * pA
print(f'wt: rhoE {rhoE:.12g} wE {wE:.12g} rhoA {rhoA:.12g} wA {wA:.12g} pE {pE:.12g} pA {pA:.12g}')
print(f'wt: total {total:.12g} dP {total + 12:.12g} V {m / rhoA * 3600:.12g}')

# Mixing unit: rectangular opening 0.1 x 0.15.
print('opening dh', 4 * 0.1 * 0.15 / (2 * (0.1 + 0.15)))

# Mixing unit: 0.002 kg/s of exhaust air (1.1 % water vapour, R_L 288) into
# 0.01 kg/s of flue gas (R 300, 10 % water vapour): the mixture is drier, so
# its dew point is lower.
h2o = (0.01 * 300 * 10 + 0.002 * 288 * 1.1) / (0.01 * 300 + 0.002 * 288)
print(f'mix: h2o {h2o:.12g}')
# Exhaust-air volume flow at 20 degC (p_L 101325, fixed R 288).
rho_l = 101325 / 288 / (20 + 273.15)
print(f'mix: rhoL {rho_l:.12g} V_L {0.002 / rho_l * 3600:.12g}')

# Heat exchanger at part load with its part-load flag: t_A 45, P_F 4 (the
# inlet side is the same as at full load).
rhoA45 = pL / 300 / (45 + 273.15)
wA45 = m / aA / rhoA45
pA45 = 0.25 * rhoA45 / 2 * wA45 ** 2
total45 = 1.5 * pE + 1.5 * pA45
print(f'wt part load: rhoA {rhoA45:.12g} pA {pA45:.12g} total {total45:.12g} dP {total45 + 4:.12g} '
      f'V {m / rhoA45 * 3600:.12g}')

# Mixing unit with a gas constant of air other than 288 in the basic data
# (300): the exhaust air's density still takes the fixed 288, so V_L stays.
print(f'mix with R_L 300: V_L {0.002 / rho_l * 3600:.12g}')
