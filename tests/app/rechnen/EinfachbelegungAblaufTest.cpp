// The single-occupancy driver's control of its cases and of its outer
// iteration, shown on the standard system: which cases run, and how a failed
// walk changes the assumed temperature and the DIN correction.

#include "tests/app/rechnen/RechnenTestEnv.h"

#include <vector>

namespace kestrel::test {
namespace {

class EinfachbelegungAblauf : public RechnenTest {
protected:
    std::vector<int> Codes() {
        std::vector<int> codes;
        for (const auto& e : Ergebnisse().m_Ergebnisse)
            if (e) codes.push_back(e->m_nBetriebsfall);
        return codes;
    }
};

// The step of a failed walk is 5/k, k counting the failures from 1 and
// starting again at 1 after 20: after 25 failures on set 0 (each saying the
// assumption is too warm) the assumption has come down by 5 (1 + 1/2 + ...
// + 1/20) + 5 (1 + ... + 1/5).
TEST_F(EinfachbelegungAblauf, SchrittweiteBeginntNachZwanzigFehlschlaegenNeu) {
    Baue();
    std::vector<double> luft;
    StoererEinbauen().action = [&] {
        luft.push_back(doc->m_dLuftTemp0);
        if (luft.size() > 25) return;
        CCalcExeption e;
        e.m_bFlag1 = 0;
        e.m_dWert1 = 1.0;
        throw e;
    };
    Rechne();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    ASSERT_GE(luft.size(), 26u);
    for (std::size_t i = 0; i < 25; ++i) {
        const double k = static_cast<double>(i % 20 + 1);
        EXPECT_NEAR(luft[i + 1], luft[i] - 5.0 / k, 1e-9) << i;
    }
}

// A failed walk with the stop flag switches the DIN correction off, even
// while MaxDistance is far from its limit; it ends its case unsolved.
TEST_F(EinfachbelegungAblauf, StopFlagSchaltetDieDinKorrekturAb) {
    for (const int stop : {0, 1}) {
        SCOPED_TRACE(stop);
        Baue();
        prompter.Clear();
        stoerer = Stoerer();
        StoererEinbauen().action = [this, stop] {
            if (CurrentCaseCode() != 2 || stoerer.walks > 6) return;
            CCalcExeption e;
            e.m_dWert1 = -1.0;
            e.m_bFlag3 = stop;
            throw e;
        };
        Rechne();
        EXPECT_EQ(doc->m_bDinKorrektur, stop ? 0 : 1);
        EXPECT_EQ(doc->m_nBerechnet, stop ? 0 : 1);
        doc->m_pKopf->CutLinks();
    }
}

// An atmospheric gas burner has its draught diverter as the mixing
// component only when the system has no secondary-air device: with one, the
// device mixes, and its cases follow all plain cases instead of taking their places.
TEST_F(EinfachbelegungAblauf, NebenluftvorrichtungStattStroemungssicherung) {
    StandardAnlageWerte w;
    w.brstnr = 1;  // "Erdgas H atmosph."
    w.hoehe = 16.0;
    Baue(w);
    doc->m_AufBau.m_Nebenluft.SetValue(1);
    doc->m_AufBau.m_NebenluftOrt.SetValue(5);
    doc->BuildAnlage();
    doc->m_AufBau.m_Grunddaten.SetStatus(kStatusValid);
    doc->m_NebenLuft.UpdateGroessenklasse();
    doc->m_NebenLuft.SetStatus(kStatusValid);
    ASSERT_NE(doc->DocValue(DocKey::kSolidFuel, 0, 0), 0);
    Rechne();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    const std::vector<int> codes = Codes();
    ASSERT_GE(codes.size(), 4u);
    EXPECT_EQ((std::vector<int>(codes.begin(), codes.begin() + 4)), (std::vector<int>{1, 129, 2, 130}));
    doc->m_pKopf->CutLinks();
}

}  // namespace
}  // namespace kestrel::test
