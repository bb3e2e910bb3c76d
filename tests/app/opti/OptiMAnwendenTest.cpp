// The measures of multiple occupancy applied to the standard system of two
// floors with two heat generators each: every measure changes its own
// components, by the amount the measure names, and nothing else.

#include "app/opti/Opti.h"
#include "tests/app/AnlageFixture.h"
#include "tests/app/opti/MassnahmenZustand.h"
#include "tests/app/StandardAnlageMF.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrel::test {
namespace {

class OptiMAnwenden : public AnlageTest {
protected:
    void TearDown() override {
        if (doc && doc->m_pKopf) doc->m_pKopf->CutLinks();
        doc.reset();
        AnlageTest::TearDown();
    }
    // The standard system as a calculation leaves it: the set-value column
    // of every heat generator is its full-load column (0.01067 kg/s).
    void Baue(bool schachtMitAufsatz) {
        doc = std::make_unique<CKestrelDoc>();
        StandardAnlageMFWerte w;
        if (schachtMitAufsatz) w.schachtCode = 0x10000110;  // a liner in a shaft
        BaueStandardAnlageMF(*doc, w);
        if (schachtMitAufsatz) {
            // A top piece, and every section a 0.25 m liner (1 mm wall
            // entered as 5 mm) in a 0.35 m shaft: a ring gap of
            // (0.35 - 0.25 - 2 x 0.005) / 2 = 0.045 m.
            doc->m_AufBau.m_Aufsatz.SetValue(1);
            doc->BuildAnlageMF();
            for (int i = 0; i < doc->GetSchornAnzahl(); ++i) {
                CSchorn& s = *doc->GetSchornAt(i);
                const double h = i == 0 ? 0.5 : s.m_dLaenge.GetValue();
                Rund(s, 0.25, 0.005, h, h, 0.40, 0.001);
                s.m_nQFormAussen.SetValue(0);
                s.m_dDurchmesserAussen.SetValue(0.35);
            }
        }
        for (int i = 0; i < doc->GetWaermeAnzahl(); ++i) {
            CWaerme& wrz = *doc->GetWaermeAt(i);
            wrz.m_dME.SetValue(wrz.m_dMVL.GetValue());
        }
    }
    std::unique_ptr<CKestrelDoc> doc;
};

TEST_F(OptiMAnwenden, JedeMassnahmeAendertNurIhrenTeil) {
    // Rehabilitation: the liner for the four heat generators together,
    // 4 x 0.01067 kg/s: 0.24 x 0.04268^0.7 = 0.026386 m2, a diameter of
    // 0.1833 m, nearest listed size 0.18 m (0.16, 0.18, 0.20, ...); the ring
    // gap to the old 0.25 m flue stays positive.
    const Werte sanierung = {{"Schachtcode", 0x10000110},
                             {"Schorn 1 D", 0.18},
                             {"Schorn 2 D", 0.18},
                             {"Schorn 3 D", 0.18}};
    // A gap of 0.045 m takes 30 mm of insulation; the top piece none.
    const Werte schornstein = {{"Schorn 1 Dämmung Ringspalt", 0.03},
                               {"Schorn 2 Dämmung Ringspalt", 0.03},
                               {"Schorn 3 Dämmung Ringspalt", 0.03}};
    Werte verbindungsstuecke;
    for (const char* n : {"1.1", "1.2", "1.3", "2.1", "2.2", "2.3"}) {
        verbindungsstuecke[std::string("Verb ") + n + " Wandgruppe"] = 6;  // layers
        verbindungsstuecke[std::string("Verb ") + n + " Dämmschicht"] = 0.03;
    }
    struct Fall {
        const char* name;
        COpti_M::Massnahme massnahme;
        bool schachtMitAufsatz;
        Werte erwartet;
    };
    const Fall faelle[] = {
        {"2 Sanierung", COpti_M::kSanierungDruck, false, sanierung},
        {"3 Andere Bauart", COpti_M::kBauartDruck, true, schornstein},
        // The top piece goes onto the topmost section, 0.5 m high, all in the
        // open, of the size below it; the floors' sections keep their 3 m.
        {"4 Aufsatz",
         COpti_M::kAufsatz,
         false,
         {{"Aufsatz", 1},
          {"Schorn 4 L", 0.5},
          {"Schorn 4 H", 0.5},
          {"Schorn 4 D", 0.25},
          {"Schorn 4 im Freien", 0.5},
          {"Schorn 4 Anteil im Freien", 100.0},
          {"Schorn 4 Dämmung Ringspalt", 0.0}}},
        {"10 Feuchte Betriebsweise", COpti_M::kFeucht, false, {{"Feucht", 1}}},
        {"11 Isolierung Verbindungsstück", COpti_M::kDaemmungVerb, false, verbindungsstuecke},
        // The head: insulation in the open and the cold area, 30 mm of material 36.
        {"12 Isolierung Kaltbereich", COpti_M::kDaemmungKalt, false, {{"Kopf Dämmung", 2}, {"Kopf Dämmschicht", 0.03}}},
        {"13 Andere Bauart", COpti_M::kBauartTemperatur, true, schornstein},
        {"14 Sanierung", COpti_M::kSanierungTemperatur, false, sanierung},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Baue(f.schachtMitAufsatz);
        ErwarteMassnahme<COpti_M>(*doc, f.massnahme, f.erwartet);
    }
}

}  // namespace
}  // namespace kestrel::test
