#pragma once
// The standard system as a user enters it in the window from File › Neu
// (tests/gui/EingabeRundgangTest.cpp), built without a window: the walls of
// listed materials as the construction page builds them (the layers, the
// resistance computed from them), the room's supply pressure given by hand as
// 0 Pa, and the 87° inlet a new lower chimney section gets. No test framework
// here: the window test and the test without a window build the same twin.

#include "tests/app/StandardAnlage.h"
#include "tests/app/StandardAnlageMF.h"

#include "calc/wdw/Wdw.h"
#include "calc/wdw/WdwMaterialSource.h"
#include "components/heat/aufraum/AufRaum.h"
#include "components/heat/waerme/Waerme.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

namespace kestrel::test {

// One layer of a wall as the user chooses it on the construction page.
struct Schicht {
    const char* material;  // the entry of the page's list
    int matnr;             // its MATERIAL number
    double dicke;          // m
};

// The walls as near 1/Λ 0.05 (connecting piece) and 0.40 m²K/W (chimney
// sections) as the shipped materials allow; row 1 of a chimney section is a
// listed material.
inline const std::vector<Schicht> kWandVerb = {{"Kunststoff PP", 7, 0.012}};
inline const std::vector<Schicht> kWandSchorn = {{"Edelstahl (austenitisch)", 1, 0.0006},
                                                 {"Mineralwolle-Schale", 43, 0.018}};

// A round section with its wall of those layers.
inline void SetzeWand(CRohr& r, const std::vector<Schicht>& wand, double d, double laenge, double hoehe) {
    double summe = 0.0;
    for (const Schicht& s : wand) summe += s.dicke;
    Rund(r, d, summe, laenge, hoehe, 0.0, 0.001);
    for (int i = 0; i < CWdw::kSchichten; ++i) r.m_Wdw.Schicht(i).Reset();
    for (std::size_t i = 0; i < wand.size(); ++i) {
        if (r.m_Wdw.SetLayerMaterial(static_cast<int>(i), wand[i].matnr, wand[i].dicke) != kWdwGefunden)
            throw std::runtime_error(std::string("material missing: ") + wand[i].material);
        r.m_Wdw.Schicht(static_cast<int>(i)).m_bAktiv = 1;
    }
    r.m_nWdwGruppe.SetValue(6);
    r.m_nWandModus.SetValue(1);
}

// The twin into doc, whose master tables are open.
inline void BaueEingabeZwilling(CKestrelDoc& doc) {
    BaueStandardAnlage(doc);
    SetzeWand(*doc.GetVerbAt(0), kWandVerb, 0.13, 1.0, 0.5);
    for (int i = 0; i < 2; ++i) {
        CSchorn& s = *doc.GetSchornAt(i);
        SetzeWand(s, kWandSchorn, 0.13, 4.0, 4.0);
        if (i == 1) {
            s.m_dAnteilFreien.SetValue(20.0);
            s.m_dLaengeFreien.SetValue(0.8);
        }
    }
    // As a section not yet entered gets it.
    CSchorn& unten = *doc.GetSchornAt(0);
    unten.SetStatus(kStatusNotValidated);
    unten.SetDefaultWiderstand();
    unten.SetStatus(kStatusValid);
    doc.m_AufRaum.m_Art.SetValue(ZuluftArt::kManuell);
    doc.m_AufRaum.m_Pl.SetValue(0.0);
}

// The two-floor system of one heat generator each (StandardAnlageMF.h with
// {1, 1}) as a user enters it in the window (EingabeRundgangMFTest.cpp): the
// same walls of listed materials as above on every connecting piece and
// chimney section, each with its inlet and the curves the pages derive.
inline void BaueEingabeZwillingMF(CKestrelDoc& doc) {
    StandardAnlageMFWerte w;
    w.etagen = {1, 1};
    BaueStandardAnlageMF(doc, w);
    for (int i = 0; i < doc.GetVerbAnzahl(); ++i) SetzeWand(*doc.GetVerbAt(i), kWandVerb, 0.13, 1.0, 0.5);
    for (int i = 0; i < doc.GetSchornAnzahl(); ++i) {
        const double h = i == 0 ? w.obenHoehe : w.etagenHoehe;
        SetzeWand(*doc.GetSchornAt(i), kWandSchorn, w.durchmesser, h, h);
    }
}

// What a calculation of multiple occupancy gave each heat generator at full
// load of all and at part load of all: its mass flow, Pz and Pze.
struct WaermeFall {
    int fall;    // KopfFall::kVolllastAlle or kTeillastAlle
    int nummer;  // the floor
    double m, pz, pze;
};
inline std::vector<WaermeFall> WaermeFaelle(const CKestrelDoc& doc) {
    auto& d = const_cast<CKestrelDoc&>(doc);
    std::vector<WaermeFall> out;
    if (!d.GetKopf()) return out;
    for (int fall : {KopfFall::kVolllastAlle, KopfFall::kTeillastAlle}) {
        const int step = d.GetKopf()->GetAuswahl(fall);
        if (step < 0) continue;
        for (int i = 0; i < d.GetWaermeAnzahl(); ++i) {
            const CWaerme& w = *d.GetWaermeAt(i);
            if (const CRechnen* r = w.Schritt(0, step)) out.push_back({fall, w.m_nNummer, r->m_dMassenstrom, r->m_dPz, r->m_dPze});
        }
    }
    std::sort(out.begin(), out.end(), [](const WaermeFall& a, const WaermeFall& b) {
        return std::pair(a.fall, a.nummer) < std::pair(b.fall, b.nummer);
    });
    return out;
}

}  // namespace kestrel::test
