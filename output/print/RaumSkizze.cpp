#include "output/print/RaumSkizze.h"

#include "components/heat/luftverbund/LuftVerbund.h"
#include "ui/controls/Pictures.h"

#include <QFont>
#include <QPen>

#include <algorithm>
#include <utility>
#include <vector>

namespace kestrel {

namespace {

constexpr int kBreite = 300;     // box
constexpr int kHoehe = 50;
constexpr int kRand = 10;        // text inset
constexpr int kZeile = 75;       // from row to row
constexpr int kEinzug = 100;     // a child's indent
constexpr int kLinie = 80;       // the connecting line, left of the box
constexpr int kBilder = 305;     // the room's pictures, right of the box's left edge
constexpr int kBildBreite = 50;
constexpr int kBildHoehe = 45;
constexpr int kBildSchritt = 55;
constexpr int kTuer = 50;        // the door picture, left of the box

bool IstRaum(const CLVRaum& n) { return n.m_nArt == LVKnoten::kAufstellraum || n.m_nArt == LVKnoten::kRaum; }

void Bild(QPainter& p, CLVRaum::Bild art, int kind, const QRect& ziel) {
    if (const int nr = CLVRaum::GetBildNr(art, kind); nr != 0) ui::DrawPicture(p, QString::number(nr), ziel);
}

// The pictures a room shows beside its box, in their order.
std::vector<std::pair<CLVRaum::Bild, int>> Bilder(const CLVRaum& n) {
    std::vector<std::pair<CLVRaum::Bild, int>> out;
    if (!IstRaum(n)) return out;
    const std::pair<CLVRaum::Bild, int> alle[] = {{CLVRaum::Bild::Feuerstaette, n.m_FeuerArt.GetValue()},
                                                  {CLVRaum::Bild::Zuluft, n.m_ZuluftArt.GetValue()},
                                                  {CLVRaum::Bild::Abluft, n.m_AbluftArt.GetValue()},
                                                  {CLVRaum::Bild::Fenster, n.m_FensterArt.GetValue()}};
    for (const auto& b : alle)
        if (b.second != 0) out.push_back(b);
    return out;
}

// Pre-order (node, children, siblings) without recursion: each node with its
// column and the bottom of the box it hangs from (-1: none), row by row.
struct Eintrag {
    const CLVRaum* knoten;
    int x;
    int oben;
};
template <class F>
void Durchlaufe(const CLVRaum& wurzel, F&& zeichne) {
    std::vector<Eintrag> stapel{{&wurzel, 0, -1}};
    for (int y = 0; !stapel.empty(); y += kZeile) {
        const Eintrag e = stapel.back();
        stapel.pop_back();
        zeichne(e, y);
        if (e.knoten->m_pNext) stapel.push_back({e.knoten->m_pNext.get(), e.x, e.oben});
        if (e.knoten->m_pChild) stapel.push_back({e.knoten->m_pChild.get(), e.x + kEinzug, y + kHoehe});
    }
}

}  // namespace

void DrawRaumSkizze(CLuftVerbund& verbund, QPainter& p, const QRect& rechteck) {
    if (!verbund.m_pRoot) return;
    int nummer = 1;
    verbund.m_pRoot->NumberNodes(nummer);
    // A tree larger than the rectangle is drawn smaller, never beyond it.
    int breite = 0, hoehe = 0;
    Durchlaufe(*verbund.m_pRoot, [&](const Eintrag& e, int y) {
        const int bilder = static_cast<int>(Bilder(*e.knoten).size());
        breite = std::max(breite, bilder == 0 ? e.x + kBreite : e.x + kBilder + bilder * kBildSchritt);
        hoehe = y + kHoehe;
    });
    double mass = 1.0;
    if (breite > rechteck.width()) mass = static_cast<double>(rechteck.width()) / breite;
    if (hoehe > rechteck.height()) mass = std::min(mass, static_cast<double>(rechteck.height()) / hoehe);
    p.save();
    p.translate(rechteck.topLeft());
    p.scale(mass, mass);
    QFont schrift("Arial");
    schrift.setStyleHint(QFont::SansSerif);
    schrift.setPixelSize(28);  // 8 pt
    p.setFont(schrift);
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine));
    p.setBrush(Qt::NoBrush);

    Durchlaufe(*verbund.m_pRoot, [&](const Eintrag& e, int y) {
        const CLVRaum& n = *e.knoten;
        const QRect box(e.x, y, kBreite, kHoehe);
        p.drawRect(box);
        std::string name = n.m_strName;
        if (IstRaum(n)) name += "(" + n.m_strNummer + ")";
        p.drawText(box.adjusted(kRand, 0, -kRand, 0), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(name));
        if (e.oben >= 0) {
            const int mitte = y + kHoehe / 2;
            p.drawLine(e.x - kLinie, e.oben, e.x - kLinie, mitte);
            p.drawLine(e.x - kLinie, mitte, e.x, mitte);
        }
        QRect bild(e.x + kBilder, y + (kHoehe - kBildHoehe) / 2, kBildBreite, kBildHoehe);
        for (const auto& [art, kind] : Bilder(n)) {
            Bild(p, art, kind, bild);
            bild.translate(kBildSchritt, 0);
        }
        if (n.m_nArt == LVKnoten::kRaum)
            Bild(p, CLVRaum::Bild::Tuer, n.m_TuerArt.GetValue(),
                 QRect(e.x - kTuer, y + (kHoehe - kBildHoehe) / 2, kBildBreite, kBildHoehe));
    });
    p.restore();
}

}  // namespace kestrel
