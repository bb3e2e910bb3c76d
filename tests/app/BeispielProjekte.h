#pragma once
// The two example projects shipped in data/examples, written by the program
// itself: the standard single-occupancy system and a two-floor multiple-
// occupancy system with two heat generators per floor in cascade, both
// calculated.
// The tool mkbeispiele writes them; the tests check that the shipped files
// are what the program writes now. Master tables must be open (fuel group 0).

#include "tests/app/StandardAnlage.h"

#include "app/doc/KestrelDoc.h"
#include "components/heat/aufraum/AufRaum.h"
#include "foundation/app/ProcessValues.h"
#include "platform/archive/Archive.h"

#include <filesystem>
#include <stdexcept>

namespace kestrel::test {

inline constexpr const char* kBeispielEinfach = "Beispiel-Einfach.qv1";
inline constexpr const char* kBeispielMehrfach = "Beispiel-Mehrfach.qv3";

inline void BeispielProjektDaten(CProjekt& p, const char* nummer) {
    p.m_Nummer.SetValue(nummer);
    p.m_Bearbeiter.SetValue("Muster");
    p.m_Datum.SetValue("01.06.2026");
    p.m_EName1.SetValue("Familie Beispiel");
    p.m_EStrasse.SetValue("Gartenweg 3");
    p.m_EPlz.SetValue("12345");
    p.m_EOrt.SetValue("Musterstadt");
    p.m_SName1.SetValue("Wohnhaus Gartenweg");
    p.m_SStrasse.SetValue("Gartenweg 3");
    p.m_SPlz.SetValue("12345");
    p.m_SOrt.SetValue("Musterstadt");
    p.m_dEmpfaengerHoehe = 120.0;
    p.SetStatus(kStatusValid);
}

// Two floors of two heat generators each, in cascade, under one chimney
// section per floor; every component entered like the standard system's.
inline void BaueMehrfachAnlage(CKestrelDoc& doc, const StandardAnlageWerte& w = {}) {
    doc.m_nBelegungsModus = 1;
    doc.m_nStartIndex = 0;
    CAufBauE& s = doc.m_AufBau;
    s.m_AbsSchorn.SetValue(0);
    s.m_SchachtCode.SetValue(0x10000000);
    s.m_AnzBelegung.SetValue(2);
    for (int r = 0; r < s.BelegungCount(); ++r) {
        s.m_BelegAnzWrz[static_cast<std::size_t>(r)].SetValue(r < 2 ? 2 : 0);
        s.m_BelegVerbArt[static_cast<std::size_t>(r)].SetValue(0);
    }
    s.ApplyBetriebsweise();
    s.SetStatus(kStatusValid);
    s.m_Grunddaten.SetStatus(kStatusValid);
    doc.BuildAnlageMF();
    for (int i = 0; i < doc.GetWaermeAnzahl(); ++i) {
        CWaerme& wrz = *doc.GetWaermeAt(i);
        wrz.m_Brennstoff.SetValue(CBrstTable::FindBrennstoffIndex(w.brstnr));
        wrz.m_dQnVL.SetValue(w.leistung);
        wrz.m_dEtaVL.SetValue(w.eta);
        wrz.m_dCO2VL.SetValue(w.co2);
        wrz.m_dTwVL.SetValue(w.tw);
        wrz.m_dPwVL.SetValue(w.pw);
        wrz.CalcBrennstoffWerte();
        wrz.SetGeometrie(w.durchmesser, 0.0, 0.0, 0, 0.0, 0.0, 0.0, 0);
        wrz.SetStatus(kStatusValid);
    }
    for (int i = 0; i < doc.GetVerbAnzahl(); ++i) {
        CVerb& verb = *doc.GetVerbAt(i);
        Rund(verb, w.durchmesser, 0.001, w.verbLaenge, w.verbHoehe, w.wdwVerb, w.rauigkeit);
        verb.SetStatus(kStatusValid);
    }
    for (int i = 0; i < doc.GetSchornAnzahl(); ++i) {
        CSchorn& schorn = *doc.GetSchornAt(i);
        Rund(schorn, 0.18, 0.005, 3.0, 3.0, w.wdwSchorn, w.rauigkeit);
        schorn.SetStatus(kStatusValid);
    }
    for (const auto& raum : doc.m_arrAufRaumMF) raum->SetStatus(kStatusValid);
    if (CSKopf* kopf = doc.GetKopf()) {
        kopf->m_dQuerschnitt = std::numbers::pi * 0.18 * 0.18 / 4.0;
        kopf->SetStatus(kStatusValid);
    }
}

// The project file's bytes of doc (no companion file).
inline void SchreibeProjekt(CKestrelDoc& doc, const std::filesystem::path& path) {
    archive::CArchive ar = archive::CArchive::ForStoring(path.string());
    doc.Serialize(ar);
    ar.SaveFile(path);
}

// Both examples into folder.
inline void SchreibeBeispiele(const std::filesystem::path& folder) {
    {
        CKestrelDoc doc;
        BaueStandardAnlage(doc);
        doc.m_AufBau.m_Grunddaten.SetStatus(kStatusValid);
        BeispielProjektDaten(doc.m_Projekt, "2026-001");
        doc.m_Bemerkung.SetValue("Beispiel: Einfachbelegung, Erdgas-Gebläsebrenner 20 kW");
        doc.m_nBerechnet = 0;
        doc.OnBerechnungDurchfuehren();
        if (doc.m_nBerechnet != 1) throw std::runtime_error("the standard system did not calculate");
        SchreibeProjekt(doc, folder / kBeispielEinfach);
    }
    {
        CKestrelDoc doc;
        BaueMehrfachAnlage(doc);
        BeispielProjektDaten(doc.m_Projekt, "2026-002");
        doc.m_Bemerkung.SetValue("Beispiel: Mehrfachbelegung, zwei Etagen mit je zwei Feuerstätten in Kaskade");
        doc.m_nBerechnet = 0;
        doc.OnBerechnungDurchfuehren();
        if (doc.m_nBerechnet != 1) throw std::runtime_error("the multiple-occupancy system did not calculate");
        SchreibeProjekt(doc, folder / kBeispielMehrfach);
    }
}

}  // namespace kestrel::test
