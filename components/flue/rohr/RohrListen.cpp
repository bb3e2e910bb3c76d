// Listing blocks of a pipe section's printed data: cross-section, zones,
// single resistances and wall layers, appended under the caller's group.

#include "components/flue/rohr/Rohr.h"
#include "foundation/app/DocumentQuery.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/strings/StringTable.h"

namespace kestrel {

namespace {

CAusgabeZeile& zeile(AusgabeZeilen& lines, int group, const CModul& m, int kind, std::string label) {
    CAusgabeZeile& line = AddAusgabeZeile(lines, group, m.m_nNummer, m.m_nSubNummer, kind);
    line.m_Spalte[CAusgabeZeile::kBezeichnung] = std::move(label);
    return line;
}

void wert(AusgabeZeilen& lines, int group, const CModul& m, std::string label, const CWDouble& item, bool unit) {
    CAusgabeZeile& line = zeile(lines, group, m, CAusgabeZeile::kWertZeile, std::move(label));
    line.m_Spalte[CAusgabeZeile::kWert1] = item.GetCompactText(false);
    if (unit) line.m_Spalte[CAusgabeZeile::kEinheit] = std::string(item.GetUnitName());
}

}  // namespace

void CRohr::AusgabeQuerschnitt(int& counter, int, AusgabeZeilen& lines, int shape, const CWDouble* d,
                               const CWDouble* w1, const CWDouble* w2) const {
    CAusgabeZeile& info = zeile(lines, counter, *this, CAusgabeZeile::kInfoZeile, "Querschnittsform");
    if (shape < 0 || shape > 3) return;
    info.m_Spalte[CAusgabeZeile::kWert1] = LoadString(static_cast<unsigned>(196 + shape));
    if (shape == 0 && d) wert(lines, counter, *this, "- Durchmesser", *d, true);
    if (shape == 1 && d) wert(lines, counter, *this, "- Kantenlänge/hyd.Durchmesser", *d, true);
    if (shape >= 2) {
        if (w1) wert(lines, counter, *this, "- lichte Weite 1", *w1, true);
        if (w2) wert(lines, counter, *this, "- lichte Weite 2", *w2, true);
        if (d) wert(lines, counter, *this, "- hydraulischer Durchmesser", *d, true);
    }
}

void CRohr::AusgabeLaengenAnteile(int& counter, int, AusgabeZeilen& lines) const {
    const bool laengen = m_bZonenAlsLaengen != 0;
    const auto zone = [&](const char* anteil, const char* laenge, const CWDouble& a, const CWDouble& l) {
        wert(lines, counter, *this, laengen ? laenge : anteil, laengen ? l : a, true);
    };
    zone("Anteil Mantelfläche im Freien", "gestreckte Länge im Freien", m_dAnteilFreien, m_dLaengeFreien);
    zone("Anteil Mantelfläche im Kaltbereich", "gestreckte Länge im Kaltbereich", m_dAnteilKalt, m_dLaengeKalt);
    zone("Anteil Mantelfläche im Warmbereich", "gestreckte Länge im Warmbereich", m_dAnteilWarm, m_dLaengeWarm);
    if (CKestrelApp::QueryActiveDocument(DocKey::kVentilatedRoomZone, m_nNummer) != 0)
        zone("Anteil Mantelfläche im Aufstellraum", "gestreckte Länge im Aufstellraum", m_dAnteilRaum, m_dLaengeRaum);
}

void CRohr::AusgabeEinzelwiderstaende(int& counter, int, AusgabeZeilen& lines, const CZeta* zeta) const {
    if (!zeta) return;
    bool kopf = false;
    for (const ZetaEntry& e : zeta->m_Entries) {
        if (e.m_Count.GetValue() == 0) continue;
        if (!kopf) {
            CAusgabeZeile& h = zeile(lines, counter, *this, CAusgabeZeile::kWertZeile, "EINZELWIDERSTANDSZAHLEN");
            h.m_Spalte[CAusgabeZeile::kWert1] = "Anzahl ";
            h.m_Spalte[CAusgabeZeile::kWert1 + 1] = "Winkel ";
            h.m_Spalte[CAusgabeZeile::kWert1 + 2] = "Zeta";
            kopf = true;
        }
        CAusgabeZeile& line = zeile(lines, counter, *this, CAusgabeZeile::kWertZeile, e.m_Name.GetValue());
        line.m_Spalte[CAusgabeZeile::kWert1] = e.m_Count.GetCompactText(false);
        if (e.m_nAngleAdjustable && e.m_nType != 22) line.m_Spalte[CAusgabeZeile::kWert1 + 1] = e.m_Angle.GetCompactText(false);
        line.m_Spalte[CAusgabeZeile::kWert1 + 2] = e.m_Zeta.GetCompactText(true);
    }
    if (zeta->m_AbsorberLoss.GetValue() != 0.0 || zeta->m_AbsorberZeta.GetValue() != 0.0) {
        const std::string& hersteller = zeta->m_AbsorberChoice.GetValue();
        const std::string& geraet = zeta->m_AbsorberName.GetValue();
        CAusgabeZeile& info = zeile(lines, counter, *this, CAusgabeZeile::kInfoZeile, "Schalldämpfer");
        info.m_Spalte[CAusgabeZeile::kWert1] = hersteller == LoadString(10696) ? geraet : hersteller + " - " + geraet;
        if (zeta->m_nAbsorberMode == 1)
            wert(lines, counter, *this, " - Förderdruck", zeta->m_AbsorberLoss, true);
        else
            wert(lines, counter, *this, " - Zeta-Wert", zeta->m_AbsorberZeta, false);
    }
    if (const int art = zeta->m_DamperKind.GetValue(); art != 0) {
        CAusgabeZeile& info = zeile(lines, counter, *this, CAusgabeZeile::kInfoZeile, "Abgasklappe");
        info.m_Spalte[CAusgabeZeile::kWert1] =
            art >= 1 && art <= 3 ? LoadString(static_cast<unsigned>(1066 + art))
                                 : zeta->m_DamperText1.GetValue() + ", " + zeta->m_DamperText2.GetValue();
        CAusgabeZeile& line = zeile(lines, counter, *this, CAusgabeZeile::kWertZeile, " - Zeta-Wert offen, zu");
        line.m_Spalte[CAusgabeZeile::kWert1] = zeta->m_DamperZetaOpen.GetCompactText(false);
        line.m_Spalte[CAusgabeZeile::kWert1 + 1] = zeta->m_DamperZetaClosed.GetCompactText(false);
    }
}

void CRohr::AusgabeSchichten(int& counter, int, AusgabeZeilen& lines) const {
    if (m_nWdwGruppe.GetValue() != 6) return;
    CAusgabeZeile& h = zeile(lines, counter, *this, CAusgabeZeile::kWertZeile, "SCHICHTENAUFBAU");
    h.m_Spalte[CAusgabeZeile::kWert1] = "WLZ   ";
    h.m_Spalte[CAusgabeZeile::kWert1 + 1] = "WDW   ";
    h.m_Spalte[CAusgabeZeile::kWert1 + 2] = "d [" + std::string(m_Wdw.Schicht(0).m_dDicke.GetUnitName()) + "]";
    for (int i = 0; i < CWdw::kSchichten; ++i) {
        const SCHICHT& s = m_Wdw.Schicht(i);
        if (!(s.m_dDicke.GetValue() > 0.0)) continue;
        CAusgabeZeile& line = zeile(lines, counter, *this, CAusgabeZeile::kWertZeile, s.m_strName.GetValue());
        if (s.m_bLambda)
            line.m_Spalte[CAusgabeZeile::kWert1] = s.m_dLambda.GetCompactText(false);
        else
            line.m_Spalte[CAusgabeZeile::kWert1 + 1] = s.m_dWdw.GetCompactText(false);
        line.m_Spalte[CAusgabeZeile::kWert1 + 2] = s.m_dDicke.GetCompactText(false);
    }
}

}  // namespace kestrel
