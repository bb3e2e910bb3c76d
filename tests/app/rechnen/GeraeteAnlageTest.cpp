// Systems with a fan, a heat exchanger or a mixing unit, calculated through
// the command.

#include "app/opti/Opti.h"
#include "tests/app/rechnen/RechnenTestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kestrel::test {
namespace {

class GeraeteAnlage : public RechnenTest {
protected:
    bool Gepostet(unsigned command) const {
        const auto& q = doc->OwnViewQueue().Pending();
        return std::any_of(q.begin(), q.end(), [command](const ViewMessage& m) {
            return m.kind == ViewMessage::Kind::PostCommand && m.id == command;
        });
    }
};

TEST_F(GeraeteAnlage, WaermetauscherBestehtDieEingabepruefungUndKuehlt) {
    StandardAnlageWerte w;
    w.waermetauscher = 1;
    Baue(w);
    ASSERT_NE(doc->GetWTauscher(), nullptr);
    EXPECT_EQ(doc->GetWTauscher()->GetStatus(), kStatusValid);
    Rechne();
    EXPECT_TRUE(Meldungen().empty()) << Meldungen().front();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    const CWTauscher& wt = *doc->GetWTauscher();
    ASSERT_FALSE(wt.Schritte().empty());
    const CRechnen& r = *wt.Schritte().front();
    EXPECT_DOUBLE_EQ(r.m_dTo.GetValue(), 80.0);
    EXPECT_GT(r.m_dTe.GetValue(), 80.0);
    EXPECT_GT(r.m_dPRges.GetValue(), 5.0);
}

TEST_F(GeraeteAnlage, OhneEingabeDesWaermetauschersMeldetDiePruefung) {
    Baue();
    doc->m_AufBau.m_Waermetauscher.SetValue(1);
    doc->BuildAnlage();
    EXPECT_EQ(doc->CheckEingabe(), 0);
    EXPECT_EQ(Meldungen(), std::vector<unsigned>{186});
}

TEST_F(GeraeteAnlage, WaermetauscherseiteSetztDiePositionInDieStruktur) {
    Baue();
    CWTauscher edited;
    edited.CopyFrom(*doc->GetWTauscher());
    edited.m_dTaVL.SetValue(70.0);
    edited.m_Eintritt.m_dD.SetValue(0.13);
    edited.m_Austritt.m_dD.SetValue(0.13);
    EXPECT_TRUE(doc->WTauscherUebernehmen(edited, 2));
    EXPECT_EQ(doc->m_AufBau.m_Waermetauscher.GetValue(), 2);
    EXPECT_EQ(doc->GetWTauscher()->GetStatus(), kStatusValid);
    EXPECT_NEAR(doc->GetWTauscher()->m_Eintritt.m_dFlaeche.GetValue(), 3.141592654 * 0.13 * 0.13 / 4, 1e-12);
    EXPECT_FALSE(doc->WTauscherUebernehmen(edited, 2)) << "the same position changes nothing";
}

TEST_F(GeraeteAnlage, SaugerMassnahmeRechnetUndFolgtMitDerSaugerseite) {
    Baue();
    auto opti = std::make_unique<COpti_E>();
    opti->Wert(COpti_E::kSauger) = COpti::kGewaehlt;
    doc->m_pOpti = std::move(opti);
    doc->m_nOptimierung = 1;
    Rechne();
    EXPECT_EQ(doc->m_nBerechnet, 1);
    EXPECT_EQ(doc->m_nOptimierung, 0) << "the fan measure calculates once";
    EXPECT_EQ(doc->m_Sauger.m_nAus, 0);
    EXPECT_EQ(doc->DocValue(DocKey::kFanInUse, 0, 0), 1);
    EXPECT_EQ(doc->GetWaermeAt(0)->m_nMindestStrom, 1);
    EXPECT_TRUE(Gepostet(ViewMsg::kCmdSauger));
    EXPECT_EQ(doc->m_pOpti->IsSaugerGewaehlt(), false) << "the measures are reset after the run";

    // Without the measure the fan is reset.
    doc->m_Sauger.m_dOmega.SetValue(3.0);
    Rechne();
    EXPECT_EQ(doc->m_Sauger.m_nAus, 1);
    EXPECT_DOUBLE_EQ(doc->m_Sauger.m_dOmega.GetValue(), 0.0);
}

TEST_F(GeraeteAnlage, Din18160FuelltDenWiderstandsdruckDesSaugers) {
    StandardAnlageWerte w;
    w.brstnr = 11;  // wood: the proof for solid fuels with an active fan
    Baue(w);
    Rechne();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    CSauger fan;
    fan.CopyFrom(doc->m_Sauger);
    fan.m_nAus = 0;
    fan.m_dOmega.SetValue(2000.0);
    CKestrelApp::WriteProfileString("Sauger", "DIN18160", "1");
    doc->SaugerUebernehmen(fan);
    EXPECT_EQ(doc->m_Sauger.m_Din18160.GetValue(), 1);
    EXPECT_EQ(doc->m_bDin18160, 0);
    EXPECT_EQ(doc->m_nBerechnet, 1);
    const CErgebnis* din = Fall(65);
    ASSERT_NE(din, nullptr);
    const double p = doc->m_Sauger.m_dDruckZeta.GetValue();
    EXPECT_GT(p, 0.0);
    EXPECT_FALSE(std::isnan(p));
}

TEST_F(GeraeteAnlage, AbgeschalteterSaugerRechnetNeu) {
    Baue();
    Rechne();
    CSauger fan;
    fan.m_dOmega.SetValue(2.0);
    doc->SaugerUebernehmen(fan);
    EXPECT_EQ(doc->m_nBerechnet, 0);
    EXPECT_DOUBLE_EQ(doc->m_Sauger.m_dOmega.GetValue(), 0.0);
    EXPECT_TRUE(Gepostet(ViewMsg::kCmdBerechnen));
}

TEST_F(GeraeteAnlage, AbgasAbluftAnlageWirdBerechnet) {
    StandardAnlageWerte w;
    w.abgasAbluft = true;
    w.hoehe = 16.0;  // draught left over in the middle temperature set
    Baue(w);
    Rechne();
    EXPECT_TRUE(Meldungen().empty()) << Meldungen().front();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    const CAbgasAbluft& aa = *doc->GetAbgasAbluft();
    // The mixing cases ran (the head keeps them under the plain case codes).
    EXPECT_FALSE(aa.Werte(0).empty());
    EXPECT_NE(Fall(1), nullptr);
}

}  // namespace
}  // namespace kestrel::test
