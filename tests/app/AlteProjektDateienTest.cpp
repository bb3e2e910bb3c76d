// Whole project files of older versions, written byte by byte by
// tests/fixtures/app/make_alte_projekte.py (not by the program): what the
// document reads from them, what it takes from elsewhere, and whether it
// calculates them again.

#include "tests/app/AnlageFixture.h"

#include "app/doc/Lebenslauf.h"

#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/verb/Verb.h"
#include "components/heat/aufraum/AufRaum.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"

#include <algorithm>

namespace kestrel::test {
namespace {

class AlteProjektDatei : public AnlageTest {
protected:
    void TearDown() override {
        GetStartModi() = {};
        AnlageTest::TearDown();
    }
    std::unique_ptr<CKestrelDoc> lade(const char* name, CKestrelDoc* into = nullptr) {
        auto doc = into ? nullptr : std::make_unique<CKestrelDoc>();
        CKestrelDoc& d = into ? *into : *doc;
        const auto bytes = ReadFixture(name);
        EXPECT_FALSE(bytes.empty()) << name;
        auto ar = archive::CArchive::ForLoading(bytes, name);
        d.Serialize(ar);
        EXPECT_TRUE(ar.AtEnd()) << name << ": " << ar.Remaining() << " bytes left";
        return doc;
    }
};

// The component statuses in array order: heat generators, pieces, sections.
std::vector<int> statusse(CKestrelDoc& doc) {
    std::vector<int> out;
    for (int i = 0; i < doc.GetWaermeAnzahl(); ++i) out.push_back(doc.GetWaermeAt(i)->GetStatus());
    for (int i = 0; i < doc.GetVerbAnzahl(); ++i) out.push_back(doc.GetVerbAt(i)->GetStatus());
    for (int i = 0; i < doc.GetSchornAnzahl(); ++i) out.push_back(doc.GetSchornAt(i)->GetStatus());
    return out;
}

int gepostet(CKestrelDoc& doc) {
    const ViewMessage rechnen{ViewMessage::Kind::PostCommand, ViewMsg::kCmdBerechnen, 0, 0, 0};
    const auto& posted = doc.OwnViewQueue().Pending();
    return static_cast<int>(std::count(posted.begin(), posted.end(), rechnen));
}

void profilSchalter(int kondensat, int wmin, int r, int schichten) {
    CKestrelApp::WriteProfileInt("Kondensation", "Kondensat", kondensat);
    CKestrelApp::WriteProfileInt("Wmin", "Wmin", wmin);
    CKestrelApp::WriteProfileInt("Gaskonstante", "R", r);
    CKestrelApp::WriteProfileInt("WDW", "Schichten", schichten);
}

// Version 2: only the version, the structure, the calculated flag and the
// unconditional members; the switches come from the profile, the
// application's modes and the occupancy mode stay, the old postcode is
// split from the town. Stored calculated: every component that was entered
// is faulty (before 53), and the calculation starts at once.
TEST_F(AlteProjektDatei, Version2NimmtDieSchalterAusDemProfil) {
    profilSchalter(1, 1, 1, 0);
    SetRestrictiveCalcFlag(0);
    SetInputLimitMode(0);
    auto doc = lade("projekt-v2.qv1");
    EXPECT_EQ(FileVersion(), 2);
    EXPECT_EQ(RestrictiveCalcFlag(), 0);
    EXPECT_EQ(InputLimitMode(), 0);
    EXPECT_EQ(doc->m_nBelegungsModus, 0);
    EXPECT_EQ((std::vector<int>{doc->m_nKondensation, doc->m_nWmin, doc->m_nGaskonstante, doc->m_nSchichten,
                                doc->m_nEN13384}),
              (std::vector<int>{1, 1, 1, 0, 1}));
    EXPECT_EQ(doc->m_Projekt.m_Nummer.GetValue(), "P-2");
    EXPECT_EQ(doc->m_Projekt.m_EPlz.GetValue(), "70173");
    EXPECT_EQ(doc->m_Projekt.m_EOrt.GetValue(), "Stuttgart");
    EXPECT_EQ(doc->m_Projekt.m_dEmpfaengerHoehe, CProjekt::kKeineHoehe);
    EXPECT_EQ(doc->m_Bemerkung.GetValue(), "Bemerkung 2");
    EXPECT_EQ(doc->m_AufRaum.m_Pl.GetValue(), 4.5);
    EXPECT_EQ(doc->GetWaermeAt(0)->m_Hersteller.GetValue(), "Hersteller-A");
    ASSERT_EQ(doc->GetKopf()->GetErgebnisse().GetSize(), 1);
    EXPECT_EQ(doc->GetKopf()->GetErgebnisse().GetAt(0)->m_dPz, 17.25);
    EXPECT_EQ((std::vector<int>{doc->m_nOrtId, doc->m_nStartIndex, doc->m_nDruckFlag}), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(doc->m_nBerechnet, 0);
    EXPECT_EQ(CalculatedFlag(), 0);
    // Every entered component is faulty before the final check, which the
    // heat generator passes (its check marks it valid again).
    EXPECT_EQ(statusse(*doc), (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(gepostet(*doc), 1);
}

// Version 9 of multiple occupancy has no room-entry records: the entries
// keep what the rebuild gave them (the values of the entry with the same
// room number before; both heat generators stand in room 1), and the
// common-room flag comes from the first entry.
TEST_F(AlteProjektDatei, Version9OhneRaumeintraege) {
    SetRestrictiveCalcFlag(0);
    SetInputLimitMode(0);
    CKestrelDoc doc;
    lade("projekt-v9-mf.qv3", &doc);
    EXPECT_EQ(RestrictiveCalcFlag(), 1);
    EXPECT_EQ(InputLimitMode(), 2);
    EXPECT_EQ(doc.m_nBelegungsModus, 1);
    ASSERT_EQ(doc.GetWaermeAnzahl(), 2);
    ASSERT_EQ(doc.m_arrAufRaumMF.size(), 2u);
    EXPECT_EQ(doc.GetWaermeAt(0)->m_nBelegungsId, 11);  // the upper floor first
    EXPECT_EQ(doc.GetWaermeAt(1)->m_nBelegungsId, 10);
    const CAufRaum_MF& erster = *doc.m_arrAufRaumMF[0];
    EXPECT_EQ((std::vector<int>{erster.m_nBelegung, erster.m_nPosition, erster.m_nRaumNr}), (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(doc.m_nEinRaum, erster.m_nEinRaum);
    EXPECT_EQ(doc.m_nEinRaum, 1);
    doc.m_arrAufRaumMF[0]->m_Pl.SetValue(9.5);
    lade("projekt-v9-mf.qv3", &doc);
    for (const auto& raum : doc.m_arrAufRaumMF) EXPECT_EQ(raum->m_Pl.GetValue(), 9.5);
    // The heat generators pass their check, which marks them valid again.
    EXPECT_EQ(statusse(doc), (std::vector<int>{1, 1, 2, 2, 2, 2}));
    EXPECT_EQ(gepostet(doc), 2);
}

// Around version 53: before it every entered component becomes faulty,
// calculated or not; from it a file stored not calculated is only loaded,
// and one stored calculated is checked and calculated again.
TEST_F(AlteProjektDatei, StatusUndNeuberechnungUmVersion53) {
    struct Fall {
        const char* name;
        std::vector<int> status;
        int gepostet;
    };
    for (const Fall& f : {Fall{"projekt-v52.qv1", {1, 2, 2}, 1}, Fall{"projekt-v53.qv1", {1, 1, 1}, 0},
                          Fall{"projekt-v25.qv1", {2, 2, 2}, 0}}) {
        SCOPED_TRACE(f.name);
        auto doc = lade(f.name);
        EXPECT_EQ(doc->m_nBerechnet, 0);
        EXPECT_EQ(statusse(*doc), f.status);
        EXPECT_EQ(gepostet(*doc), f.gepostet);
        EXPECT_EQ(doc->m_nEN13384, 1);
    }
}

// The print job prints an old calculated file as it stands: no comparison
// copy, no new calculation.
TEST_F(AlteProjektDatei, DruckauftragRechnetNichtNeu) {
    GetStartModi().druckauftrag = true;
    auto doc = lade("projekt-v52.qv1");
    EXPECT_EQ(gepostet(*doc), 0);
    EXPECT_EQ(statusse(*doc), (std::vector<int>(3, 2)));
    ASSERT_TRUE(doc->m_pVergleich);
    EXPECT_EQ(doc->m_pVergleich->GetWaermeAnzahl(), 0);
    GetStartModi().druckauftrag = false;
    EXPECT_EQ(lade("projekt-v52.qv1")->m_pVergleich->GetWaermeAnzahl(), 1);
}

// Version 96 holds every row up to the location id: the file's switches
// win over the profile (which is not written), the chimney sweep is read,
// the rows after it keep the new document's values.
TEST_F(AlteProjektDatei, Version96LiestSeineZeilen) {
    profilSchalter(0, 0, 0, 1);
    auto doc = lade("projekt-v96.qv1");
    EXPECT_EQ((std::vector<int>{doc->m_nKondensation, doc->m_nWmin, doc->m_nGaskonstante, doc->m_nSchichten,
                                doc->m_nEN13384}),
              (std::vector<int>{1, 1, 1, 0, 1}));
    EXPECT_EQ(CKestrelApp::GetProfileInt("Kondensation", "Kondensat", -1), 0);
    EXPECT_EQ(CKestrelApp::GetProfileInt("WDW", "Schichten", -1), 1);
    EXPECT_EQ(doc->m_Projekt.m_strBezirksSchornsteinfeger, "Bezirk Nord");
    EXPECT_EQ(doc->m_Projekt.m_EPlz.GetValue(), "70173");
    EXPECT_EQ((std::vector<int>{doc->m_nOrtId, doc->m_nStartIndex, doc->m_nDruckFlag}), (std::vector<int>{77, 0, 1}));
    EXPECT_EQ(doc->m_nBerechnet, 0);
    EXPECT_EQ(gepostet(*doc), 1);
    EXPECT_EQ(doc->GetKopf()->GetErgebnisse().GetSize(), 1);
}

// The composite: version 25 without room dimensions and fuel texts, 38
// placing the rooms by their numbers, 39 by their paths; a record that was
// never entered (status 0) leaves the document's own composite.
TEST_F(AlteProjektDatei, VerbundDerVersionen25Bis39) {
    auto namen = [](const CLuftVerbund& lv) {
        std::vector<std::string> out;
        const CLVRaum* belegung = lv.m_pRoot ? lv.m_pRoot->m_pChild.get() : nullptr;
        if (belegung) out.push_back(belegung->m_strName);
        const CLVRaum* raum = belegung ? belegung->m_pChild.get() : nullptr;
        if (raum) out.push_back(raum->m_strName);
        for (const CLVRaum* r = raum ? raum->m_pChild.get() : nullptr; r; r = r->m_pNext.get()) out.push_back(r->m_strName);
        return out;
    };
    using Namen = std::vector<std::string>;
    struct Fall {
        const char* name;
        Namen baum;
        const char* brennstoff;
    };
    for (const Fall& f : {Fall{"projekt-v25.qv1", {"Belegung 1", "Küche", "Flur", "Bad"}, ""},
                          Fall{"projekt-v38.qv1", {"Belegung 1", "Küche", "Flur", "Bad"}, "Erdgas"},
                          Fall{"projekt-v39.qv1", {"Belegung 1", "Küche", "Bad", "Flur"}, "Erdgas"}}) {
        SCOPED_TRACE(f.name);
        auto doc = lade(f.name);
        EXPECT_EQ(doc->m_LuftVerbund.GetStatus(), kStatusValid);
        EXPECT_EQ(namen(doc->m_LuftVerbund), f.baum);
        ASSERT_FALSE(doc->m_LuftVerbund.m_Belegungen.empty());
        EXPECT_EQ(doc->m_LuftVerbund.m_Belegungen[0].m_strBrennstoff, f.brennstoff);
        EXPECT_EQ(doc->m_LuftVerbund.m_Belegungen[0].m_Leistung.GetValue(), 24.0);
    }
    CKestrelDoc neu;
    const Namen eigen = namen(neu.m_LuftVerbund);
    auto doc = lade("projekt-v39-leer.qv1");
    EXPECT_EQ(namen(doc->m_LuftVerbund), eigen);
    EXPECT_EQ(doc->m_LuftVerbund.GetStatus(), kStatusNotValidated);
}

}  // namespace
}  // namespace kestrel::test
