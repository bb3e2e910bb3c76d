// The occupancy diagram of multiple occupancy: the chimney as a bar, one
// line of heat generators per occupied floor with their connecting pieces,
// and the numbers of heat generators, pieces and sections. Computed here
// without a toolkit; the pages paint the steps.
#include "app/aufbau/AufBauE.h"

#include <algorithm>
#include <cstdio>

namespace kestrel {

namespace {

constexpr std::uint32_t kOrange = 0xFF8000, kWeiss = 0xFFFFFF, kBlau = 0x0000FF, kHellgelb = 0xFFFF80;

std::string Nummer(const char* format, int a, int b) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

}  // namespace

// Starts by emptying m_Zellen and refills it while drawing, so HitTestCell and GetCellRect answer
// for the latest call, with the W and H it was given. The strokes are listed in painting order: a
// later one lies over an earlier one.
AufbauZeichnung CAufBauE::DrawAlternateHighlight(int W, int H, int flags) {
    m_Zellen.clear();
    AufbauZeichnung z;
    auto rechteck = [&z](int stift, std::uint32_t farbe, bool fuellen, int l, int t, int r, int b) {
        z.striche.push_back({AufbauStrich::Art::Rechteck, stift, farbe, fuellen, {{l, t}, {r, b}}, {}, false});
    };
    auto linie = [&z](std::vector<std::pair<int, int>> punkte) {
        z.striche.push_back({AufbauStrich::Art::Linie, 8, kOrange, false, std::move(punkte), {}, false});
    };
    auto text = [&z](std::uint32_t farbe, int x, int y, std::string t, bool rechts = false) {
        z.striche.push_back({AufbauStrich::Art::Text, 1, farbe, false, {{x, y}}, std::move(t), rechts});
    };

    // The drawing area's frame, in the page's own pen.
    rechteck(1, 0x000000, false, 0, 0, W, H);

    const int floors = m_AnzBelegung.GetValue();
    const int rows = std::min(floors, static_cast<int>(m_BelegAnzWrz.size()));
    auto anzahl = [this](int row) { return m_BelegAnzWrz[static_cast<std::size_t>(row)].GetValue(); };
    // Looks at up to five stored floors, whatever number of floors is set. One floor with four or
    // more heat generators is enough to move the chimney to the right edge and give every line the
    // full width.
    for (int row = 0; row < std::min(5, static_cast<int>(m_BelegAnzWrz.size())); ++row)
        if (anzahl(row) > 3) z.kaminRechts = true;
    if (z.kaminRechts) {
        rechteck(4, kOrange, true, W - 40, 5, W - 20, H - 5);
        z.zeilenHoehe = (H - 50) / std::max(floors, 5);
    } else {
        rechteck(4, kOrange, true, W / 2 - 10, 5, W / 2 + 10, H - 5);
        // The centred chimney reckons with at least six lines, the one at the right with five. For
        // H = 350 and three floors that is 300 / 6 = 50 here and 300 / 5 = 60 there.
        z.zeilenHoehe = (H - 50) / (floors > 5 ? floors : 6);
    }
    int y = H - 10;
    const int xl = z.kaminRechts ? W - 35 : W / 2 - 5;
    int letzte = 0;

    for (int i = 0; i < rows; ++i) {
        const int d = anzahl(i);
        if (d == 0) continue;  // no gap for an empty floor
        const int kind = i < static_cast<int>(m_BelegVerbArt.size()) ? m_BelegVerbArt[static_cast<std::size_t>(i)].GetValue() : 0;
        int x = z.kaminRechts ? W - 40 : W / 2;
        // Direction of the line: -1 runs left, 1 runs right. Beside a centred chimney odd floors
        // go left and even ones right; with the chimney at the right every line goes left.
        const int s = z.kaminRechts || (i + 1) % 2 == 1 ? -1 : 1;
        y -= i == 0 ? 30 : z.zeilenHoehe;
        const bool sammler = kind == 1 && d > 1;
        // Number of the connecting piece next to the chimney, counted down outwards. Three heat
        // generators give 5, or 6 with kind 1, where the outermost one has two pieces as well.
        int L = sammler ? 2 * d : 2 * d - 1;
        for (int k = d; k >= 1; --k) {
            if (kind == 2) {
                if (k > 1)
                    linie({{x, y}, {x + 60 * s, y}, {x + 60 * s, y + 10}, {x + 40 * s, y + 10}, {x + 40 * s, y + 20}});
                else
                    linie({{x + 40 * s, y + 20}, {x + 40 * s, y + 10}, {x + 20 * s, y + 10}});
                // The box moves on by 40. The last branch begins at x + 20 * s, which is the elbow
                // at x + 60 * s of the box before it.
                x += 40 * s;
            } else {
                const int t = x + 35 * s;
                linie({{x, y}, {sammler ? x + 45 * s : t, y}});
                linie({{t, y}, {t, y + (z.kaminRechts ? 10 : 20)}});
                x = t;
            }
            rechteck(1, kOrange, true, x - 15, y + 10, x + 15, y + 35);
            // Floor and position are kept counting from 1. Position d lies next to the chimney and
            // position 1 at the far end, the same numbers the label shows.
            m_Zellen.push_back({x - 15, y + 10, x + 15, y + 35, i + 1, k});
            if (flags & AufbauBeschriftung::kWaerme) text(kWeiss, x - 12, y + 15, Nummer("%d.%d", i + 1, k));
            const bool rechts = s == 1;
            const int u = rechts ? -1 : 1;
            if (flags & AufbauBeschriftung::kVerb) {
                if (k > 1 || sammler) text(kBlau, x + 10 * u - 2, y - 22, Nummer(" %d.%d", i + 1, L--), rechts);
                text(kBlau, x + 2 * u - 2, y + 2, Nummer(" %d.%d", i + 1, L--), rechts);
            }
        }
        if (flags & AufbauBeschriftung::kSchorn) text(kWeiss, xl, y - 20, std::to_string(i + 1));
        letzte = i + 1;
    }
    // The sections above the top floor, stacked upwards so that each stays readable.
    if (flags & AufbauBeschriftung::kSchorn)
        for (int j = 1; j <= m_AbsSchorn.GetValue(); ++j) text(kHellgelb, xl, y - 45 - 20 * (j - 1), std::to_string(letzte + j));
    return z;
}

// Left and top edges belong to a cell, right and bottom edges do not. On a miss floor and position
// keep what the caller had in them.
bool CAufBauE::HitTestCell(int x, int y, int& floor, int& position) const {
    for (const auto& c : m_Zellen)
        if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) {
            floor = c.floor;
            position = c.position;
            return true;
        }
    return false;
}

bool CAufBauE::GetCellRect(CBelegZelle& rect, int floor, int position) const {
    for (const auto& c : m_Zellen)
        if (c.floor == floor && c.position == position) {
            rect = c;
            return true;
        }
    return false;
}

}  // namespace kestrel
