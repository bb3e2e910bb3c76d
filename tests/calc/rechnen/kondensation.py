#!/usr/bin/env python3
"""Reference numbers of the condensation march in RechnenTest.cpp.

The section is marched in segments of at most 0.05 m; in each segment the
wall temperature is sought by a secant search until the heat balance of the
gas, the flow through the wall and the latent heat of the condensed water
agree (EN 13384-1 with condensation, as this program states it). The fixture
of the test: R = 288.576 J/(kg K), c_p = 1080 J/(kg K), alpha_i = 8 W/(m2 K),
p_L = 97000 Pa.

    python3 tests/calc/rechnen/kondensation.py
"""

import math

P_L = 97000.0
R = 288.576
CP = 1080.0
ALPHA_I = 8.0


def round_to(x, f):
    return math.floor(abs(x) * f + 0.5) / f * (1 if x >= 0 else -1)


def p_s(t):
    return 100.0 * math.exp(56.88 - 6891.3 / (t + 273.15) - 5.32 * math.log(t + 273.15))


def share(t, variante):
    eta = (132.7 - 2.6 * t + 0.0133 * t * t) / 100 if variante == 0 else (182 - 2.95 * t + 0.01 * t * t) / 100
    return min(max(eta, 0.1), 0.8)


def march(length, tu, m_q, m, te, rw, alpha_a, dh, dha, u, area, sh, variante=0, alpha_i=ALPHA_I, cp=CP, r=R,
          p_l=P_L):
    """The fixture's section, or any other with its own alpha_i, c_p, R and p_L."""
    alpha, ks, e, k_sum, m_w, t = alpha_i, 0.0, 0.0, 0.0, m_q, te
    grenz = -1.0
    dx = length
    while dx > 0.05:
        dx /= 2.0
    if te >= 80.0:
        return None  # no condensation
    r_o = rw + dh / (dha * alpha_a)
    g_w = u * dx / r_o
    a_s = u * dx
    l_k = m * 2.5e6
    alpha_k = 0.0
    n = round(length / dx)
    for _ in range(n):
        t_b = t - 0.4
        x = (t + t_b) / 2.0
        d_t = t - tu
        m_s = m_w
        t_w = x if ks == 0.0 else x - (x - tu) * ks / alpha
        t_w_prev = t_a_prev = None
        for i in range(1, 10001):
            eta = share(t, variante)
            ks = 1.0 / (1.0 / alpha + r_o * sh)
            f = t - d_t * ks / alpha
            g = t_b - (t_b - tu) * ks / alpha
            s = (p_s(f) / (p_l - p_s(f)) - p_s(g) / (p_l - p_s(g))) * r / 496.0
            q_k = l_k * s * eta
            w = (t_w - tu) * g_w - q_k
            x = t_w + w / (u * alpha_i * dx)
            alpha_k = q_k / ((x - t_w) * a_s)
            alpha = alpha_i + alpha_k
            m_w = m_s - s * m
            t_b = (m_s * cp * t - w) / (m_w * cp)
            t_a = 2.0 * x - t_b
            if i == 1:
                nxt = t_w + 0.2 if t_a < t else t_w - 0.2
            else:
                nxt = t_w_prev - (t_w - t_w_prev) * (t_a_prev - t) / (t_a - t_a_prev)
                if nxt > 273.15:
                    nxt = t_w - 0.1
                if nxt == t_w or nxt == t_w_prev:
                    nxt, alpha, t_b = f, alpha_i, t - 0.2
            t_w_prev, t_a_prev, t_w = t_w, t_a, nxt
            if round_to(t_a, 100) == round_to(t, 100):
                break
        else:
            raise RuntimeError("no convergence")
        kk = ks * u * dx / (m * cp)
        if g < 0.0 and grenz < 0.0:
            grenz = e
        k_sum += kk
        e += dx
        t = t_b
    t_o = t
    t_m = tu + (te - tu) * (1.0 - math.exp(-k_sum)) / k_sum
    rho = p_l / r / (t_m + 273.15)
    return dict(t_o=t_o, t_m=t_m, k=ks, k_sum=k_sum, alpha_k=alpha_k, rest=m_w, grenz=grenz, rho=rho,
                w=m / area / rho)


if __name__ == "__main__":
    for args, variante in (((0.3, -10.0, 0.02, 0.02, 55.0, 0.05, 8.0, 0.15, 0.17, 0.471, 0.01767, 0.5), 0),
                           ((0.3, -10.0, 0.02, 0.02, 55.0, 0.05, 8.0, 0.15, 0.17, 0.471, 0.01767, 0.5), 1),
                           ((0.3, -25.0, 0.02, 0.02, 34.0, 0.05, 8.0, 0.15, 0.17, 0.471, 0.01767, 0.5), 0)):
        r = march(*args, variante=variante)
        print(args[1], args[4], variante, {k: f"{v:.7g}" for k, v in r.items()})
