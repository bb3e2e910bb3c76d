// The symbols of the head (with building, results and fan), the heat
// generators, connecting pieces and further components.
#include "ui/sketch/Dib.h"
#include "ui/sketch/Navigate.h"

#include "foundation/values/QMTBase.h"

#include <QPen>

#include <algorithm>
#include <cmath>

namespace kestrel {

using namespace skizze;

namespace {
const QColor kGrau(192, 192, 192);
const QColor kWeiss(255, 255, 255);
const QColor kSchwarz(0, 0, 0);

QColor Farbe(const CSkizzenKontext& k, const QColor& colour, const QColor& blackWhite = kWeiss) {
    return k.Farbe() ? colour : blackWhite;
}

// The pen of a symbol, in sketch units.
void Stift(CSkizzenKontext& k, int width) {
    QPen pen(kSchwarz);
    pen.setWidth(width);
    k.p->setPen(pen);
}

// A picture upright into a rectangle of sketch units with (x, y) its lower left corner.
bool Bild(CSkizzenKontext& k, CDib& dib, int x, int y, int width, int height) {
    // The sketch's y axis points up, so (x, y) is the lower left corner, while the mapped device
    // rectangle has its origin at the upper left. The transform is switched off for drawing, or it
    // would be applied a second time and mirror the picture.
    const QRect device = k.frame.mapRect(QRectF(x, y, width, height)).toAlignedRect();
    k.p->save();
    k.p->resetTransform();
    const bool drawn = dib.Draw(*k.p, device.x(), device.y(), device.width(), device.height());
    k.p->restore();
    return drawn;
}

ZeilenForm Spalten86() {
    ZeilenForm form;
    form.labelRight = 86;
    form.valueLeft = 91;
    form.valueRight = 181;
    form.unitX = 183;
    return form;
}

int Counted(const CSkizzenKontext& k) { return k.D().Gezaehlt(); }
}  // namespace

// --- Head -------------------------------------------------------------------------------

void CNavKopfNeu::DrawBuilding(CSkizzenKontext& k) {
    const SkizzenDaten& d = k.D();
    // wall is the right edge of the house wall, roof the length of the two ceilings that end at
    // it. Both change together, which keeps the ceilings' left end nearly in place: 1200 - 10 -
    // 550 = 640 and 910 - 10 - 250 = 650.
    int wall = 1200, roof = 550;
    const int n = Counted(k);
    double jacket = 0.0;
    for (int i = 0; i < n && i < d.AnzahlAbschnitte(); ++i)
        if (d.schorn[static_cast<std::size_t>(i)].vollstaendig) jacket += d.schorn[static_cast<std::size_t>(i)].mantelFlaeche;
    // The sum is divided by 100 and rounded to one decimal before it is compared with 0.75. A raw
    // sum of 74 gives 0.7 and stays below, while 75 gives 0.8 and passes.
    jacket = std::round(jacket / 100.0 * 10.0) / 10.0;
    if (d.betriebsweise == 0) {
        if (jacket >= 0.75 || d.lage == 1) wall = 910, roof = 250;
        else if (d.lage == 2) wall = 900, roof = 240;
    } else if (jacket >= 0.75 || d.lage != 0) {
        const bool duct = !d.schorn.empty() && d.schorn.front().luftLeitung;
        wall = duct ? 910 : 900;
        roof = duct ? 250 : 240;
    }
    k.p->save();
    const QColor wallColour = Farbe(k, QColor(128, 128, 0));
    if (d.betriebsweise == 1 && d.lage != 0) {
        Stift(k, 10);
        // The uppermost of the three lines is 7 longer if the last counted section has a bend. The
        // range test on n keeps the index n - 1 inside the array when no section is counted or
        // fewer are stored.
        const bool bend = n >= 1 && n <= d.AnzahlAbschnitte() && d.schorn[static_cast<std::size_t>(n - 1)].bogen;
        Linie(k, wall, 300, wall + 83, 300);
        Linie(k, wall, 500, wall + 83, 500);
        Linie(k, wall, 700, wall + (bend ? 90 : 83), 700);
    }
    Stift(k, k.print ? 2 : 1);
    Polygon(k, {{wall, 10}, {wall, 850}, {wall - 10, 850}, {wall - 10, 10}}, wallColour, Schraffur::DiagCross);
    Rechteck(k, 210, 20, 1200, 0, wallColour, Schraffur::DiagCross);
    if (k.verbCount > 0 && d.Ziffer(2) != 2) {
        Rechteck(k, wall - 10 - roof, 750, wall - 10, 740, wallColour, Schraffur::DiagCross);
        Rechteck(k, wall - 10 - roof, 450, wall - 10, 440, wallColour, Schraffur::DiagCross);
    }
    Polygon(k, {{wall + 50, 830}, {wall - 330, 1000}, {wall - 340, 980}, {wall + 40, 810}},
            Farbe(k, QColor(128, 0, 0)), Schraffur::DiagCross);
    k.p->restore();
}

void CNavKopfNeu::DrawErgebnis(CSkizzenKontext& k) {
    if (!k.withTexts || !m_pComponent) return;
    const int x = OpenBand(k, 1, Str(10402));
    ZeilenForm form;
    form.cursor = -1;  // the head answers from line 100
    form.lastLine = 105;
    form.unitX = 185;
    form.noClip = true;
    WertZeilen(k, *m_pComponent, x, BandTop(k, 1), form);
}

// Fills the top band with the head's lines up to 99, ten numbers to a box. A further box opens
// only when the listing reaches a multiple of ten, so the band's x is moved by hand here rather
// than through OpenBand.
void CNavKopfNeu::DrawRechenErgebnis(CSkizzenKontext& k) {
    if (!k.withTexts || !m_pComponent) return;
    const SkizzenDaten& d = k.D();
    const int h = k.lineHeight;
    int& bandX = k.bandX[3];
    int x0 = bandX + 4;
    int y = 1240 - h;
    DrawLabelBox(k, bandX, 1250, Str(d.sauger.din && d.sauger.gezeigt ? 10775 : 10298), false);
    int cursor = 0;
    bool first = true;
    ValueLine line;
    while (true) {
        line = {};
        const int before = cursor;
        if (m_pComponent->GetShownValueLine(cursor, line, k.Schritt(), k.withResults) == 0) break;
        // The head's cursor is no line counter: it tells the number itself.
        const int number = line.nummer >= 0 ? line.nummer : before;
        if (number > 99) break;
        QString label = QString::fromStdString(line.label);
        QString group;
        // A label "A@B" gives the label A and the group B. The group is used only when this line
        // opens a box, as its title.
        if (const qsizetype at = label.indexOf(QLatin1Char('@')); at >= 0) {
            group = label.mid(at + 1);
            label = label.left(at);
        }
        if (number % 10 == 0 && !first) {
            bandX += k.boxWidth - 1;
            x0 += k.boxWidth - 1;
            DrawLabelBox(k, bandX, 1250, group, false);
            y = 1240 - h;
        }
        first = false;
        const QString value = QString::fromStdString(line.value);
        // An empty line of the listing keeps its place and shows nothing.
        if (line.label.empty() && line.value.empty() && line.unit.empty()) {
            y -= h;
            continue;
        }
        k.p->save();
        if (k.Farbe()) {
            QString text = value;
            if (const qsizetype comma = text.indexOf(QLatin1Char(',')); comma >= 0) text[comma] = QLatin1Char('.');
            const bool negative = text.trimmed().toDouble() < 0.0;
            k.p->setPen(Qt::NoPen);
            Rechteck(k, x0, y, x0 + 216, y - h, negative ? QColor(255, 0, 0) : QColor(0, 255, 0));
            k.p->setPen(negative ? kWeiss : kSchwarz);
        } else {
            k.p->setPen(kSchwarz);
        }
        // The condition labels ("Tiob - Tg") are longer than the value boxes' ones.
        Text(k, x0, y, x0 + 100, y - h, Qt::AlignRight | Qt::AlignVCenter, label);
        TextAt(k, x0 + 100, y, QStringLiteral("="));
        Text(k, x0 + 104, y, x0 + 180, y - h, Qt::AlignRight | Qt::AlignVCenter, value);
        TextAt(k, x0 + 182, y, QString::fromStdString(line.unit));
        k.p->restore();
        y -= h;
    }
}

void CNavKopfNeu::DrawSymbol(CSkizzenKontext& k) {
    const SkizzenDaten& d = k.D();
    const int x = k.attachX, y = k.attachY;
    const bool twoColumns = d.hosenstueck != 0;
    k.p->save();
    DrawErgebnis(k);
    const bool shaft = (d.Ziffer(1) == 2 || d.Ziffer(1) == 3) && !d.aufsatz;
    if (shaft) {
        Rechteck(k, x, y + 60, x + 50, y, Farbe(k, kGrau));
        if (twoColumns) Rechteck(k, x + 120, y + 60, x + 170, y, Farbe(k, kGrau));
    }
    if (shaft || d.sanierung) {
        k.p->save();
        Stift(k, 4);
        const int roofY = shaft ? (k.verbCount == 0 ? y + 30 : 1070) : 1040;
        Linie(k, x - 31, roofY, x + 81, roofY);
        if (twoColumns) Linie(k, x + 89, roofY, x + 201, roofY);
        k.p->restore();
    }
    if (d.kopfDaemmung != 0) {
        // Kinds 1 and 3 reach 65 down on the left and 120 on the right, other kinds 290 on both
        // sides. The strips are 8 wide and lie against the outer wall edges at -31 and +81.
        const bool shallowLeft = d.kopfDaemmung == 1 || d.kopfDaemmung == 3;
        const int left = shallowLeft ? 65 : 290, right = shallowLeft ? 120 : 290;
        for (int c = 0; c < (twoColumns ? 2 : 1); ++c) {
            const int cx = x + 120 * c;
            Rechteck(k, cx - 39, y, cx - 31, y - left, QColor(255, 255, 0), Schraffur::Cross, QColor(0, 128, 0));
            Rechteck(k, cx + 81, y, cx + 89, y - right, QColor(255, 255, 0), Schraffur::Cross, QColor(0, 128, 0));
        }
    }
    if (d.zuluftArt == 3 && k.withTexts && d.verbLuft) {
        const int bx = OpenBand(k, 1, Str(10356));
        WertZeilen(k, *d.verbLuft, bx, BandTop(k, 1), ZeilenForm{});
    }
    // This rectangle must be set before DrawFan, which replaces it with the fan's own when there
    // is one column or a collector. With a fan on each of two columns it stays in force.
    m_Rect = {x + 81, y - 290, x + 89, 1040};
    DrawRechenErgebnis(k);
    if (d.sauger.gezeigt) DrawFan(k);
    k.p->restore();
}

void CNavKopfNeu::DrawFan(CSkizzenKontext& k) {
    const SkizzenDaten& d = k.D();
    const int x = k.attachX, y = k.attachY;
    CDib dib;
    dib.AttachMemory(FindBitmapResource("IDB_SAUGER"));
    dib.UsePalette(*k.p, false);
    if (d.hosenstueck == 0) {
        Bild(k, dib, x, y, 50, 100);
        m_Rect = {x, y, x + 50, y + 100};
    } else if (d.sauger.sammler) {
        k.p->save();
        Stift(k, 2);
        k.p->setBrush(Qt::NoBrush);
        // The collector narrows from the outer edges of both flues, x and x + 170, to a 50-unit
        // neck at x + 60. The fan picture starts at y + 108 and so overlaps the neck's top at y +
        // 110 by 2, leaving no gap.
        k.p->drawPolyline(QPolygon({QPoint(x, y), QPoint(x + 60, y + 100), QPoint(x + 60, y + 110),
                                    QPoint(x + 110, y + 110), QPoint(x + 110, y + 100), QPoint(x + 170, y)}));
        k.p->drawPolyline(QPolygon({QPoint(x + 50, y), QPoint(x + 86, y + 60), QPoint(x + 120, y)}));
        k.p->restore();
        Bild(k, dib, x + 60, y + 108, 50, 100);
        m_Rect = {x + 60, y + 108, x + 110, y + 208};
    } else {
        Bild(k, dib, x, y, 50, 100);
        Bild(k, dib, x + 120, y, 50, 100);
    }
    dib.CreateSystemPalette(*k.p);
    if (k.withTexts && d.sauger.werte) {
        const int bx = OpenBand(k, 1, Str(10544));
        ZeilenForm form = Spalten86();
        form.titel = ZeilenForm::Titel::DreiZeilen;
        form.titelAdvance = 1;
        form.leftAlignBare = true;
        WertZeilen(k, *d.sauger.werte, bx, BandTop(k, 1), form);
    }
}

// --- Heat generator ---------------------------------------------------------------------

void CNavWrzNeu::DrawSymbol(CSkizzenKontext& k) {
    // Sets attachX and attachY outright instead of adding to them, so the positions of the symbols
    // drawn later are counted from here. With connecting pieces the point lies at the right-hand
    // side of the body, without them where the chimney is to rise.
    const SkizzenDaten& d = k.D();
    const bool pieces = k.verbCount > 0;
    enum { Feuer, Ofen, Unterbrecher, Kessel } variant = Kessel;
    if (d.brennstoffGruppe == 2) variant = Feuer;
    else if (d.brennstoffGruppe == 1) variant = Ofen;
    else if (d.festBrennstoff) variant = Unterbrecher;
    // Without connecting pieces the body stands under the chimney, and its left edge differs
    // because the outlet does: attachX becomes 900 + 140 = 1040, 970 + 140 = 1110, 935 + 175 =
    // 1110 or 935 + 110 = 1045.
    const int x0 = pieces ? 200 : variant == Feuer ? 900 : variant == Ofen ? 970 : 935;
    k.p->save();
    Stift(k, k.print ? 2 : 1);
    // In colour the body takes the brush the painter carries on entry, so the caller has to set it
    // beforehand.
    const QColor body = k.Farbe() ? k.p->brush().color() : kWeiss;
    int lx = 0, ly = 0;
    bool title = false;
    switch (variant) {
    case Feuer:
        Stift(k, 5);
        if (pieces) {
            Rechteck(k, x0 + 190, 270, x0 + 210, 200, kSchwarz);
            k.p->drawPolyline(QPolygon({QPoint(x0 + 190, 270), QPoint(x0 + 100, 270), QPoint(x0 + 100, 200),
                                        QPoint(x0 + 30, 50)}));
            k.p->drawPolyline(QPolygon({QPoint(x0 + 190, 200), QPoint(x0 + 150, 200), QPoint(x0 + 220, 50)}));
        }
        m_Rect = {x0 + 40, 20, x0 + 190, 280};
        k.attachX = pieces ? x0 + 210 : x0 + 140;
        // A connecting piece hangs 50 units below attachY, so 260 places it at 210 to 260, inside
        // the black stub from 200 to 270.
        k.attachY = 260;
        lx = x0, ly = 200;
        break;
    case Ofen:
        Polygon(k, {{x0 + 40, 10}, {x0 + 190, 10}, {x0 + 190, 280}, {x0 + 40, 200}, {x0 + 40, 185}, {x0 + 180, 185},
                    {x0 + 180, 35}, {x0 + 40, 35}, {x0 + 40, 10}},
                Farbe(k, QColor(128, 64, 0)));
        if (pieces) Rechteck(k, x0 + 190, 270, x0 + 210, 200, kSchwarz);
        m_Rect = {x0 + 40, 20, x0 + 190, 280};
        k.attachX = pieces ? x0 + 210 : x0 + 140;
        k.attachY = 260;
        lx = x0 + 40, ly = 190;
        break;
    case Unterbrecher: {
        Polygon(k, {{x0 + 10, 10}, {x0 + 225, 10}, {x0 + 225, 100}, {x0 + 160, 100}, {x0 + 160, 250}, {x0 + 10, 250}},
                body);
        Rechteck(k, x0, 205, x0 + 10, 185, Farbe(k, QColor(0, 255, 0)));
        const QColor diverter = Farbe(k, QColor(255, 255, 0), kSchwarz);
        Rechteck(k, x0 + 175, 140, x0 + 225, 100, diverter);
        Polygon(k, {{x0 + 165, 140}, {x0 + 175, 155}, {x0 + 175, 165}, {x0 + 225, 165}, {x0 + 225, 155}, {x0 + 235, 140}},
                diverter);
        Rechteck(k, x0 + 175, 250, x0 + 225, 165, diverter);
        m_Rect = {x0, 10, x0 + 190, 300};
        k.attachX = pieces ? 425 : x0 + 175;
        k.attachY = 250;
        lx = x0 + 10, ly = 250;
        title = true;
        break;
    }
    case Kessel:
        Rechteck(k, x0 + 40, 280, x0 + 190, 60, body);
        Rechteck(k, x0 + 20, 160, x0 + 40, 80, Farbe(k, QColor(0, 0, 255)));
        Rechteck(k, x0 + 60, 295, x0 + 75, 280, Farbe(k, QColor(0, 255, 0)));
        Rechteck(k, x0 + 60, 60, x0 + 80, 20, kSchwarz);
        Rechteck(k, x0 + 150, 60, x0 + 170, 20, kSchwarz);
        if (pieces) Rechteck(k, x0 + 190, 170, x0 + 210, 100, kSchwarz);
        m_Rect = {x0 + 40, 60, x0 + 190, 280};
        k.attachX = pieces ? 410 : x0 + 110;
        // 160 puts the pipe at 110 to 160, within the stub from 100 to 170; 280 is the top of the
        // body, from which the chimney starts directly.
        k.attachY = pieces ? 160 : 280;
        lx = x0 + 40, ly = 280;
        title = true;
        break;
    }
    if (k.withTexts && m_pComponent) {
        k.p->setPen(kSchwarz);
        const int lh = k.lineHeight;
        int cursor = 0;
        int y = ly;
        ValueLine line;
        while (true) {
            line = {};
            // The number has to be taken before the call, which gets the cursor to move on. The
            // loop never advances it itself, so a component that left the cursor unchanged would
            // keep it running.
            const int number = cursor;
            if (m_pComponent->GetShownValueLine(cursor, line, k.Schritt(), k.withResults) == 0 || number > 5) break;
            if (line.label.empty() && line.value.empty() && line.unit.empty()) continue;
            if (number == 2) {
                if (!title) continue;
                // The lines below start after as many lines as the title takes (at most three).
                const QString titel = QString::fromStdString(line.label);
                const int zeilen = std::min(TextZeilen(k, 150, titel), 3);
                Text(k, lx, y, lx + 150, y - zeilen * lh, Qt::AlignLeft | Qt::TextWordWrap, titel);
                y -= zeilen * lh;
                continue;
            }
            QString label = QString::fromStdString(line.label);
            int labelRight = lx + 145;
            if (!line.value.empty()) {
                label += QLatin1Char('=');
                labelRight = lx + 85;
            }
            Text(k, lx + 2, y, labelRight, y - lh, Qt::AlignLeft | Qt::AlignVCenter, label);
            Text(k, lx + 50, y, lx + 110, y - lh, Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(line.value));
            TextAt(k, lx + 112, y, QString::fromStdString(line.unit));
            y -= lh;
        }
    }
    k.p->restore();
    InvertIfMarked(k);
}

// --- Connecting piece ------------------------------------------------------------------

void CNavRohrNeu::DrawSymbol(CSkizzenKontext& k) {
    const SkizzenDaten& d = k.D();
    // In the split form piece 2 draws both branches at once. Piece 3 then returns without drawing
    // or moving the attach point; moving it would count the branches twice.
    const bool split = d.hosenstueck == 1 && m_nNumber >= 2;
    if (split && m_nNumber == 3) return;
    const int x = k.attachX, y = k.attachY;
    const int h = split ? 23 : 50, o = split ? 27 : 0;
    const int extra = m_nNumber == k.verbCount ? 100 : 0;
    double angle = d.eintrittsWinkel;
    // Angles below 45, zero included, are drawn level as 90; 45 to 80 all become 80, and larger
    // ones stay as they are. With verbLength 200, 80 degrees gives dx = trunc(196.96) = 196 and dy
    // = trunc(34.73) = 34.
    if (angle < 45.0) angle = 90.0;
    else if (angle <= 80.0) angle = 80.0;
    const double radians = angle * 3.141592654 / 180.0;
    const int dx = static_cast<int>(std::trunc(std::sin(radians) * k.verbLength));
    // Truncation matters at 90 degrees: the shortened pi makes the cosine a tiny negative number,
    // which rounding down would turn into -1. trunc gives 0 and the pipe stays level.
    const int dy = static_cast<int>(std::trunc(std::cos(radians) * k.verbLength));
    k.p->save();
    Stift(k, k.print ? 2 : 1);
    const QColor pipe = Farbe(k, kGrau);
    if (!split) {
        Polygon(k, {{x, y - h - o}, {x + extra + dx, y - h - o + dy}, {x + extra + dx, y - o + dy}, {x, y - o}}, pipe);
    } else {
        const int half = dx / 2;
        const int X = x + 2 * half + extra;
        Polygon(k, {{x, y - 50}, {x + half, y - 73}, {X, y - 73}, {X, y - 50}, {x + half, y - 50}, {x, y - 27}}, pipe);
        Polygon(k, {{x, y - 23}, {x + half, y + 23}, {X, y + 23}, {X, y + 46}, {x + half, y + 46}, {x, y}}, pipe);
        k.savedAttachX = X;
        k.savedAttachY = y - 50;
        k.attachX = X;
        // The chimney gets the top of the upper branch. The lower one ends 96 below, at y - 50,
        // and CNavSchornNeu::DrawSegment relies on exactly this distance.
        k.attachY = y + 46;
    }
    if (!split && d.verbLuftLeitung) {
        const QColor blue(0, 0, 255);
        Polygon(k, {{x, y + 12}, {x + extra + dx, y + dy + 12}, {x + extra + dx, y + dy}, {x, y}}, blue);
        Polygon(k, {{x, y - 50}, {x + extra + dx, y - 50 + dy}, {x + extra + dx, y - 62 + dy}, {x, y - 62}}, blue);
    }
    if (k.withTexts && m_pComponent) {
        const int bx = OpenBand(k, 3, Titel(10327, m_nNumber));
        ZeilenForm form = Spalten86();
        form.maxLines = 6;
        form.titel = ZeilenForm::Titel::Abschnitt;
        WertZeilen(k, *m_pComponent, bx, BandTop(k, 3), form);
    }
    // This strip stays level at 70 to 90 and so uses the full verbLength, not the dx of the
    // slanted pipe.
    if (!split && d.Ziffer(3) == 1)
        Rechteck(k, m_nNumber == 1 ? x - 20 : x, 90, x + extra + k.verbLength, 70, QColor(0, 0, 255));
    m_Rect = {x, y - 50, x + dx, y + dy};
    if (!split) {
        k.attachX = k.savedAttachX = x + extra + dx;
        k.attachY = k.savedAttachY = y + dy;
    }
    k.p->restore();
    InvertIfMarked(k);
}

// --- Secondary-air device, heat exchanger, exhaust-air opening, trouser piece ------------

void CNavNebNeu::DrawSymbol(CSkizzenKontext& k) {
    const SkizzenDaten& d = k.D();
    // The 20 units apply only while this symbol is drawn and are taken off again at the end, so
    // that they do not displace later symbols.
    const int shift = k.chimneyHasBend && d.nebenluftOrt > 4 && d.AnzahlAbschnitte() == 2 ? 20 : 0;
    k.attachX += shift;
    if (k.withTexts && m_pComponent) {
        const int bx = OpenBand(k, 1, Str(10039));
        WertZeilen(k, *m_pComponent, bx, BandTop(k, 1), ZeilenForm{});
    }
    k.p->save();
    Stift(k, 2);
    const int x = k.attachX, y = k.attachY;
    const QColor fill = k.Farbe() ? QColor(255, 0, 255) : kWeiss;
    const Schraffur hatch = k.Farbe() ? Schraffur::Keine : Schraffur::DiagCross;
    // In the connecting run the device takes up 40 units of length, so the attach point moves on.
    // In the chimney it hangs to the left of the flue and moves nothing.
    if (!m_bInChimney) {
        Rechteck(k, x, y, x + 40, y - 50, fill, hatch);
        Linie(k, x, y, x + 40, y - 50);
        Linie(k, x, y - 50, x + 40, y);
        m_Rect = {x, y - 50, x + 40, y};
        k.attachX += 40;
    } else {
        const int bottom = m_bAtFoot ? 20 : y + 40, top = m_bAtFoot ? 100 : y + 120;
        Rechteck(k, x - 65, top, x - 25, bottom, fill, hatch);
        const int middle = (top + bottom) / 2;
        Linie(k, x - 65, middle, x - 85, middle - 30);
        m_Rect = {x - 65, bottom, x - 25, top};
    }
    k.p->restore();
    k.attachX -= shift;
    InvertIfMarked(k);
}

// The value 1 puts the exchanger into the connecting run, where it moves the attach point 80 to
// the right. Otherwise it sits in the chimney and raises the attach point by 70. With a bend it is
// laid over the finished drawing at a fixed height, 50 further left, and the attach point stays.
void CNavWTauscher::DrawSymbol(CSkizzenKontext& k) {
    const SkizzenDaten& d = k.D();
    if (k.withTexts && m_pComponent) {
        const int bx = OpenBand(k, 3, Str(10590));
        ZeilenForm form;
        form.titel = ZeilenForm::Titel::DreiZeilen;
        form.titelLeft = 0;
        form.titelRight = 217;
        form.titelAdvance = 2;
        form.leftAlignBare = true;
        WertZeilen(k, *m_pComponent, bx, BandTop(k, 3), form);
    }
    k.p->save();
    Stift(k, 2);
    const int x = k.attachX, y = k.attachY;
    NavRect box;
    if (d.waermetauscher == 1) {
        box = {x, y - 100, x + 80, y + 50};
        k.attachX += 80;
    } else if (!k.chimneyHasBend) {
        box = {x - 30, y, x + 82, y + 70};
        k.attachY += 70;
    } else {
        box = {x - 80, 350, x + 32, 420};
    }
    // In a NavRect top is the smaller sketch y, while Rechteck takes the upper edge first, so
    // bottom and top change places here. The invalid colour keeps the painter's current brush; the
    // two triangles then cover the whole area.
    Rechteck(k, box.left, box.bottom, box.right, box.top, QColor());
    const bool colour = k.Farbe();
    Polygon(k, {{box.left, box.top}, {box.left, box.bottom}, {box.right, box.top}},
            colour ? QColor(255, 0, 0) : kWeiss, colour ? Schraffur::Keine : Schraffur::Vertikal);
    Polygon(k, {{box.right, box.bottom}, {box.left, box.bottom}, {box.right, box.top}},
            colour ? QColor(0, 0, 255) : kWeiss, colour ? Schraffur::Keine : Schraffur::Horizontal);
    m_Rect = box;
    k.p->restore();
    InvertIfMarked(k);
}

// Draws no shape: CNavSchornNeu::DrawWalls paints the opening along with the chimney's first
// segment. This node supplies the clickable rectangle for it, plus the label box.
void CNavAbgasABL::DrawSymbol(CSkizzenKontext& k) {
    const int x = k.attachX, y = k.attachY;
    m_Rect = y - 170 < 1 ? NavRect{x - 31, 40, x + 1, 90} : NavRect{x - 31, y - 170, x + 1, y - 120};
    if (k.withTexts && m_pComponent) {
        const int bx = OpenBand(k, 1, Str(10612));
        ZeilenForm form = Spalten86();
        form.maxLines = 6;
        WertZeilen(k, *m_pComponent, bx, BandTop(k, 1), form);
    }
    InvertIfMarked(k);
}

void CNavHoseNeu::DrawSymbol(CSkizzenKontext& k) {
    if (!k.withTexts || !m_pComponent) return;
    const int bx = OpenBand(k, 1, Str(10359));
    WertZeilen(k, *m_pComponent, bx, BandTop(k, 1), Spalten86());
}

}  // namespace kestrel
