#pragma once
// The standard single-occupancy system of the document tests and the
// benchmarks, built into a document whose master tables are open: one
// natural-gas heat generator (20 kW, forced-draught burner, 140 degC flue
// gas, part load 6 kW), one connecting piece (0.13 m round, 1 m long, 0.5 m
// rise) and two chimney sections of 4 m each (0.13 m round, insulated, the
// upper one 20 % in the open) under the head; dry, negative pressure,
// room-air dependent, 325 m above sea level. Every component is entered
// (status 1), so the input is complete. No test framework here, so that
// benchmarks can build it too.
//
// Efficiency, CO2 and required draught are set as proposals, so the fuel's
// proposals replace them: the heat generator runs with 86.3 % / 85.78 %,
// 9.2 % / 8.68 % CO2 and Pw 19.52 / 11.67 Pa at full / part load, which
// gives 0.01067 / 0.00339 kg/s. A test that wants its own values enters them
// (state 0) and calls CalcBrennstoffWerte again.

#include "app/doc/KestrelDoc.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/verb/Verb.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/tables/BrstTable.h"
#include "foundation/util/Numeric.h"

#include <cstdint>

namespace kestrel::test {

// The values the standard system is built with; a test changes what it needs.
struct StandardAnlageWerte {
    int brstnr = 0;                 // "Erdgas H Gebläse"
    double leistung = 20.0;         // Qn full load, kW
    double leistungTL = 6.0;        // Qn part load, kW
    double eta = 92.0;              // efficiency, % (replaced by the fuel's proposal)
    double co2 = 9.0;               // CO2 full load, % (replaced by the fuel's proposal)
    double co2TL = 7.5;
    double tw = 140.0;              // flue-gas temperature full load, degC
    double twTL = 100.0;
    double pw = 0.0;                // required draught, Pa (replaced by the fuel's proposal)
    bool teillast = true;           // part load allowed
    bool maxUnterdruck = true;      // "max. zulässiger Unterdruck": the cold cases 129 and 130 run
    double unterdruckMax = 50.0;    // its value, Pa, full and part load
    double durchmesser = 0.13;      // all sections, m
    double hoehe = 8.0;             // total height of the chimney, m (two equal sections)
    double anteilFreien = 20.0;     // of the upper section, %
    double wdwSchorn = 0.40;        // thermal resistance of the chimney wall, m2K/W
    double wdwVerb = 0.05;
    double rauigkeit = 0.001;       // m
    double verbLaenge = 1.0;        // m
    double verbHoehe = 0.5;         // m
    int waermetauscher = 0;         // position of a heat exchanger (0 none)
    double wtAustritt = 80.0;       // its outlet temperature, degC, full load
    double wtAustrittTL = 60.0;     // at part load
    double wtFoerderdruck = 5.0;    // its delivery pressure, Pa, full load
    double wtFoerderdruckTL = 3.0;  // at part load
    bool abgasAbluft = false;       // a flue-gas/exhaust-air mixing unit
    bool sauger = false;            // after the run the fan page closes with a fan in use
};

// A round cross-section with its wall, lengths and one fitting (the
// program's pi, as the pages compute the area).
inline void Rund(CRohr& r, double d, double wall, double length, double height, double wdw, double k) {
    r.m_nQForm.SetValue(0);
    r.m_dDurchmesser.SetValue(d);
    r.m_dFlaeche.SetValue(kPi * d * d / 4.0);
    r.m_dUmfang.SetValue(kPi * d);
    r.m_dWandstaerke.SetValue(wall);
    // The layer and shaft wall thicknesses are checked against the same limits.
    r.m_dDicke1.SetValue(wall);
    r.m_dWandstaerkeAussen.SetValue(wall);
    r.m_Wdw.Schicht(0).m_dDicke.SetValue(wall);
    r.m_dDhAussen.SetValue(d + 2.0 * wall);
    r.m_dUmfangAussen.SetValue(kPi * (d + 2.0 * wall));
    r.m_dLaenge.SetValue(length);
    r.m_dWirksameHoehe.SetValue(height);
    // The thermal resistance as entered, not from the wall's layers: the
    // wall mode says so, or taking the pages back would compute it from
    // layers that have none.
    r.m_nWandModus.SetValue(0);
    r.m_nWdwGruppe.SetValue(5);
    r.m_dWdw.SetValue(wdw);
    r.m_dRauigkeit.SetValue(k);
    r.ResetLaenge();
    // Checked, as taking the section's pages back leaves them.
    r.m_Wdw.SetStatus(kStatusValid);
    r.m_Zeta.SetStatus(kStatusValid);
}

// The heat generator's values of the standard system, entered.
inline void SetzeWaermeWerte(CWaerme& wrz, const StandardAnlageWerte& w) {
    wrz.m_Brennstoff.SetValue(CBrstTable::FindBrennstoffIndex(w.brstnr));
    wrz.m_TeillastErlaubt.SetValue(w.teillast ? 1 : 0);
    wrz.m_dQnVL.SetValue(w.leistung);
    wrz.m_dEtaVL.SetValue(w.eta);
    wrz.m_dCO2VL.SetValue(w.co2);
    wrz.m_dTwVL.SetValue(w.tw);
    wrz.m_dPwVL.SetValue(w.pw);
    wrz.m_dQnTL.SetValue(w.leistungTL);
    wrz.m_dEtaTL.SetValue(w.eta);
    wrz.m_dCO2TL.SetValue(w.co2TL);
    wrz.m_dTwTL.SetValue(w.twTL);
    wrz.m_dPwTL.SetValue(w.pw);
    wrz.m_MaxUnterdruckAngabe.SetValue(w.maxUnterdruck ? 1 : 0);
    wrz.m_dMaxUnterdruckVL.SetValue(w.unterdruckMax);
    wrz.m_dMaxUnterdruckTL.SetValue(w.unterdruckMax);
    wrz.CalcBrennstoffWerte();
    wrz.SetGeometrie(w.durchmesser, 0.0, 0.0, 0, 0.0, 0.0, 0.0, 0);
    wrz.SetStatus(kStatusValid);
}

// The structure of a single-occupancy system with one heat generator and
// one connecting piece, dry, negative pressure; then the components are built.
struct AufbauWerte {
    int absSchorn = 1;                    // chimney sections less one
    int waermetauscher = 0;
    bool abgasAbluft = false;
    int zuluft = 0;                       // "Verbrennungsluft": 1 room-air independent
    std::uint32_t schachtCode = 0x10000000;
};

inline void BaueAufbau(CKestrelDoc& doc, const AufbauWerte& a) {
    CAufBauE& s = doc.m_AufBau;
    s.m_AbsSchorn.SetValue(a.absSchorn);
    s.m_AbsVerb.SetValue(0);
    s.m_AnzWrz.SetValue(0);
    s.m_ArtWrz.SetValue(0);
    s.m_Aufsatz.SetValue(0);
    s.m_Hosenstueck.SetValue(0);
    s.m_Nebenluft.SetValue(0);
    s.m_Waermetauscher.SetValue(a.waermetauscher);
    s.m_AbgasAbluft.SetValue(a.abgasAbluft ? 1 : 0);
    s.m_Ueberdruck.SetValue(0);
    s.m_Feucht.SetValue(0);
    s.m_Zuluft.SetValue(a.zuluft);
    s.m_Lage.SetValue(0);
    s.m_SchachtCode.SetValue(static_cast<int>(a.schachtCode));
    s.ApplyBetriebsweise();
    s.SetStatus(kStatusValid);
    s.m_Grunddaten.SetStatus(kStatusValid);
    doc.BuildAnlage();
}

// The standard system into doc: structure, BuildAnlage, then the values.
inline void BaueStandardAnlage(CKestrelDoc& doc, const StandardAnlageWerte& w = {}) {
    BaueAufbau(doc, {.waermetauscher = w.waermetauscher, .abgasAbluft = w.abgasAbluft});

    SetzeWaermeWerte(*doc.GetWaermeAt(0), w);

    // A heat exchanger in the connecting piece divides it into two equal parts.
    const int teile = doc.GetVerbAnzahl();
    for (int i = 0; i < teile; ++i) {
        CVerb& verb = *doc.GetVerbAt(i);
        Rund(verb, w.durchmesser, 0.001, w.verbLaenge / teile, w.verbHoehe / teile, w.wdwVerb, w.rauigkeit);
        verb.SetStatus(kStatusValid);
    }

    const double abschnitt = w.hoehe / 2.0;
    for (int i = 0; i < 2; ++i) {
        CSchorn& schorn = *doc.GetSchornAt(i);
        Rund(schorn, w.durchmesser, 0.005, abschnitt, abschnitt, w.wdwSchorn, w.rauigkeit);
        if (i == 1) {
            schorn.m_dAnteilFreien.SetValue(w.anteilFreien);
            schorn.m_dLaengeFreien.SetValue(abschnitt * w.anteilFreien / 100.0);
        }
        schorn.SetStatus(kStatusValid);
    }
    if (CSKopf* kopf = doc.GetKopf()) {
        kopf->m_dQuerschnitt = kPi * w.durchmesser * w.durchmesser / 4.0;
        kopf->SetStatus(kStatusValid);
    }
    doc.m_AufRaum.SetStatus(kStatusValid);
    if (CWTauscher* wt = doc.GetWTauscher(); wt && w.waermetauscher != 0) {
        // Taken back from its page: round connections of the flue's size;
        // the page follows the heat generator's part-load permission.
        CWTauscher edited;
        edited.CopyFrom(*wt);
        edited.m_nTeillast = w.teillast ? 1 : 0;
        edited.m_dTaVL.SetValue(w.wtAustritt);
        edited.m_dTaTL.SetValue(w.wtAustrittTL);
        edited.m_dPfVL.SetValue(w.wtFoerderdruck);
        edited.m_dPfTL.SetValue(w.wtFoerderdruckTL);
        for (CAnschluss* a : {&edited.m_Eintritt, &edited.m_Austritt}) {
            a->m_Form.SetValue(0);
            a->m_dD.SetValue(w.durchmesser);
        }
        wt->TakeBack(edited);
    }
    if (CAbgasAbluft* aa = doc.GetAbgasAbluft(); aa && w.abgasAbluft) aa->SetStatus(kStatusValid);
}

}  // namespace kestrel::test
