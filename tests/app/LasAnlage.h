#pragma once
// An air-flue system of the document tests and the benchmarks: the standard
// heat generator (room-air independent, air/flue-gas ratio 0.95) under a
// concentric connecting piece (0.13 m in a 0.20 m outer pipe, 1 m long, 0.5 m
// rise) and concentric chimney sections (0.13 m in a 0.20 m shaft, 6 m
// high together, the topmost standing 0.3 m above the shaft; one by default). The combustion air comes down
// the gaps in counterflow and both gaps are computed segment by segment (the
// layers of the inner pipes keep the air gap insulated, profile "RingSpalt"
// 0). The air inlet at the head adds zeta 0.5; the required draught is
// entered (10 / 5 Pa). No test framework here, so that benchmarks can build
// it too.

#include "tests/app/StandardAnlage.h"

#include "foundation/app/KestrelApp.h"

#include <utility>

namespace kestrel::test {

struct LasAnlageWerte {
    StandardAnlageWerte waerme;
    double luftVerhaeltnis = 0.95;  // air/flue-gas ratio, entered
    double aussen = 0.20;           // outer pipe and shaft, m
    double wandAussen = 0.001;      // its wall, m
    double wdwAussen = 0.2;         // its thermal resistance, m2K/W
    double wdwInnen = 0.12;         // the inner pipe's thermal resistance, entered, m2K/W
    int abschnitte = 1;             // chimney sections of equal height
    double hoehe = 6.0;             // of all chimney sections, m
    double ueberSchacht = 0.3;      // of the topmost above the shaft, m
    double zetaLuftEintritt = 0.5;  // the air inlet at the head
    double pwVL = 10.0;             // required draught, entered, Pa
    double pwTL = 5.0;
};

// The outer pipe or shaft around an inner pipe whose layers keep the gap
// insulated (the calculation itself takes the entered resistance).
inline void Konzentrisch(CRohr& r, const LasAnlageWerte& w) {
    const double d = w.aussen;
    r.m_dDicke1.SetValue(0.001);
    r.m_dDicke2.SetValue(0.0);
    r.m_nQFormAussen.SetValue(0);
    r.m_dDurchmesserAussen.SetValue(d);
    r.m_dWandstaerkeAussen.SetValue(w.wandAussen);
    r.m_dFlaecheAussen.SetValue(kPi * d * d / 4.0);
    r.m_dUmfangAussenrohr.SetValue(kPi * d);
    r.m_dUmfangUeberAussenwand.SetValue(kPi * (d + 2.0 * w.wandAussen));
    r.m_dDhUeberAussenwand.SetValue(d + 2.0 * w.wandAussen);
    r.m_dWdwAussen.SetValue(w.wdwAussen);
    r.m_dRauigkeitAussen.SetValue(0.001);
    r.m_dRauigkeitSchacht.SetValue(0.001);
    SCHICHT& innen = r.m_Wdw.Schicht(0);
    innen.m_dDicke.SetValue(0.001);
    innen.m_bLambda = 0;
    innen.m_bNeuBerechnen = 0;
    innen.m_dWdw.SetValue(0.7);
    innen.m_bAktiv = 1;
    r.m_nWdwGruppe.SetValue(5);
    r.m_dWdw.SetValue(w.wdwInnen);
}

// A multiple-occupancy document made an air-flue system: every heat generator
// takes the entered air/flue-gas ratio, the chimney sections a 0.35 m shaft
// and the connecting pieces a 0.20 m outer pipe around their inner pipes, and
// both gaps are computed segment by segment.
inline void LasAnlageMF(CKestrelDoc& doc) {
    LasAnlageWerte las;
    las.aussen = 0.35;
    for (int i = 0; i < doc.GetWaermeAnzahl(); ++i) {
        CWaerme& wrz = *doc.GetWaermeAt(i);
        wrz.m_dLuftVerhaeltnis.SetValue(las.luftVerhaeltnis);
        wrz.m_dLuftVerhaeltnis.SetState(kStateUser);
    }
    for (int i = 0; i < doc.GetSchornAnzahl(); ++i) Konzentrisch(*doc.GetSchornAt(i), las);
    las.aussen = 0.20;
    for (int i = 0; i < doc.GetVerbAnzahl(); ++i) Konzentrisch(*doc.GetVerbAt(i), las);
    CKestrelApp::WriteProfileInt("Global", "RingSpalt", 0);
}

inline void BaueLasAnlage(CKestrelDoc& doc, const LasAnlageWerte& w = {}) {
    CKestrelApp::WriteProfileInt("Global", "RingSpalt", 0);
    BaueAufbau(doc, {.absSchorn = w.abschnitte - 1, .zuluft = 1, .schachtCode = 0x20010130});

    CWaerme& wrz = *doc.GetWaermeAt(0);
    SetzeWaermeWerte(wrz, w.waerme);
    wrz.m_dLuftVerhaeltnis.SetValue(w.luftVerhaeltnis);
    wrz.m_dLuftVerhaeltnis.SetState(kStateUser);
    for (auto [item, value] : {std::pair{&wrz.m_dPwVL, w.pwVL}, std::pair{&wrz.m_dPwTL, w.pwTL}}) {
        item->SetValue(value);
        item->SetState(kStateUser);
    }
    wrz.CalcBrennstoffWerte();

    const double dh = w.waerme.durchmesser;
    CVerb& verb = *doc.GetVerbAt(0);
    Rund(verb, dh, 0.001, w.waerme.verbLaenge, w.waerme.verbHoehe, w.wdwInnen, w.waerme.rauigkeit);
    Konzentrisch(verb, w);
    verb.SetStatus(kStatusValid);

    const double abschnitt = w.hoehe / w.abschnitte;
    for (int i = 0; i < w.abschnitte; ++i) {
        CSchorn& schorn = *doc.GetSchornAt(i);
        Rund(schorn, dh, 0.001, abschnitt, abschnitt, w.wdwInnen, w.waerme.rauigkeit);
        Konzentrisch(schorn, w);
        schorn.m_dLaengeUeberSchacht.SetValue(i + 1 == w.abschnitte ? w.ueberSchacht : 0.0);
        schorn.ResetLaenge();
        schorn.SetStatus(kStatusValid);
    }

    CSKopf& kopf = *doc.GetKopf();
    kopf.m_dQuerschnitt = kPi * dh * dh / 4.0;
    kopf.m_Muendung.m_dZetaAustritt.SetValue(0.0);
    kopf.m_Muendung.m_dZetaEintritt.SetValue(w.zetaLuftEintritt);
    kopf.m_Muendung.m_bVergittert = 0;
    kopf.SetStatus(kStatusValid);
    doc.m_AufRaum.SetStatus(kStatusValid);
}

}  // namespace kestrel::test
