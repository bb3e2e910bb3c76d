#pragma once
// The two example projects shipped in data/examples, written by the program
// itself: the standard single-occupancy system and a two-floor multiple-
// occupancy system with two heat generators per floor in cascade, both
// calculated.
// The tool mkbeispiele writes them; the tests check that the shipped files
// are what the program writes now. Master tables must be open (fuel group 0).

#include "tests/app/StandardAnlage.h"
#include "tests/app/StandardAnlageMF.h"

#include "app/doc/KestrelDoc.h"
#include "foundation/app/ProcessValues.h"
#include "platform/archive/Archive.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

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
    // The town's altitude is the basic data's (325 m): taking the project
    // page back hands it to them, and another one would change the proof.
    p.m_dEmpfaengerHoehe = 325.0;
    p.SetStatus(kStatusValid);
}

// The project file's bytes of doc (no companion file).
inline void SchreibeProjekt(CKestrelDoc& doc, const std::filesystem::path& path) {
    archive::CArchive ar = archive::CArchive::ForStoring(path.string());
    doc.Serialize(ar);
    ar.SaveFile(path);
}

// The project file's bytes of doc in memory (name: the file name the
// archive goes by, which decides the record's version).
inline std::vector<std::uint8_t> ProjektBytes(CKestrelDoc& doc, const std::string& name) {
    archive::CArchive ar = archive::CArchive::ForStoring(name);
    doc.Serialize(ar);
    return ar.TakeBytes();
}

// Both examples into folder, each calculated.
inline void SchreibeBeispiele(const std::filesystem::path& folder) {
    const auto schreibe = [&](CKestrelDoc& doc, const char* nummer, const char* bemerkung, const char* name) {
        doc.m_AufBau.m_Grunddaten.SetStatus(kStatusValid);
        BeispielProjektDaten(doc.m_Projekt, nummer);
        doc.m_Bemerkung.SetValue(bemerkung);
        doc.m_nBerechnet = 0;
        doc.OnBerechnungDurchfuehren();
        if (doc.m_nBerechnet != 1) throw std::runtime_error(std::string(name) + " did not calculate");
        SchreibeProjekt(doc, folder / name);
    };
    {
        CKestrelDoc doc;
        BaueStandardAnlage(doc);
        // The room's pressure of the standard system (0 Pa) given by hand: the
        // room page proposes 3.0 Pa for a boiler room and would change the proof.
        doc.m_AufRaum.m_Art.SetValue(ZuluftArt::kManuell);
        doc.m_AufRaum.m_Pl.SetState(kStateUser);
        schreibe(doc, "2026-001", "Beispiel: Einfachbelegung, Erdgas-Gebläsebrenner 20 kW", kBeispielEinfach);
    }
    {
        CKestrelDoc doc;
        BaueStandardAnlageMF(doc);
        schreibe(doc, "2026-002", "Beispiel: Mehrfachbelegung, zwei Etagen mit je zwei Feuerstätten in Kaskade",
                 kBeispielMehrfach);
    }
}

}  // namespace kestrel::test
