// The mass-flow iteration of multiple occupancy: the whole secant step ends
// where the step divided by the number of heat generators ended, within the
// tolerance of the balance, in a fraction of the rounds; and systems of many
// floors find every balance.

#include "tests/app/StandardAnlageMF.h"
#include "tests/app/rechnen/RechnenTestEnv.h"

#include <sys/resource.h>

#include <cmath>
#include <string>
#include <vector>

namespace kestrel::test {
namespace {

// The step records of every heat generator's balance at the end of a run.
struct Endpunkt {
    int waerme;
    int step;
    double m, pz, pze;
};

class MehrfachIteration : public RechnenTest {
protected:
    void BaueMF(const StandardAnlageMFWerte& w, bool gedaempft = false) {
        if (doc && doc->m_pKopf) doc->m_pKopf->CutLinks();
        doc = std::make_unique<CKestrelDoc>();
        BaueStandardAnlageMF(*doc, w);
        for (int i = 0; i < doc->GetWaermeAnzahl(); ++i) doc->GetWaermeAt(i)->m_Iteration.gedaempft = gedaempft;
    }
    const CErgebnis_MF& MF() {
        const CErgebnis_MF* mf = Ergebnisse().GetErgebnisMF();
        EXPECT_NE(mf, nullptr);
        static const CErgebnis_MF leer;
        return mf ? *mf : leer;
    }
    int Runden() {
        int runden = 0;
        for (const auto& st : MF().m_Statistik) runden += st->m_nRunden;
        return runden;
    }
    // Every step ended within MaxIteration rounds, and every heat generator in
    // operation ended at its balance.
    void ErwarteAlleSchritteKonvergiert() {
        ASSERT_EQ(doc->m_nBerechnet, 1);
        ASSERT_FALSE(MF().m_Statistik.empty());
        for (std::size_t i = 0; i < MF().m_Statistik.size(); ++i)
            EXPECT_LE(MF().m_Statistik[i]->m_nRunden, doc->m_nMaxIteration) << "step " << i;
        for (const Endpunkt& e : Endpunkte())
            EXPECT_LE(std::fabs(e.pz - e.pze), 0.105) << "heat generator " << e.waerme << ", step " << e.step;
    }
    std::vector<Endpunkt> Endpunkte() {
        // The temperature condition iterates condition set 1, the others set 0.
        const int temperatur = doc->GetKopf()->GetAuswahl(KopfFall::kTemperatur);
        std::vector<Endpunkt> out;
        for (int i = 0; i < doc->GetWaermeAnzahl(); ++i) {
            const CWaerme& w = *doc->GetWaermeAt(i);
            for (int step = 0; step <= w.GetLetzterSchritt(); ++step) {
                const CRechnen* r = w.Schritt(step == temperatur ? 1 : 0, step);
                if (r && r->m_nWrzWert != 0) out.push_back({i, step, r->m_dMassenstrom, r->m_dPz, r->m_dPze});
            }
        }
        return out;
    }
};

// Both iterations stop within a tenth of a pascal of every heat generator's
// balance, so their mass flows differ by what twice that moves them along the
// fan curve (12 000 Pa per kg/s at full load, 34 000 at part load: 1.8e-5
// kg/s at most) and the draughts by what the others' flows move them; the
// whole step needs a fraction of the rounds.
TEST_F(MehrfachIteration, GanzerUndGeteilterSchrittEndenInDerToleranz) {
    const std::vector<std::pair<std::string, std::vector<int>>> anlagen = {
        {"2x1", {1, 1}}, {"3x2", {2, 2, 2}}, {"5x2", {2, 2, 2, 2, 2}}};
    for (const auto& [name, etagen] : anlagen) {
        SCOPED_TRACE(name);
        StandardAnlageMFWerte w;
        w.etagen = etagen;
        std::vector<Endpunkt> punkte[2];
        int runden[2] = {};
        for (const bool gedaempft : {true, false}) {
            BaueMF(w, gedaempft);
            Rechne();
            ErwarteAlleSchritteKonvergiert();
            punkte[gedaempft ? 0 : 1] = Endpunkte();
            runden[gedaempft ? 0 : 1] = Runden();
        }
        const std::vector<Endpunkt>& alt = punkte[0];
        const std::vector<Endpunkt>& neu = punkte[1];
        ASSERT_EQ(alt.size(), neu.size());
        ASSERT_FALSE(alt.empty());
        for (std::size_t i = 0; i < alt.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "heat generator " << alt[i].waerme << ", step " << alt[i].step);
            ASSERT_EQ(alt[i].waerme, neu[i].waerme);
            ASSERT_EQ(alt[i].step, neu[i].step);
            EXPECT_NEAR(neu[i].m, alt[i].m, 1.8e-5);
            EXPECT_NEAR(neu[i].pz, alt[i].pz, 0.1);
        }
        EXPECT_LT(3 * runden[1], 2 * runden[0]) << runden[1] << " rounds against " << runden[0];
    }
}

// Ten floors of three heat generators on the standard chimney: every step of
// every variant finds its balance (dividing the step by 30 gave up most of
// them).
TEST_F(MehrfachIteration, ZehnEtagenZuDreiFindenJedesGleichgewicht) {
    StandardAnlageMFWerte w;
    w.etagen.assign(10, 3);
    BaueMF(w);
    Rechne();
    EXPECT_EQ(MF().m_Statistik.size(), 2u + 2u * 30u + 1u);
    ErwarteAlleSchritteKonvergiert();
}

// Ten floors of ten heat generators (2 MW) on a chimney of 0.5 m: every step
// of the 203 finds its balance, and the driver keeps the states of 221
// components in each of them within 300 MB (the process's peak; ctest runs
// each test in a process of its own).
TEST_F(MehrfachIteration, ZehnEtagenZuZehnFindenJedesGleichgewicht) {
    StandardAnlageMFWerte w;
    w.etagen.assign(10, 10);
    w.durchmesser = 0.5;
    BaueMF(w);
    ASSERT_EQ(doc->CheckEingabe(), 1);
    doc->CalcMehrfachbelegung();
    EXPECT_EQ(MF().m_Statistik.size(), 203u);
    ErwarteAlleSchritteKonvergiert();
    rusage verbrauch{};
    ASSERT_EQ(getrusage(RUSAGE_SELF, &verbrauch), 0);
    EXPECT_LE(verbrauch.ru_maxrss, 300L * 1024L) << "KB at the peak";
}

}  // namespace
}  // namespace kestrel::test
