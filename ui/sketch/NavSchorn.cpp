// The symbols of the chimney sections: flue, walls, air gap, duct, foot with
// the inlet, entry angle, exhaust-air opening, top extension and the link
// between the two columns of a trouser-piece system.
#include "ui/sketch/Navigate.h"

#include "foundation/values/QMTBase.h"

#include <QPen>

#include <algorithm>

namespace kestrel {

using namespace skizze;

namespace {
const QColor kGrau(192, 192, 192);
const QColor kWeiss(255, 255, 255);

// Sections are numbered from 1, and a number outside the counted range is pulled back into it.
// With one counted section, segments 2 and 3 of a bent chimney therefore still read section 1. If
// fewer sections are stored than counted, an empty default section is returned.
const SkizzenAbschnitt& Abschnitt(const CSkizzenKontext& k, int number) {
    static const SkizzenAbschnitt none;
    const SkizzenDaten& d = k.D();
    const int counted = std::max(d.Gezaehlt(), 1);
    const int index = std::clamp(number, 1, counted) - 1;
    return index < d.AnzahlAbschnitte() ? d.schorn[static_cast<std::size_t>(index)] : none;
}

QString Winkel(double value) {
    if (value == 0.0) return QStringLiteral("90");
    return QString::number(value, 'g', 10).trimmed();
}
}  // namespace

// A number above the count of sections stands for the top extension. With two columns the node is
// drawn twice, and the second pass leaves out label box, click rectangle and marking, which belong
// to the first.
void CNavSchornNeu::DrawSymbol(CSkizzenKontext& k) {
    const SkizzenDaten& d = k.D();
    const int n = d.Gezaehlt();
    const bool firstColumn = m_bSecondPass == 0;
    k.p->save();
    QPen pen(Qt::black);
    pen.setWidth(k.print ? 2 : 1);
    k.p->setPen(pen);
    if (m_nNumber > n) {
        // The top extension.
        const bool fanOnCollector = d.sauger.gezeigt && d.sauger.sammler;
        // A fan sitting directly on the column halves the extension from 180 to 90 units. With a
        // collector nothing is drawn, yet the attach point still rises by 180 below.
        const int parts = d.sauger.gezeigt && !d.sauger.sammler ? 2 : 1;
        const int x = k.attachX, y = k.attachY;
        if (!fanOnCollector) {
            Rechteck(k, x, y + 180 / parts, x + 50, y, kGrau, Schraffur::Cross, QColor(0, 128, 0));
            if (firstColumn) m_Rect = {x, y, x + 50, y + 180 / parts};
        }
        if (firstColumn && k.withTexts && m_pComponent) {
            const int bx = OpenBand(k, 2, Str(10269));
            ZeilenForm form;
            form.maxLines = 6;
            form.labelRight = 86, form.valueLeft = 91, form.valueRight = 181, form.unitX = 183;
            form.titel = ZeilenForm::Titel::Abschnitt;
            WertZeilen(k, *m_pComponent, bx, BandTop(k, 2), form);
        }
        k.attachY += 180 / parts;
        k.p->restore();
        if (firstColumn) InvertIfMarked(k);
        return;
    }

    k.chimneyHasBend = 0;
    for (int i = 0; i < n && i < d.AnzahlAbschnitte(); ++i)
        if (d.schorn[static_cast<std::size_t>(i)].bogen) k.chimneyHasBend = 1;
    const int y0 = k.attachY;
    const int height = k.schornHeight;
    const int number = m_nNumber;
    int rectY0 = y0;
    if (!k.chimneyHasBend) {
        DrawSegment(k, number, height, false, true);
    } else if (n == 1) {
        const int h = height / 3;
        for (int s = 1; s <= 3; ++s) DrawSegment(k, s, h, s == 2, s == 1);
    } else if (n == 2) {
        if (number == 1) {
            // The first call draws both sections as three pieces of two thirds each: with a height
            // of 300 that is 3 * 200 = 600. The second call then only adds its label.
            const int h = 2 * height / 3;
            for (int s = 1; s <= 3; ++s) DrawSegment(k, s, h, s == 2, s == 1);
        } else {
            // The first section drew both: only the label box here.
            if (firstColumn && k.withTexts && m_pComponent) DrawSegment(k, 0, 0, false, true);
            // The attach point already stands above both sections, so the rectangle of section 2
            // starts one height lower.
            rectY0 = y0 - height;
        }
    } else {
        DrawSegment(k, number, height, number == 2, true);
    }
    m_nNumber = number;
    if (firstColumn) {
        // A slanted piece has moved attachX 50 to the right, so the left edge lies 31 + 50 = 81
        // away to take in the part below the bend.
        const int left = k.attachX - (k.chimneyHasBend ? 81 : 31);
        m_Rect = {left, rectY0, k.attachX + 81, std::min(rectY0 + height, 1040)};
    }
    k.p->restore();
    if (firstColumn) InvertIfMarked(k);
}

// Segment 0 draws the label box only.
void CNavSchornNeu::DrawSegment(CSkizzenKontext& k, int segment, int height, bool slanted, bool label) {
    const SkizzenDaten& d = k.D();
    const bool firstColumn = m_bSecondPass == 0;
    if (label && firstColumn && k.withTexts && m_pComponent && (segment == 0 || segment <= k.schornCount)) {
        const int bx = OpenBand(k, 2, Titel(10327, m_nNumber));
        ZeilenForm form;
        form.maxLines = 6;
        form.labelRight = 86, form.valueLeft = 91, form.valueRight = 181, form.unitX = 183;
        form.titel = ZeilenForm::Titel::Abschnitt;
        WertZeilen(k, *m_pComponent, bx, BandTop(k, 2), form);
    }
    if (segment == 0) return;
    const int x = k.attachX, y = k.attachY, H = height;
    const bool pair = d.hosenstueck == 1;  // a column of two
    const int E = pair ? 25 : 50;
    const bool foot = segment == 1 && k.verbCount > 0;
    const SkizzenAbschnitt& section = Abschnitt(k, segment);
    const int inlet = d.AnzahlAbschnitte() > 0 ? d.schorn.front().eintritt : 0;
    // The split connecting piece ends in two branches whose tops lie 96 apart (y + 46 and y - 50
    // in CNavRohrNeu::DrawSymbol). attachY holds the upper one, which serves the second column, so
    // the first column goes down by 96 to meet the lower.
    const int yFoot = foot && firstColumn && pair ? y - 96 : y;

    // Combustion-air duct walls.
    if (section.luftLeitung) {
        const QColor fill = k.Farbe() ? QColor(0, 192, 0) : kWeiss;
        const auto strip = [&](std::initializer_list<QPoint> points) { Polygon(k, points, fill, Schraffur::BDiagonal); };
        if (foot) {
            // If the first section has eintritt set, the foot starts at the lower edge of the
            // inlet; otherwise it reaches down to 50.
            const int from = inlet ? y - 50 : 50;
            // The foot's top is the fixed height H + 50, not y + H, and the next piece has to
            // start there: with H = 300 at 350.
            Rechteck(k, x - 8, H + 50, x, from, fill, Schraffur::BDiagonal);
            Rechteck(k, x + E, H + 50, x + E + 8, from, fill, Schraffur::BDiagonal);
        } else if (slanted) {
            strip({{x - 8, y}, {x, y}, {x + 50, y + H}, {x + 42, y + H}});
            strip({{x + 50, y}, {x + 58, y}, {x + 108, y + H}, {x + 100, y + H}});
        } else {
            Rechteck(k, x - 8, y + H, x, y, fill, Schraffur::BDiagonal);
            Rechteck(k, x + 50, y + H, x + 58, y, fill, Schraffur::BDiagonal);
        }
    }

    // The walls come before the flue because the air gap can fill x - 16 to x, the very place of
    // the flue's inlet stub, and would cover it.
    DrawWalls(k, segment, H, slanted, foot, x, foot ? yFoot : y);

    // The flue.
    const bool shaftFlue = d.Ziffer(7) == 1 && d.Ziffer(1) >= 1 && d.Ziffer(1) <= 3;
    const QColor flue = k.Farbe() && shaftFlue ? kGrau : kWeiss;
    if (foot) {
        const int yy = yFoot;
        if (!inlet)
            Polygon(k, {{x, 50}, {x, yy - E}, {x - 16, yy - E}, {x - 16, yy}, {x, yy}, {x, H + 50}, {x + 50, H + 50},
                        {x + 50, 50}},
                    flue);
        else
            Polygon(k, {{x, yy - 50}, {x - 16, yy - 50}, {x - 16, yy}, {x, yy}, {x, H + 50}, {x + 50, H + 50},
                        {x + 50, yy - 50}},
                    flue);
    } else if (slanted) {
        Polygon(k, {{x, y}, {x + 50, y + H}, {x + 100, y + H}, {x + 50, y}}, flue);
    } else {
        Polygon(k, {{x, y}, {x, y + H}, {x + 50, y + H}, {x + 50, y}}, flue);
    }

    // The link between the two columns.
    if (!firstColumn && segment == 1) {
        // The second column lies 120 to the right of the first, so x - 120 is the first flue's
        // left edge. The other link begins at x - 151, the outer wall edge of the first column,
        // and ends at the stub of this one.
        if (d.hosenstueck == 2)
            Rechteck(k, x - 120, y, x + 50, 42, flue);
        else
            Rechteck(k, x - 151, y, x - 16, y - E, k.Farbe() ? kGrau : kWeiss);
    }

    // The attach point for the next segment.
    if (foot) k.attachY = H + 50;
    else k.attachY += H;
    if (slanted) k.attachX += 50;
    if (!firstColumn && segment != 1) {
        k.savedAttachY += H;
        if (slanted) k.savedAttachX += 50;
    }
}

void CNavSchornNeu::DrawWalls(CSkizzenKontext& k, int segment, int H, bool slanted, bool foot, int x, int y) {
    const SkizzenDaten& d = k.D();
    const SkizzenAbschnitt& section = Abschnitt(k, segment);
    const bool routing = section.luftFuehrung != 0;
    if (!routing && d.Ziffer(2) == 2) return;
    // The outer wall edges stay 31 from the flue. K moves the inner edge: 0 leaves 16 units for
    // the air gap and a wall of 15, while 16 brings the wall up to the flue.
    const int K = routing ? 0 : 16;
    // Duct wall and gap together fill 16 units: 8 + 8 with a duct, 0 + 16 without.
    const int a = section.luftLeitung ? 8 : 0;
    const int D = section.luftLeitung ? 8 : 16;
    const bool inlet = d.AnzahlAbschnitte() > 0 && d.schorn.front().eintritt != 0;

    const QColor wall = k.Farbe() ? QColor(255, 0, 0) : QColor(0, 0, 0);
    if (foot) {
        const int G = d.hosenstueck == 1 ? 23 : 50;
        // Q widens the wall opening by 12 above and below, the width of the air strips that
        // CNavRohrNeu::DrawSymbol lays along the pipe; a 50-unit opening becomes 74.
        const int Q = d.Ziffer(1) == 2 ? 12 : 0;
        Polygon(k, {{x - 31, 15}, {x + 81, 15}, {x + 81, H + 50}, {x - K + 66, H + 50}, {x - K + 66, 40},
                    {x + K - 16, 40}, {x + K - 16, y - G - Q}, {x - 31, y - G - Q}},
                wall, Schraffur::BDiagonal);
        Polygon(k, {{x + K - 16, y + Q}, {x + K - 16, H + 50}, {x - 31, H + 50}, {x - 31, y + Q}}, wall,
                Schraffur::BDiagonal);
    } else if (slanted) {
        Polygon(k, {{x + K - 16, y}, {x + K + 34, y + H}, {x + 19, y + H}, {x - 31, y}}, wall, Schraffur::BDiagonal);
        Polygon(k, {{x - K + 66, y}, {x - K + 116, y + H}, {x + 131, y + H}, {x + 81, y}}, wall, Schraffur::BDiagonal);
    } else {
        Rechteck(k, x - 31, y + H, x + K - 16, y, wall, Schraffur::BDiagonal);
        Rechteck(k, x - K + 66, y + H, x + 81, y, wall, Schraffur::BDiagonal);
    }

    if (routing) {
        k.p->save();
        k.p->setPen(Qt::NoPen);
        const QColor gap = k.Farbe() && d.Ziffer(1) == 3 ? QColor(0, 0, 255) : kWeiss;
        if (foot) {
            const int from = inlet ? y - 50 : 50;
            Rechteck(k, x - a - D, H + 50, x - a, from, gap);
            Rechteck(k, x + a + 50, H + 50, x + a + D + 50, from, gap);
            if (inlet) Rechteck(k, x - 16, y - 50, x + 66, 40, gap);
            else Rechteck(k, x - 16, 50, x + 66, 40, gap);
        } else if (slanted) {
            Polygon(k, {{x - a, y}, {x - a + 50, y + H}, {x - a - D + 50, y + H}, {x - a - D, y}}, gap);
            Polygon(k, {{x + a + 50, y}, {x + a + 100, y + H}, {x + a + D + 100, y + H}, {x + a + D + 50, y}}, gap);
        } else {
            Rechteck(k, x - a - D, y + H, x - a, y, gap);
            Rechteck(k, x + a + 50, y + H, x + a + D + 50, y, gap);
        }
        k.p->restore();
    }

    // The entry angle, over the walls so that they do not cover it.
    if (foot && k.withTexts) {
        QFont symbol = k.symbolFont;
        // Ending before the foot's wall, which starts at x - 31.
        Text(k, x - D - 270, y - 70, x - 35, y - 270, Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip,
             QStringLiteral("γ=") + Winkel(d.eintrittsWinkel) + QStringLiteral("°"), &symbol);
    }

    if (segment == 1 && d.abgasAbluft) {
        // The opening sits 170 below y, or at 40 if that would fall to zero or less: y = 260 gives
        // 90 to 140, y = 150 gives 40 to 90. CNavAbgasABL::DrawSymbol derives its click rectangle
        // with the same numbers, so both must change together.
        const int b = y - 170 > 0 ? y - 170 : 40;
        Rechteck(k, x - 31, b + 50, x + 1, b, kWeiss);
    }
}

}  // namespace kestrel
