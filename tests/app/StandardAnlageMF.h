#pragma once
// The standard multiple-occupancy system of the driver tests and the
// benchmarks: floors of natural-gas heat generators (each as in
// StandardAnlage.h: 20 kW, 140 degC, part load 6 kW) in cascade, every
// connecting piece 0.13 m round (1 m long with 0.5 m rise from the heat
// generator, 0.3 m for the piece that joins the floor's junction to the
// chimney), one chimney section of 3 m per floor and one of 4 m above the
// highest floor (0.2 m round, insulated, half of the top one in the open; 0.25 m and 8 m by default);
// one installation room per floor; dry, negative pressure. Every piece and
// section with an inlet has the branch entry its pages propose, and every
// heat generator the curves its page derives. Everything is
// entered, so the input is complete. No test framework here, so that the
// benchmarks can build it too.

#include "tests/app/StandardAnlage.h"

#include "app/doc/KestrelDoc.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/verb/Verb.h"
#include "calc/kennlinie/WRZKennlinie.h"
#include "components/heat/aufraum/AufRaum.h"
#include "foundation/app/ProcessValues.h"

#include <algorithm>
#include <vector>

namespace kestrel::test {

// The cases of maximum underpressure are left out unless a test asks for them.
struct StandardAnlageMFWerte {
    std::vector<int> etagen{2, 2};  // heat generators per floor, from the lowest
    StandardAnlageWerte waerme;     // the heat generators' values (durchmesser: their outlet)
    double durchmesser = 0.25;      // chimney sections, m
    double etagenHoehe = 3.0;       // section of each floor, m
    double obenHoehe = 8.0;         // section above the highest floor, m
    int verbArt = 0;                // 0 cascade, 1 connecting-piece collector
    bool einRaum = false;           // all heat generators in one installation room
    std::uint32_t schachtCode = 0x10000000;
    int zuluft = 0;                 // "Verbrennungsluft": 1 room-air independent
    StandardAnlageMFWerte() { waerme.maxUnterdruck = false; }
};

// The curves the heat generator's page of multiple occupancy derives for a
// gas burner with fan (curve type 3), through the nominal values.
inline void SetzeKennlinien(CWaerme& w) {
    CWRZKennlinie& k = w.m_Kennlinie;
    k.SetFactorsState(1);
    k.SetKurvenTyp(3);
    k.OnValueChanged(k.KurvenTypItem());
    k.SelectSets(KennlinienArt::kAbgastempVollast, w.m_dTwVL.GetValue());
    k.SelectSets(KennlinienArt::kAbgastempEinstellwert, w.m_dTwE.GetValue());
    k.SelectSets(KennlinienArt::kAbgastempTeillast, w.m_dTwTL.GetValue());
    k.SelectSets(KennlinienArt::kFoerderdruckVollast, w.m_dPwVL.GetValue());
    k.SelectSets(KennlinienArt::kFoerderdruckTeillast, w.m_dPwTL.GetValue());
    k.SelectSets(KennlinienArt::kFoerderdruckEinstellwert, w.m_dPwE.GetValue());
    // Checked by the curves page as a user's Weiter leaves them.
    k.SetStatus(kStatusValid);
}

// The inlet resistance the section's pages propose (a branch at 87 degrees), then complete.
inline void MitEintritt(CRohr& r) {
    r.SetStatus(kStatusNotValidated);
    r.SetDefaultWiderstand();
    r.SetStatus(kStatusValid);
}

inline void BaueStandardAnlageMF(CKestrelDoc& doc, const StandardAnlageMFWerte& w = {}) {
    doc.m_nBelegungsModus = 1;
    doc.m_nStartIndex = 0;
    CAufBauE& s = doc.m_AufBau;
    s.m_AbsSchorn.SetValue(1);
    s.m_Aufsatz.SetValue(0);
    s.m_ArtWrz.SetValue(0);
    s.m_Ueberdruck.SetValue(0);
    s.m_Feucht.SetValue(0);
    s.m_Zuluft.SetValue(w.zuluft);
    s.m_Lage.SetValue(0);
    s.m_SchachtCode.SetValue(static_cast<int>(w.schachtCode));
    // A system larger than the profile's grids gets grids (and result tables) of its size.
    const int etagen = static_cast<int>(w.etagen.size());
    const int proEtage = w.etagen.empty() ? 0 : *std::max_element(w.etagen.begin(), w.etagen.end());
    if (etagen > s.BelegungCount() || proEtage > s.BelegFstCount()) {
        s.SetCounts(std::max(etagen, s.BelegungCount()), std::max(proEtage, s.BelegFstCount()));
        SetOccupancyCount(s.BelegungCount());
        SetHeatGeneratorsPerOccupancy(s.BelegFstCount());
    }
    s.m_AnzBelegung.SetValue(etagen);
    for (int r = 0; r < s.BelegungCount(); ++r) {
        const auto i = static_cast<std::size_t>(r);
        s.m_BelegAnzWrz[i].SetValue(i < w.etagen.size() ? w.etagen[i] : 0);
        s.m_BelegVerbArt[i].SetValue(w.verbArt);
        if (w.einRaum)
            for (int c = 0; c < s.m_RaumWrz.GetColumns(); ++c) s.m_RaumWrz.At(r, c).SetValue(1);
    }
    s.ApplyBetriebsweise();
    s.SetStatus(kStatusValid);
    s.m_Grunddaten.SetStatus(kStatusValid);
    doc.BuildAnlageMF();

    const StandardAnlageWerte& v = w.waerme;
    for (int i = 0; i < doc.GetWaermeAnzahl(); ++i) {
        CWaerme& wrz = *doc.GetWaermeAt(i);
        SetzeWaermeWerte(wrz, v);
        // Without an active set value its column is the full-load one, as the
        // calculation makes it; the page derives the set-value curve from it.
        if (wrz.m_EinstellwertAktiv.GetValue() == 0) {
            wrz.m_dTwE.SetValue(wrz.m_dTwVL.GetValue());
            wrz.m_dPwE.SetValue(wrz.m_dPwVL.GetValue());
        }
        SetzeKennlinien(wrz);
    }
    for (int i = 0; i < doc.GetVerbAnzahl(); ++i) {
        CVerb& verb = *doc.GetVerbAt(i);
        // The piece from the floor's junction into the chimney is short and level.
        const bool sammelnd = verb.m_nSubNummer > doc.m_AufBau.BelegAnzWrz(verb.m_nNummer - 1);
        Rund(verb, v.durchmesser, 0.001, sammelnd ? 0.3 : v.verbLaenge, sammelnd ? 0.0 : v.verbHoehe, v.wdwVerb,
             v.rauigkeit);
        MitEintritt(verb);
    }
    for (int i = 0; i < doc.GetSchornAnzahl(); ++i) {
        CSchorn& schorn = *doc.GetSchornAt(i);
        const double h = i == 0 ? w.obenHoehe : w.etagenHoehe;
        Rund(schorn, w.durchmesser, 0.005, h, h, v.wdwSchorn, v.rauigkeit);
        if (i == 0) {
            schorn.m_dAnteilFreien.SetValue(50.0);
            schorn.m_dLaengeFreien.SetValue(h / 2.0);
        }
        MitEintritt(schorn);
    }
    if (CSKopf* kopf = doc.GetKopf()) kopf->SetStatus(kStatusValid);
    doc.m_AufRaum.SetStatus(kStatusValid);
    for (const auto& raum : doc.m_arrAufRaumMF) raum->SetStatus(kStatusValid);
}

}  // namespace kestrel::test
