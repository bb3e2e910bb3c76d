// A pipe section's printed data: the section's own rows and its listing
// blocks (cross-section, zones, single resistances and wall layers),
// appended under the caller's group.

#include "components/flue/abluftventil/AbluftVentil.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/rohr/RohrAufbau.h"
#include "components/flue/ueberstroem/UeberStroem.h"
#include "components/flue/verbluft/VerbLuft.h"
#include "foundation/tables/ConstructionTables.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/ProductTables.h"
#include "foundation/app/DocumentQuery.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/strings/StringTable.h"

namespace kestrel {

namespace {

// Appends a row under the group and returns it by reference. The callers here fill its columns
// before they append the next row.
CAusgabeZeile& zeile(AusgabeZeilen& lines, int group, const CModul& m, int kind, std::string label) {
    return AddModulZeile(lines, group, m, kind, std::move(label));
}

// Writes the number to the first value column. Pass unit as false for dimensionless values such as
// zeta, so that the unit column stays untouched.
void wert(AusgabeZeilen& lines, int group, const CModul& m, std::string label, const CWDouble& item, bool unit) {
    CAusgabeZeile& line = zeile(lines, group, m, CAusgabeZeile::kWertZeile, std::move(label));
    line.m_Spalte[CAusgabeZeile::kWert1] = item.GetCompactText(false);
    if (unit) line.m_Spalte[CAusgabeZeile::kEinheit] = std::string(item.GetUnitName());
}

void info(AusgabeZeilen& lines, int group, const CModul& m, std::string label, std::string text) {
    zeile(lines, group, m, CAusgabeZeile::kInfoZeile, std::move(label)).m_Spalte[CAusgabeZeile::kWert1] =
        std::move(text);
}

// Answers false when the database or the table is missing or the table is not open, so the listing
// then takes the layout of an ordinary shaft.
bool istLasSystem(int sysnr) {
    CDatenbank* db = GetDatenbank();
    CBauartTable* t = db ? db->Bauart() : nullptr;
    return t && t->IsOpen() && t->IsLasSystem(sysnr);
}

}  // namespace

// Serves both the flue pipe and the shaft: the caller passes the shape with its matching
// dimensions, and a null dimension just drops its row. The counter is read as the group and not
// advanced.
void CRohr::AusgabeQuerschnitt(int& counter, int, AusgabeZeilen& lines, int shape, const CWDouble* d,
                               const CWDouble* w1, const CWDouble* w2) const {
    CAusgabeZeile& info = zeile(lines, counter, *this, CAusgabeZeile::kInfoZeile, "Querschnittsform");
    // The shape row is already appended here, so a shape outside 0 to 3 still shows its label, but
    // no text and no dimensions.
    if (shape < 0 || shape > 3) return;
    // The shape names are consecutive string resources: shape 2 loads string 198 and then lists
    // both clear widths and the hydraulic diameter.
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
    // Label and value are chosen by the same flag, so a share can't appear under a length label or
    // the other way round.
    const auto zone = [&](const char* anteil, const char* laenge, const CWDouble& a, const CWDouble& l) {
        wert(lines, counter, *this, laengen ? laenge : anteil, laengen ? l : a, true);
    };
    zone("Anteil Mantelfläche im Freien", "gestreckte Länge im Freien", m_dAnteilFreien, m_dLaengeFreien);
    zone("Anteil Mantelfläche im Kaltbereich", "gestreckte Länge im Kaltbereich", m_dAnteilKalt, m_dLaengeKalt);
    zone("Anteil Mantelfläche im Warmbereich", "gestreckte Länge im Warmbereich", m_dAnteilWarm, m_dLaengeWarm);
    // The share in the installation room is listed only if the active document answers nonzero for
    // this section number; the other three zones appear regardless.
    if (CKestrelApp::QueryActiveDocument(DocKey::kVentilatedRoomZone, m_nNummer) != 0)
        zone("Anteil Mantelfläche im Aufstellraum", "gestreckte Länge im Aufstellraum", m_dAnteilRaum, m_dLaengeRaum);
}

// Lists the fittings in use, then the silencer and the flue damper. A null zeta set adds no row at
// all.
void CRohr::AusgabeEinzelwiderstaende(int& counter, int, AusgabeZeilen& lines, const CZeta* zeta) const {
    if (!zeta) return;
    bool kopf = false;
    for (const ZetaEntry& e : zeta->m_Entries) {
        // Unused entries are skipped before the heading is considered. The heading is therefore
        // written once, with the first used entry, and a section without fittings gets none.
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
        // The angle column stays blank where the angle can't be adjusted, and for type 22 even
        // where it can.
        if (e.m_nAngleAdjustable && e.m_nType != 22)
            line.m_Spalte[CAusgabeZeile::kWert1 + 1] = e.m_Angle.GetCompactText(false);
        line.m_Spalte[CAusgabeZeile::kWert1 + 2] = e.m_Zeta.GetCompactText(true);
    }
    // Either value being nonzero brings up the silencer rows; the mode then decides which of the
    // two is printed, a pressure with its unit or a plain zeta.
    if (zeta->m_AbsorberLoss.GetValue() != 0.0 || zeta->m_AbsorberZeta.GetValue() != 0.0) {
        const std::string& hersteller = zeta->m_AbsorberChoice.GetValue();
        const std::string& geraet = zeta->m_AbsorberName.GetValue();
        CAusgabeZeile& info = zeile(lines, counter, *this, CAusgabeZeile::kInfoZeile, "Schalldämpfer");
        // If the manufacturer choice equals string 10696, the device name stands alone instead of
        // being prefixed with that text.
        info.m_Spalte[CAusgabeZeile::kWert1] = hersteller == LoadString(10696) ? geraet : hersteller + " - " + geraet;
        if (zeta->m_nAbsorberMode == 1)
            wert(lines, counter, *this, " - Förderdruck", zeta->m_AbsorberLoss, true);
        else
            wert(lines, counter, *this, " - Zeta-Wert", zeta->m_AbsorberZeta, false);
    }
    // Kind 0 means no damper rows. Kinds 1 to 3 have fixed names in strings 1067 to 1069, so kind
    // 2 loads 1068; other kinds join the two texts stored with the damper.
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
    // Group 6 is the layered wall. For other groups the layers don't determine the resistance, so
    // they are not listed.
    if (m_nWdwGruppe.GetValue() != 6) return;
    CAusgabeZeile& h = zeile(lines, counter, *this, CAusgabeZeile::kWertZeile, "SCHICHTENAUFBAU");
    h.m_Spalte[CAusgabeZeile::kWert1] = "WLZ   ";
    h.m_Spalte[CAusgabeZeile::kWert1 + 1] = "WDW   ";
    // The heading carries the thickness unit of layer 0 for the whole column, since the layer rows
    // print their thickness without a unit.
    h.m_Spalte[CAusgabeZeile::kWert1 + 2] = "d [" + std::string(m_Wdw.Schicht(0).m_dDicke.GetUnitName()) + "]";
    for (int i = 0; i < CWdw::kSchichten; ++i) {
        const SCHICHT& s = m_Wdw.Schicht(i);
        // Skips unused layers; the negated comparison also drops a thickness that is not a number.
        if (!(s.m_dDicke.GetValue() > 0.0)) continue;
        CAusgabeZeile& line = zeile(lines, counter, *this, CAusgabeZeile::kWertZeile, s.m_strName.GetValue());
        // A layer is defined either by its conductivity or directly by its resistance. Only the
        // defining value is printed, and the other column stays blank.
        if (s.m_bLambda)
            line.m_Spalte[CAusgabeZeile::kWert1] = s.m_dLambda.GetCompactText(false);
        else
            line.m_Spalte[CAusgabeZeile::kWert1 + 1] = s.m_dWdw.GetCompactText(false);
        line.m_Spalte[CAusgabeZeile::kWert1 + 2] = s.m_dDicke.GetCompactText(false);
    }
}

// Looks the name up afresh on each call and returns an empty string if the table can't be used.
std::string CRohr::GetHerstellerName() const {
    CDatenbank* db = GetDatenbank();
    CHerstellTable* t = db ? db->Herstell() : nullptr;
    return t && t->IsOpen() ? t->GetNameByHnr(m_nHerstellerSystem) : std::string();
}

namespace {

// The rows that recur in the printed data of a section.
struct PrintZeilen {
    const CRohr& r;
    AusgabeZeilen& lines;
    // Held by reference, so rows written after the counter is raised go to the new group.
    int& counter;

    // Connecting pieces and chimney sections have separate profile switches, both on by default. A
    // section without a positive manufacturer number gets no row even when its switch is on.
    void hersteller() const {
        const bool erlaubt =
            CKestrelApp::GetProfileInt("LuL", r.IstVerbindungsstueck() ? "PrintHrstVerb" : "PrintHrstSchorn", 1) != 0;
        if (erlaubt && r.m_nHerstellerSystem > 0) info("Hersteller", r.GetHerstellerName());
    }
    // The construction name is that of wall layer 0, followed by the approval text.
    void bauart() const {
        info("Bauart", r.m_Wdw.Schicht(0).m_strName.GetValue() + " " + r.GetZulassung());
    }
    // The member hides the free function of the same name, hence the qualified call in the body.
    void wert(std::string label, const CWDouble& item, bool unit = true) const {
        ::kestrel::wert(lines, counter, r, std::move(label), item, unit);
    }
    void info(std::string label, std::string text) const {
        ::kestrel::info(lines, counter, r, std::move(label), std::move(text));
    }
    // The section carries its own combustion-air duct in the printout.
    bool kanalBedingung() const {
        const IAufBauERohr* a = r.Aufbau();
        if (!a) return false;
        // Code 0x1000 asks for a connecting piece, or for an assembly whose GetVerbindungsstueck
        // is -1; 0x2000 asks for a section that is not a connecting piece; 0x3000 is enough for
        // either kind.
        return (a->MatchSchachtCode(0x1000) && (r.IstVerbindungsstueck() || a->GetVerbindungsstueck() == -1)) ||
               (a->MatchSchachtCode(0x2000) && !r.IstVerbindungsstueck()) || a->MatchSchachtCode(0x3000);
    }
};

}  // namespace

// Opens a new group for the section, then takes one of two layouts: shaft plus liner pipe where
// the section guides air, or a single wall.
void CRohr::Print(AusgabeZeilen& lines, int& counter, int flag) {
    ++counter;
    std::string titel;
    GetSectionTitle(&titel);
    zeile(lines, counter, *this, CAusgabeZeile::kWertZeile, std::move(titel));
    const PrintZeilen p{*this, lines, counter};
    const auto kanal = [&] {
        // Both tests come before the counter is raised, so a section without a printable duct
        // doesn't use up a group number.
        if (!m_pVerbLuft || !p.kanalBedingung()) return;
        ++counter;
        m_pVerbLuft->AddAusgabe(lines, counter);
    };

    if (m_nLuftFuehrung != 0) {
        AusgabeSchacht(counter, flag, lines);
        AusgabeEinsatzrohr(counter, flag, lines);
        kanal();
    } else {
        p.hersteller();
        p.bauart();
        p.info("Klassifizierung", m_Klassifizierung.GetBezeichnung());
        p.wert("gestreckte Länge", m_dLaenge);
        p.wert("wirksame Höhe", m_dWirksameHoehe);
        AusgabeQuerschnitt(counter, flag, lines, m_nQForm.GetValue(), &m_dDurchmesser, &m_dWeite1, &m_dWeite2);
        p.wert("Wärmedurchlaßwiderstand", m_dWdw);
        p.wert("Wangendicke", m_dWandstaerke);
        p.wert("mittlere Rauhigkeit", m_dRauigkeit);
        AusgabeLaengenAnteile(counter, flag, lines);
        AusgabeSchichten(counter, flag, lines);
        AusgabeEinzelwiderstaende(counter, flag, lines, &m_Zeta);
        p.wert("Summe Einzelwiderstandszahlen", m_dZetaSumme, false);

        const IAufBauERohr* a = Aufbau();
        // Valves are listed only for multiple occupancy in a combined flue and exhaust-air system.
        // The occupancy is asked with a zero-based index, so section 3 asks for entry 2.
        if (a && CBelegungsLauf::Mehrfachbelegung() && a->IsAbgasAbluftAnlage() &&
            a->GetBelegAbluft(m_nNummer - 1) != 0) {
            const CAbluftVentil& v = AbluftVentil();
            p.info("ABLUFTVENTILE", "");
            // The valve zeta goes to the third value column, where the list of fittings also puts
            // its zeta.
            const auto ventil = [&](const CWString& typ, const CWDouble& wert) {
                zeile(lines, counter, *this, CAusgabeZeile::kWertZeile, typ.GetValue())
                    .m_Spalte[CAusgabeZeile::kWert1 + 2] = wert.GetCompactText(false);
            };
            ventil(v.m_Typ1, v.m_Zeta1);
            if (v.m_nZweitesVentil) ventil(v.m_Typ2, v.m_Zeta2);
            CAusgabeZeile& strom = zeile(lines, counter, *this, CAusgabeZeile::kWertZeile, "Volumenstrom");
            strom.m_Spalte[CAusgabeZeile::kWert1] = v.m_Volumenstrom.GetCompactText(false);
            strom.m_Spalte[CAusgabeZeile::kEinheit] = "m³/h";
        }
        // Only this layout holds the duct back for a special section; the shaft layout prints it
        // regardless of that flag.
        if (!m_bSonderabschnitt) kanal();
    }
    // Comes last in both layouts and starts from the counter as the duct may have advanced it.
    if (m_pUeberStroem) m_pUeberStroem->Print(lines, counter, flag);
}

void CRohr::AusgabeSchacht(int& counter, int flag, AusgabeZeilen& lines) const {
    const PrintZeilen p{*this, lines, counter};
    // In such a system manufacturer and construction stand above the shaft heading, because they
    // apply to shaft and liner together. Otherwise the shaft names only its own construction,
    // below the heading.
    if (istLasSystem(GetBauartNr())) {
        p.hersteller();
        p.info("Bauart", m_strBezeichnungSchacht.GetValue());
        p.info("SCHACHT", "");
    } else {
        p.info("SCHACHT", "");
        p.info("Bauart", m_strBezeichnungSchacht.GetValue());
    }
    p.info("Klassifizierung", m_Klassifizierung.GetBezeichnung());
    p.wert("gestreckte Länge", m_dLaenge);
    p.wert("wirksame Höhe", m_dWirksameHoehe);
    // The outer dimensions describe the shaft; the inner ones are printed with the liner pipe.
    AusgabeQuerschnitt(counter, flag, lines, m_nQFormAussen.GetValue(), &m_dDurchmesserAussen, &m_dWeite1Aussen,
                       &m_dWeite2Aussen);
    p.wert("Wangendicke", m_dWandstaerkeAussen);
    p.wert("mittlere Rauhigkeit", m_dRauigkeitSchacht);
    AusgabeLaengenAnteile(counter, flag, lines);
    // The shaft lists the resistances of the air path, the liner those of the flue gas path. Each
    // sum has to come from the same side as its list.
    AusgabeEinzelwiderstaende(counter, flag, lines, &m_ZetaLuft);
    p.wert("Summe Einzelwiderstandszahlen", m_dZetaSummeLuft, false);
}

void CRohr::AusgabeEinsatzrohr(int& counter, int flag, AusgabeZeilen& lines) const {
    const PrintZeilen p{*this, lines, counter};
    p.info("EINSATZROHR", "");
    // Counterpart of the test in AusgabeSchacht: the manufacturer is printed there or here, never
    // in both. Change the two conditions together.
    if (!istLasSystem(GetBauartNr())) {
        p.hersteller();
        p.bauart();
    }
    p.wert(" - Wangendicke", m_dDicke1);
    p.info("Isolierung", m_strBezeichnung2.GetValue());
    p.wert(" - Wangendicke", m_dDicke2);
    AusgabeQuerschnitt(counter, flag, lines, m_nQForm.GetValue(), &m_dDurchmesser, &m_dWeite1, &m_dWeite2);
    p.wert("mittlere Rauhigkeit", m_dRauigkeit);
    // The outer roughness is shown only for air routing 3.
    if (m_nLuftFuehrung == 3) p.wert("mittlere Rauhigkeit außen", m_dRauigkeitAussen);
    p.wert("getreckte Länge über Schacht", m_dLaengeUeberSchacht);
    AusgabeEinzelwiderstaende(counter, flag, lines, &m_Zeta);
    p.wert("Summe Einzelwiderstandszahlen", m_dZetaSumme, false);
    p.info("Wärmedurchlaßwiderstand", "Schacht und Einsatzrohr");
    p.wert("Wärmedurchlaßwiderstand", m_dWdw);
    p.wert("Wangendicke", m_dWandstaerke);
    AusgabeSchichten(counter, flag, lines);
}

}  // namespace kestrel
